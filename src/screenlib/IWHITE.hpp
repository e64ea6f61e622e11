// IWHITE: bright white on black for the text written next, whatever the display.
// The flag is taken for the routines' common shape and ignored: bright white
// shows as high-intensity text on a monochrome display too.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace tolv {

// Sets bright white (15) on black, on a colour and a monochrome display alike; `colorMode` is ignored.
void IWHITE(Console& console, std::int16_t colorMode);

}  // namespace tolv
