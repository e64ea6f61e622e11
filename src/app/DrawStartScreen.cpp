// DrawStartScreen: nothing of an earlier pass survives it.
#include "app/DrawStartScreen.hpp"

#include <string>

#include "screenlib/ZOQHEAD3.hpp"
#include "screenlib/colours.hpp"

namespace tolv {

namespace {

constexpr const char* kNoticeLine = "Rate of return on a fund account";
constexpr const char* kVersionText = "Ver. 1.1";

}  // namespace

void DrawStartScreen(ProgramState& state) {
  Console& console = state.console;
  // The window is set to all 25 rows first, so the clear below reaches every row and nothing of an
  // earlier pass survives.
  console.screen.SetTextWindow(1, 25);
  WHITE(console.screen, state.colorMode);
  console.screen.ClearWindow();
  // The banner is drawn last, over the cleared screen.
  ZOQHEAD3(console, kNoticeLine, kVersionText, state.colorMode);
}

}  // namespace tolv
