#pragma once
// Shared by the install tests: files by content, and one event log that the
// recording window and the traced system calls write to.

#include "install/window_interface.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace install_test {

namespace fs = std::filesystem;

void write_bytes(const fs::path& path, std::string_view bytes);
std::string read_bytes(const fs::path& path);
// Deterministic bytes that differ from block to block and from seed to seed.
std::string pattern(std::size_t size, unsigned seed);

// What happened, in order: "information: <text>", "close window", and with a
// SystemCallTrace "read <n>", "write <n>", "write <n> of <m>", "close <name>".
std::vector<std::string>& event_log();

class RecordingWindow : public install::WindowInterface {
public:
    void information(const std::string& text) override;
    void close_window() override;
};

// Routes File's system calls through a log, and fails chosen ones. Calls are
// counted from 1 across the whole test; 0 fails none.
struct Faults {
    int fail_read = 0;
    int fail_write = 0;
    int short_write = 0;  // accepts half of what it is given
    int zero_write = 0;   // accepts nothing, without an error
    const char* fail_close = "";  // file name whose close fails
    int error = 1117;  // the Windows code of the failing call
};

class SystemCallTrace {
public:
    explicit SystemCallTrace(Faults faults = {});
    ~SystemCallTrace();
    SystemCallTrace(const SystemCallTrace&) = delete;
    SystemCallTrace& operator=(const SystemCallTrace&) = delete;
};

}  // namespace install_test
