// BITS: the bit test the printer-ready prompt reads the port status with. The
// module's other bit routines are not needed by the program.
#pragma once

#include <cstdint>

namespace tolv {

// -1 when bit `n` of `value` is set, 0 otherwise; bit 0 is the lowest, and an
// `n` of 15 or more tests bit 15 (a negative `n` tests bit 0).
std::int16_t TestBit(const std::int16_t& value, const std::int16_t& n);

}  // namespace tolv
