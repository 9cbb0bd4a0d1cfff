#include "display/byte_count.h"

#include <cstdio>

namespace display {

std::string format_bytes(std::int64_t bytes)
{
    char text[32];
    const double value = static_cast<double>(bytes);
    // Each unit ends where its one decimal would round up to 1000.
    if (bytes < 1000)
        std::snprintf(text, sizeof text, "%lld B", static_cast<long long>(bytes));
    else if (bytes < 999'950)
        std::snprintf(text, sizeof text, "%.1f kB", value / 1e3);
    else if (bytes < 999'950'000)
        std::snprintf(text, sizeof text, "%.1f MB", value / 1e6);
    else
        std::snprintf(text, sizeof text, "%.1f GB", value / 1e9);
    return text;
}

}  // namespace display
