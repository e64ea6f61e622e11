// The seven colour routines: each sets its foreground on black for the text
// written next, and nothing else. On a monochrome display (`colorMode` zero)
// every emphasis colour collapses to normal white; IWHITE and WHITE take the
// flag for the routines' common shape and ignore it, since both whites show
// on a monochrome display too.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace tolv {

void IWHITE(Console& console, std::int16_t colorMode);   // bright white
void WHITE(Console& console, std::int16_t colorMode);    // normal white
void LTRED(Console& console, std::int16_t colorMode);    // light red
void LTGREEN(Console& console, std::int16_t colorMode);  // light green
void LTCYAN(Console& console, std::int16_t colorMode);   // light cyan
void LTMAG(Console& console, std::int16_t colorMode);    // light magenta
void LTYELL(Console& console, std::int16_t colorMode);   // yellow

}  // namespace tolv
