// ClearStatusRow: the window is widened to row 25 first so the
// row can be written; the 80th blank leaves the cursor pending without scrolling.
#include "session/ClearStatusRow.hpp"

#include <string>

#include "screenlib/colours.hpp"

namespace tolv {

void ClearStatusRow(ProgramState& state) {
  Console& console = state.console;
  console.screen.SetTextWindow(4, 25);
  WHITE(console.screen, state.colorMode);
  console.screen.MoveCursor(25, 1);
  console.screen.WriteText(std::string(kScreenColumns, ' '));
}

}  // namespace tolv
