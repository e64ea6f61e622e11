// ExitProgram: row 22 is blanked whole before "done" is
// written: coming from the output menu it still holds the percent-profit line,
// whose tail beside "done" would read as a garbled word.
#include "session/ExitProgram.hpp"

#include "screenlib/CLEARLNE.hpp"
#include "screenlib/colours.hpp"
#include "session/ClearStatusRow.hpp"

namespace tolv {

void ExitProgram(ProgramState& state) {
  Console& console = state.console;
  console.CloseAllChannels();
  ClearStatusRow(state);
  CLEARLNE(console, 23);
  CLEARLNE(console, 22);
  console.MoveCursor(22, 1);
  WHITE(console, state.colorMode);
  console.SkipColumns(9);
  console.WriteText("done");
  console.EndProgram();
}

}  // namespace tolv
