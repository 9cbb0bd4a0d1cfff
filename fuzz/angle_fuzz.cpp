// Angle text in: either an angle in radians or one of the two messages.

#include "geometry/angle.h"
#include "platform/errors.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    char symbol = data[0] & 1 ? ',' : '.';
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        double radians = geometry::angle_to_radians(text, symbol);
        if (!std::isfinite(radians)) {
            std::fprintf(stderr, "a non-finite angle passed\n");
            std::abort();
        }
    } catch (const platform::Error& error) {
        // what() ends at the first NUL, so compare as C strings.
        std::string invalid = "'" + text + "' is not a valid floating point value";
        std::string_view message = error.what();
        bool known = message == "Floating point overflow" || message == invalid.c_str();
        if (!known) {
            std::fprintf(stderr, "unexpected message: %s\n", error.what());
            std::abort();
        }
    }
    return 0;
}
