/*
 * Keeps one failure code per thread; reading it also resets it, and a later failure replaces an
 * earlier one.
 */
#include "geometry/io_status.h"

namespace geometry {

namespace {
thread_local std::int32_t io_status = 0;
}

std::int32_t status_query()
{
    std::int32_t status = io_status;
    io_status = 0;
    return status;
}

void clear_status() { io_status = 0; }

void set_status(std::int32_t code) { io_status = code; }

}  // namespace geometry
