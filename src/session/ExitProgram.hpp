// The orderly end of the program, reached from the entry screen's exit replies
// and from F10 at the output menu: open channels closed, the bottom of the
// screen tidied, "done" left on row 22. The exit status is the console's.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Closes every channel, blanks rows 22, 23 and 25, writes "done" in columns 10
// to 13 of row 22 and ends the program with status 0; never returns.
[[noreturn]] void ExitProgram(ProgramState& state);

}  // namespace tolv
