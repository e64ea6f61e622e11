// ZOQHEAD3: the frame of the start screen. Row 1 carries today's date at the
// left, a notice near the middle and the version at the right; rules of the
// line character run across rows 2 and 24. Clearing the screen first is the
// caller's part.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"

namespace tolv {

// Draws the heading row and the two rules in the colours of `colorMode`
// (everything white on black without colour); leaves the window at rows 1 to
// 25, the colours at white on black and the cursor just past row 24.
void ZOQHEAD3(Console& console, const std::string& notice, const std::string& version,
              std::int16_t colorMode);

}  // namespace tolv
