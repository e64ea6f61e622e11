// The seven colour routines over Console::SetColors.
#include "screenlib/colours.hpp"

#include "console/screen/colour.hpp"

namespace tolv {

namespace {

// `emphasis` on black with colour, normal white on black without.
void Emphasis(Console& console, std::int16_t colorMode, int emphasis) {
  console.SetColors(colorMode != 0 ? emphasis : colour::kWhite, colour::kBlack);
}

}  // namespace

void IWHITE(Console& console, std::int16_t /*colorMode*/) {
  console.SetColors(colour::kBrightWhite, colour::kBlack);
}
void WHITE(Console& console, std::int16_t /*colorMode*/) {
  console.SetColors(colour::kWhite, colour::kBlack);
}
void LTRED(Console& console, std::int16_t colorMode) { Emphasis(console, colorMode, colour::kLightRed); }
void LTGREEN(Console& console, std::int16_t colorMode) { Emphasis(console, colorMode, colour::kLightGreen); }
void LTCYAN(Console& console, std::int16_t colorMode) { Emphasis(console, colorMode, colour::kLightCyan); }
void LTMAG(Console& console, std::int16_t colorMode) { Emphasis(console, colorMode, colour::kLightMagenta); }
void LTYELL(Console& console, std::int16_t colorMode) { Emphasis(console, colorMode, colour::kYellow); }

}  // namespace tolv
