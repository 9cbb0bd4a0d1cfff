// The fast number conversions against the reference steps, bit for bit and
// byte for byte (tests/reference/number_differences.h). The first byte
// chooses what the rest is:
//   0  a real token                  1  an integer token for the one-pass reader
//   2  a block for the one-pass readers: a byte for the end of its data
//      (modulo the text's length + 1), then the text
//   3  a real field: 8 bytes of a double, then width and decimals as bytes
//      (from -2 on)
//   4  an integer field: 4 bytes of an int32, then the width

#include "tests/reference/number_differences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

template <typename T>
T take(const std::uint8_t*& data, std::size_t& size)
{
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = take<std::uint8_t>(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string difference;
    switch (mode % 5) {
    case 0: difference = number_differences::real_reading(text); break;
    case 1: difference = number_differences::plain_integer_reading(text, text.size()); break;
    case 2: {
        if (size == 0)
            break;
        const std::string_view block = text.substr(1);
        const std::size_t end = data[0] % (block.size() + 1);
        difference = number_differences::plain_real_reading(block, end)
                     + number_differences::plain_integer_reading(block, end);
        break;
    }
    case 3: {
        const auto value = take<double>(data, size);
        const int width = take<std::uint8_t>(data, size) - 2;
        const int decimals = take<std::uint8_t>(data, size) % 40 - 2;
        difference = number_differences::real_field(value, width, decimals);
        break;
    }
    case 4: {
        const auto value = take<std::int32_t>(data, size);
        const int width = take<std::uint8_t>(data, size) - 2;
        difference = number_differences::integer_field(value, width);
        break;
    }
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "differs from the reference: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
