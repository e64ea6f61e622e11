// WHITE: normal white on black for the text written next, whatever the display.
// The flag is taken for the routines' common shape and ignored.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace tolv {

// Sets white (7) on black, on a colour and a monochrome display alike; `colorMode` is ignored.
void WHITE(Console& console, std::int16_t colorMode);

}  // namespace tolv
