#include "platform/files.h"

// What File does the same way on every system; the calls beneath it are in
// files_posix.cpp and files_win32.cpp.

namespace platform {

SystemCalls& system_calls()
{
    static SystemCalls calls = real_system_calls();
    return calls;
}

File::File(File&& other) noexcept
    : handle_(other.handle_), open_(other.open_)
{
    other.handle_ = no_handle;
    other.open_ = false;
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        if (open_)
            close();
        handle_ = other.handle_;
        open_ = other.open_;
        other.handle_ = no_handle;
        other.open_ = false;
    }
    return *this;
}

File::~File()
{
    if (open_)
        close();
}

int File::write(const void* buffer, std::size_t size, std::size_t& done)
{
    // Linux reports a full disk as a short write first and the error only on
    // the next call; Windows fails the write. Carrying on with the rest gives
    // the Windows answer. A call that accepts nothing ends it short, and an
    // empty write still reports a broken handle.
    const char* bytes = static_cast<const char*>(buffer);
    done = 0;
    do {
        std::size_t n = 0;
        if (int code = system_calls().write(handle_, bytes + done, size - done, n))
            return code;
        if (n == 0)
            break;
        done += n;
    } while (done < size);
    return 0;
}

}  // namespace platform
