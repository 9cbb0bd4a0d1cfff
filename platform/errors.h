#pragma once
// The two kinds of error that end an action and reach the error box.

#include <stdexcept>
#include <string>

namespace platform {

// An error that carries only its message text ("Floating point overflow",
// "Integer overflow", "'abc' is not a valid floating point value").
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// A failed file or directory operation, carrying its Windows error code.
// Its message comes from the code: 2 -> "File not found", 32 -> "I/O error 32".
class IoError : public Error {
public:
    explicit IoError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

std::string io_error_message(int code);

// A message as the error box shows it, in the system's 8-bit encoding:
// "File not found" -> "File not found."; a message whose last character
// sorts at or before "." in character-code order ("Done.", "a-", "Stop!")
// is left alone. Any byte of a non-ASCII character sorts after ".".
std::string with_full_stop(std::string message);

// Windows error codes used across the programs.
namespace code {
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_handle = 6;
inline constexpr int sharing_violation = 32;
inline constexpr int invalid_numeric_input = 106;  // the text layer's own
inline constexpr int disk_full = 112;
inline constexpr int already_exists = 183;
inline constexpr int io_device = 1117;  // any failure without a closer match
}  // namespace code

}  // namespace platform
