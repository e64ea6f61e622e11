// The seven colour routines: each sets its foreground on black for the text
// written next, and nothing else. On a monochrome display (`colorMode` zero)
// every emphasis colour collapses to normal white; IWHITE and WHITE take the
// flag for the routines' common shape and ignore it, since both whites show
// on a monochrome display too.
#pragma once

#include <cstdint>

#include "console/screen_writer.hpp"

namespace tolv {

void IWHITE(ScreenWriter& screen, std::int16_t colorMode);   // bright white
void WHITE(ScreenWriter& screen, std::int16_t colorMode);    // normal white
void LTRED(ScreenWriter& screen, std::int16_t colorMode);    // light red
void LTGREEN(ScreenWriter& screen, std::int16_t colorMode);  // light green
void LTCYAN(ScreenWriter& screen, std::int16_t colorMode);   // light cyan
void LTMAG(ScreenWriter& screen, std::int16_t colorMode);    // light magenta
void LTYELL(ScreenWriter& screen, std::int16_t colorMode);   // yellow

}  // namespace tolv
