// The top of the program: start-up, the endless session loop, and the one
// place where a failure becomes the fatal error report.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Sets the program-wide state as it starts and decides the display mode.
void StartUp(ProgramState& state);

// One session after another; leaves only by ProgramExit or FatalError.
[[noreturn]] void SessionLoop(ProgramState& state);

// Runs the program on `state` and answers its exit status: 0 after the orderly
// end, 255 after the fatal error report. A signal that ends the program never
// comes back here: its handler restores the terminal and exits with 128 + n.
int RunProgram(ProgramState& state);

}  // namespace tolv
