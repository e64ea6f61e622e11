// CLEARLNE: blanks one whole screen row in white on black and puts the cursor
// back where it was. Which row needs clearing, and when, is the caller's.
#pragma once

#include <cstdint>

#include "console/screen_writer.hpp"

namespace tolv {

// Blanks all 80 columns of `row` (1 to 25; 23 or less must lie inside the
// window) in white on black, which stays the current colour; rows 24 and 25
// widen the window to the whole screen first, and it stays so.
void CLEARLNE(ScreenWriter& screen, std::int16_t row);

}  // namespace tolv
