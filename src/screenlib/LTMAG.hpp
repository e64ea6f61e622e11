// LTMAG: light magenta on black for the text written next; plain white on black on a
// monochrome display, where every emphasis colour collapses to normal text.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace tolv {

// Sets light magenta (13) on black when `colorMode` is true (nonzero), white (7) on black otherwise.
void LTMAG(Console& console, std::int16_t colorMode);

}  // namespace tolv
