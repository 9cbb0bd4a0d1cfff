#pragma once
// The files of a fuzzed run in memory, through platform::SystemCalls: the
// run opens, locks and closes real, empty files as it always does, but what
// it reads of the input comes from the fuzzer's bytes and what it writes to
// the output or the picture stays in a string. No byte reaches a disk, and
// an execution costs a few system calls instead of a file's creation.
//
// The input is the file at input_path() (empty, made once); the output and
// the picture are written through the descriptors output_descriptor() and
// picture_descriptor() (geometry::Output::Kind::descriptor), each the handle
// of a file of its own, told apart by their inode. Anything else goes to
// the real calls.
//
// A failure can be injected into the output's writes after a number of
// bytes: a call that fails with a code, or one that accepts nothing.

#include "fuzz/harness.h"
#include "platform/errors.h"
#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzing {

namespace memory_detail {

// A plain array outlives the static strings that exit() destroys.
inline char folder[] = "/dev/shm/frameturn-fuzz-XXXXXX";

struct State {
    ino_t input = 0, output = 0, picture = 0;
    int output_descriptor = -1, picture_descriptor = -1;
    // Set by reset(), read by the run's reading thread.
    std::string_view input_bytes;
    // Which file each descriptor is, learnt at its first call, forgotten at
    // its close: one fstat per file instead of one per call. Descriptors
    // from 1024 on are taken as no file of the run's.
    enum class Kind : std::uint8_t { unknown, input, output, picture, other };
    Kind kinds[1024] = {};
    std::size_t read_at[1024] = {};  // of each open handle of the input
    std::size_t read_budget = SIZE_MAX;  // bytes read before a read fails
    int read_code = 0;
    // The run's thread reads, a writing thread may write the output.
    std::mutex mutex;
    std::string output_bytes, picture_bytes;
    std::size_t write_budget = SIZE_MAX;  // bytes the output takes before it fails
    int write_code = 0;                   // 0: a call that accepts nothing
};

inline State& state()
{
    static State* s = new State;  // never destroyed: exit() may still see a run's calls
    return *s;
}

FUZZ_HARNESS inline ino_t inode_of(platform::NativeHandle handle)
{
    struct stat st {};
    return ::fstat(handle, &st) == 0 ? st.st_ino : 0;
}

// Under the state's mutex.
FUZZ_HARNESS inline State::Kind kind_of(State& s, platform::NativeHandle handle)
{
    if (handle < 0 || handle >= 1024)
        return State::Kind::other;
    State::Kind& kind = s.kinds[handle];
    if (kind == State::Kind::unknown) {
        const ino_t inode = inode_of(handle);
        kind = inode == s.input     ? State::Kind::input
               : inode == s.output  ? State::Kind::output
               : inode == s.picture ? State::Kind::picture
                                    : State::Kind::other;
    }
    return kind;
}

FUZZ_HARNESS inline int fake_read(platform::NativeHandle handle, void* buffer, std::size_t size, std::size_t& done)
{
    State& s = state();
    done = 0;
    std::unique_lock<std::mutex> lock(s.mutex);
    if (kind_of(s, handle) != State::Kind::input) {
        lock.unlock();
        return platform::real_system_calls().read(handle, buffer, size, done);
    }
    std::size_t& at = s.read_at[handle];  // an input's handle is below 1024
    if (at >= s.read_budget)
        return s.read_code;
    const std::size_t n = std::min({size, s.input_bytes.size() - at, s.read_budget - at});
    std::memcpy(buffer, s.input_bytes.data() + at, n);
    at += n;
    done = n;
    return 0;
}

FUZZ_HARNESS inline int fake_close(platform::NativeHandle handle)
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (handle >= 0 && handle < 1024) {
            s.kinds[handle] = State::Kind::unknown;
            s.read_at[handle] = 0;
        }
    }
    return platform::real_system_calls().close(handle);
}

FUZZ_HARNESS inline int fake_write(platform::NativeHandle handle, const void* buffer, std::size_t size, std::size_t& done)
{
    State& s = state();
    done = 0;
    const char* bytes = static_cast<const char*>(buffer);
    std::unique_lock<std::mutex> lock(s.mutex);
    const State::Kind kind = kind_of(s, handle);
    if (kind == State::Kind::picture) {
        s.picture_bytes.append(bytes, size);
        done = size;
        return 0;
    }
    if (kind != State::Kind::output) {
        lock.unlock();
        return platform::real_system_calls().write(handle, buffer, size, done);
    }
    const std::size_t room = s.write_budget - std::min(s.write_budget, s.output_bytes.size());
    if (room == 0)
        return s.write_code;
    done = std::min(size, room);
    s.output_bytes.append(bytes, done);
    return 0;
}

inline int make_file(const char* name, ino_t& inode)
{
    const std::string path = std::string(folder) + "/" + name;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    inode = inode_of(fd);
    return fd;
}

}  // namespace memory_detail

// Makes the files once and puts the calls in place for the process.
inline void use_memory_files()
{
    using namespace memory_detail;
    static const bool made = [] {
        if (!mkdtemp(folder))
            mkdtemp(std::strcpy(folder, "/tmp/frameturn-fuzz-XXXXXX"));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        State& s = state();
        ::close(make_file("in.geom", s.input));
        s.output_descriptor = make_file("out.geom", s.output);
        s.picture_descriptor = make_file("picture.svg", s.picture);
        platform::system_calls().read = fake_read;
        platform::system_calls().write = fake_write;
        platform::system_calls().close = fake_close;
        return true;
    }();
    (void)made;
}

inline std::string input_path() { return std::string(memory_detail::folder) + "/in.geom"; }
inline int output_descriptor() { return memory_detail::state().output_descriptor; }
inline int picture_descriptor() { return memory_detail::state().picture_descriptor; }

struct Failures {
    std::size_t read_budget = SIZE_MAX;  // bytes of the input read before a read fails with read_code
    int read_code = platform::code::io_device;
    std::size_t write_budget = SIZE_MAX;  // bytes the output takes; then write_code
    int write_code = platform::code::disk_full;  // 0: a call that accepts nothing
};

// A new run reads `input` (which must outlive it) and writes empty files.
inline void reset(std::string_view input, const Failures& failures = {})
{
    memory_detail::State& s = memory_detail::state();
    s.input_bytes = input;
    std::fill(std::begin(s.read_at), std::end(s.read_at), 0);
    std::fill(std::begin(s.kinds), std::end(s.kinds), memory_detail::State::Kind::unknown);
    s.read_budget = failures.read_budget;
    s.read_code = failures.read_code;
    s.write_budget = failures.write_budget;
    s.write_code = failures.write_code;
    s.output_bytes.clear();
    s.picture_bytes.clear();
}

inline const std::string& output_bytes() { return memory_detail::state().output_bytes; }
inline const std::string& picture_bytes() { return memory_detail::state().picture_bytes; }

}  // namespace fuzzing
