#pragma once
// Shared by the install tests: the test prefix, files by content,
// and one event log that the outlets and the traced system calls write to.

#include "install/outlets.h"
#include "tests/support/drive_table.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace install_test {

namespace fs = std::filesystem;

// The shared test prefix, plus the real system calls restored and the event
// log emptied for each test.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const fs::path& root() const { return table_.prefix(); }
    fs::path drive(char letter) const { return table_.drive(letter); }
    fs::path fonts() const { return table_.fonts(); }
    fs::path add_drive(char letter) { return table_.add_drive(letter); }

private:
    testing_support::DriveTable table_;
};

void write_bytes(const fs::path& path, std::string_view bytes);
std::string read_bytes(const fs::path& path);
// Deterministic bytes that differ from block to block and from seed to seed.
std::string pattern(std::size_t size, unsigned seed);

// What happened, in order: "information: <text>", "close window", and with a
// SystemCallTrace "read <n>", "write <n>", "write <n> of <m>", "close <name>".
std::vector<std::string>& event_log();

class RecordingOutlets : public install::Outlets {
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
