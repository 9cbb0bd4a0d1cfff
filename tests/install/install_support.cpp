/*
 * Gives the install tests byte-exact file helpers, repeatable filler bytes and one ordered event
 * log. A SystemCallTrace puts three functions into the table behind platform::system_calls(); they
 * pass calls on to the real ones or fail as the Faults ask, and log the outcome. Counters and
 * faults sit in one global, so only one trace may live at a time: a second would reset the counts,
 * and the end of either restores the real calls.
 */
#include "tests/install/install_support.h"

#include "platform/files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#ifdef _WIN32
#include <windows.h>
#endif

namespace install_test {

namespace {

struct TraceState {
    Faults faults;
    int reads = 0;
    int writes = 0;
};
TraceState trace;

// The name of the file that a handle holds, without its folder.
std::string name_of(platform::NativeHandle handle)
{
#ifdef _WIN32
    wchar_t path[1024];
    // For a buffer that is too small the call returns the size it needs, so a length of 1024 or
    // more means that path was not filled.
    DWORD length = ::GetFinalPathNameByHandleW(handle, path, 1024, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 1024)
        return "?";
    return fs::path(std::wstring(path, length)).filename().string();
#else
    std::error_code error;
    fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(handle), error);
    return error ? "?" : target.filename().string();
#endif
}

int traced_read(platform::NativeHandle handle, void* buffer, std::size_t size, std::size_t& done)
{
    // The count goes up before the comparison, so the first read is number 1 and a fail_read of 0
    // never matches.
    if (++trace.reads == trace.faults.fail_read) {
        event_log().push_back("read failed");
        done = 0;
        return trace.faults.error;
    }
    int code = platform::real_system_calls().read(handle, buffer, size, done);
    event_log().push_back("read " + std::to_string(done));
    return code;
}

int traced_write(platform::NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done)
{
    ++trace.writes;
    if (trace.writes == trace.faults.fail_write) {
        event_log().push_back("write failed");
        done = 0;
        return trace.faults.error;
    }
    // With short_write matching, a write of 187 bytes passes on 93 and is logged as "write 93 of
    // 187".
    std::size_t wanted = trace.writes == trace.faults.short_write ? size / 2
                       : trace.writes == trace.faults.zero_write  ? 0
                                                                  : size;
    int code = platform::real_system_calls().write(handle, buffer, wanted, done);
    if (code == 0 && done == size)
        event_log().push_back("write " + std::to_string(done));
    else
        event_log().push_back("write " + std::to_string(done) + " of " + std::to_string(size));
    return code;
}

int traced_close(platform::NativeHandle handle)
{
    // Looked up before the close, because afterwards the handle no longer leads to a file.
    std::string name = name_of(handle);
    int code = platform::real_system_calls().close(handle);
    // The handle is really closed by now, so an injected failure leaks nothing. fail_close must
    // not be null: its first character is read.
    if (*trace.faults.fail_close && name == trace.faults.fail_close) {
        event_log().push_back("close " + name + " failed");
        return trace.faults.error;
    }
    event_log().push_back("close " + name);
    return code;
}

}  // namespace

void write_bytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // Multiplying by an odd number modulo 2^32 maps different seeds to different starting states.
    std::uint32_t state = 2463534242u ^ (seed * 2654435761u);
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

std::vector<std::string>& event_log()
{
    static std::vector<std::string> log;
    return log;
}

void RecordingWindow::information(const std::string& text)
{
    event_log().push_back("information: " + text);
}

void RecordingWindow::close_window() { event_log().push_back("close window"); }

SystemCallTrace::SystemCallTrace(Faults faults)
{
    // Replaces the counts along with the faults, so each trace counts from 1 again.
    trace = TraceState{faults};
    platform::SystemCalls& calls = platform::system_calls();
    calls.read = traced_read;
    calls.write = traced_write;
    calls.close = traced_close;
}

SystemCallTrace::~SystemCallTrace() { platform::system_calls() = platform::real_system_calls(); }

}  // namespace install_test
