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
  state.channels.CloseAll();
  ClearStatusRow(state);
  CLEARLNE(console.screen, 23);
  CLEARLNE(console.screen, 22);
  console.screen.MoveCursor(22, 1);
  WHITE(console.screen, state.colorMode);
  console.screen.SkipColumns(9);
  console.screen.WriteText("done");
  console.EndProgram(state.channels);
}

}  // namespace tolv
