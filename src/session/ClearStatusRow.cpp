// ClearStatusRow: the window is widened to row 25 first so the
// row can be written; the 80th blank leaves the cursor pending without scrolling.
#include "session/ClearStatusRow.hpp"

#include <string>

#include "screenlib/colours.hpp"

namespace tolv {

void ClearStatusRow(ProgramState& state) {
  Console& console = state.console;
  console.SetTextWindow(4, 25);
  WHITE(console, state.colorMode);
  console.MoveCursor(25, 1);
  console.WriteText(std::string(kScreenColumns, ' '));
}

}  // namespace tolv
