// The seven colour routines over ScreenWriter::SetColors.
#include "screenlib/colours.hpp"

#include "console/screen/colour.hpp"

namespace tolv {

namespace {

// `emphasis` on black with colour, normal white on black without.
void Emphasis(ScreenWriter& screen, std::int16_t colorMode, int emphasis) {
  // The flag counts as colour when nonzero, so -1 and any other nonzero value pick `emphasis`;
  // only zero falls back to white, and the background is black either way.
  screen.SetColors(colorMode != 0 ? emphasis : colour::kWhite, colour::kBlack);
}

}  // namespace

void IWHITE(ScreenWriter& screen, std::int16_t /*colorMode*/) {
  screen.SetColors(colour::kBrightWhite, colour::kBlack);
}
void WHITE(ScreenWriter& screen, std::int16_t /*colorMode*/) {
  screen.SetColors(colour::kWhite, colour::kBlack);
}
// LTRED(screen, -1) sets light red on black, while LTRED(screen, 0) sets white on black, exactly
// what WHITE sets.
void LTRED(ScreenWriter& screen, std::int16_t colorMode) { Emphasis(screen, colorMode, colour::kLightRed); }
void LTGREEN(ScreenWriter& screen, std::int16_t colorMode) {
  Emphasis(screen, colorMode, colour::kLightGreen);
}
void LTCYAN(ScreenWriter& screen, std::int16_t colorMode) { Emphasis(screen, colorMode, colour::kLightCyan); }
void LTMAG(ScreenWriter& screen, std::int16_t colorMode) {
  Emphasis(screen, colorMode, colour::kLightMagenta);
}
void LTYELL(ScreenWriter& screen, std::int16_t colorMode) { Emphasis(screen, colorMode, colour::kYellow); }

}  // namespace tolv
