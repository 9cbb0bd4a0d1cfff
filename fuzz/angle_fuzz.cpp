// Angle text in: either an angle in radians or one of the two messages,
// each as the plain steps give it (angle_reference.h): the same bits,
// or the same message.

#include "fuzz/angle_reference.h"
#include "geometry/angle.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char symbol = data[0] & 1 ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const angle_reference::Angle expected = angle_reference::to_radians(text, symbol);
    std::string got, wanted;
    try {
        const double radians = geometry::angle_to_radians(text, symbol);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &radians, sizeof bits);
        got = "radians " + std::to_string(bits);
    } catch (const platform::Error& error) {
        got = error.what();
    }
    switch (expected.status) {
    case angle_reference::Angle::Status::ok: {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &expected.radians, sizeof bits);
        wanted = "radians " + std::to_string(bits);
        break;
    }
    // what() ends at the first NUL, and so does the wanted message.
    case angle_reference::Angle::Status::not_a_number:
        wanted = ("'" + text + "' is not a valid floating point value").c_str();
        break;
    case angle_reference::Angle::Status::overflow: wanted = "Floating point overflow"; break;
    }
    if (got != wanted) {
        std::fprintf(stderr, "angle text differs from its steps:\n  got    %s\n  wanted %s\n", got.c_str(),
                     wanted.c_str());
        std::abort();
    }
    return 0;
}
