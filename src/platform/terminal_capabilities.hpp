// What the program draws with, decided from what the terminal reports and the
// environment: whether it can draw at all, colours or not, how a cell's
// attribute is shown, the cursor style, and the notice for a terminal too
// small for the screen. Pure
// functions, so they can be tested as tables; the terminal applies them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/screen/screen_image.hpp"

namespace tolv {

// Why the program cannot draw its screen on a terminal, in words for the
// user, or nullopt when it can: the screen is drawn by moving the cursor to
// each place, which needs cursor addressing and a display rather than paper.
std::optional<std::string> WhyNotDrivable(bool hasCursorAddressing, bool isHardcopy);

// Colour exactly when the terminal has colours and NO_COLOR is unset or empty;
// `noColor` is the variable's value, nullptr when it is unset.
bool WantColors(bool terminalHasColors, const char* noColor);

enum class ColorScheme { kMonochrome, kEightColors, kSixteenColors };

// Sixteen colours where the terminal has 16 or more; eight (bright
// foregrounds in bold) where it has 8 to 15; monochrome otherwise or when
// colours are not wanted. Colours are set with setaf and setab, each on its
// own, so the number of colour pairs the terminal reports does not matter.
ColorScheme ChooseColorScheme(bool wantColors, int colors);

// How one cell attribute (background x 16 + foreground, bit 7 blink) is shown.
struct CellLook {
  int foreground = 0;  // ANSI colour numbers as setaf and setab take them (+8 bright)
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // foreground and background alike: only a blank shows
};

CellLook LookOfAttribute(std::uint8_t attribute, ColorScheme scheme);

// The DECSCUSR parameter that shows `look` (2 steady block, 4 steady
// underline) where the terminal has the Ss capability; nullopt for a hidden
// cursor or a terminal without Ss, which show only visible or hidden.
std::optional<int> CursorStyleParameter(CursorLook look, bool terminalHasSs);

// The fewest rows that show the screen: 24, the default of most terminals,
// shows all but one row of the 25 (the tty terminal picks which).
inline constexpr int kShortestRows = kScreenRows - 1;

// True when a terminal of `columns` x `rows` shows the screen: 80 x 24 at least.
bool HoldsScreen(int columns, int rows);

// The line shown instead of the screen while the terminal is too small.
std::string SmallTerminalNotice(int columns, int rows);

}  // namespace tolv
