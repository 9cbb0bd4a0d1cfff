#pragma once
// The sticky failure code of the text-file layer: one per thread, shared by
// every file of that thread, so a failed write on the output shows in the
// same status as a failed read on the input.

#include <cstdint>

namespace geometry {

// Returns the status and resets it to 0.
std::int32_t status_query();

// Resets it to 0, for a caller that has no use for it.
void clear_status();

// A failure overwrites whatever code was there before.
void set_status(std::int32_t code);

}  // namespace geometry
