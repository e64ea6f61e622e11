// TestBit: the value is read as its 16 bits, so bit 15 is the
// sign bit of a negative value.
#include "devices/BITS.hpp"

#include <algorithm>

namespace tolv {

std::int16_t TestBit(const std::int16_t& value, const std::int16_t& n) {
  int bit = std::clamp<int>(n, 0, 15);
  auto bits = static_cast<std::uint16_t>(value);
  return (bits >> bit) & 1U ? std::int16_t{-1} : std::int16_t{0};
}

}  // namespace tolv
