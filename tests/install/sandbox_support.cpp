/*
 * Gives the install tests files with known bytes, one ordered event log, and a way to watch or
 * break reads, writes and closes. A SystemCallTrace swaps three entries of the platform's call
 * table for wrappers, which log and then pass on to the real calls or report a planned fault. The
 * plan and the call counters sit in one file-wide variable, so a second trace replaces the plan of
 * the first. Constructing a Sandbox empties the log, so it has to come before the events a test
 * wants to see.
 */
#include "tests/install/sandbox_support.h"

#include "platform/files.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace install_test {

namespace {

struct TraceState {
    Faults faults;
    int reads = 0;
    int writes = 0;
};
TraceState trace;

std::string name_of(int fd)
{
    std::error_code error;
    fs::path target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? "?" : target.filename().string();
}

ssize_t traced_read(int fd, void* buffer, std::size_t size)
{
    // The planned failure returns before the real read, so the file position stays where it was.
    if (++trace.reads == trace.faults.fail_read) {
        event_log().push_back("read failed");
        errno = trace.faults.error;
        return -1;
    }
    ssize_t n = platform::real_system_calls().read(fd, buffer, size);
    event_log().push_back("read " + std::to_string(n));
    return n;
}

ssize_t traced_write(int fd, const void* buffer, std::size_t size)
{
    ++trace.writes;
    if (trace.writes == trace.faults.fail_write) {
        event_log().push_back("write failed");
        errno = trace.faults.error;
        return -1;
    }
    // Given 5 bytes, a short write passes on 5 / 2 = 2 and logs "write 2 of 5"; those two bytes do
    // go to the real call.
    std::size_t wanted = trace.writes == trace.faults.short_write ? size / 2
                       : trace.writes == trace.faults.zero_write  ? 0
                                                                  : size;
    ssize_t n = platform::real_system_calls().write(fd, buffer, wanted);
    if (n >= 0 && static_cast<std::size_t>(n) == size)
        event_log().push_back("write " + std::to_string(n));
    else
        event_log().push_back("write " + std::to_string(n) + " of " + std::to_string(size));
    return n;
}

int traced_close(int fd)
{
    // The name is read from the descriptor's link under /proc/self/fd, which is gone once the
    // descriptor is closed.
    std::string name = name_of(fd);
    int result = platform::real_system_calls().close(fd);
    // The real close has already run, so a planned failure does not keep the descriptor open.
    if (*trace.faults.fail_close && name == trace.faults.fail_close) {
        event_log().push_back("close " + name + " failed");
        errno = trace.faults.error;
        return -1;
    }
    event_log().push_back("close " + name);
    return result;
}

}  // namespace

Sandbox::Sandbox() { event_log().clear(); }

Sandbox::~Sandbox() { platform::system_calls() = platform::real_system_calls(); }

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
    std::uint32_t state = 2463534242u ^ (seed * 2654435761u);
    // Each byte is the low end of the next xorshift state, so a longer pattern of the same seed
    // begins with the shorter one.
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
    // A fresh TraceState also puts the call counters back to 0, so counting starts anew with each
    // trace.
    trace = TraceState{faults};
    platform::SystemCalls& calls = platform::system_calls();
    calls.read = traced_read;
    calls.write = traced_write;
    calls.close = traced_close;
}

SystemCallTrace::~SystemCallTrace() { platform::system_calls() = platform::real_system_calls(); }

}  // namespace install_test
