// The start screen of every session pass: the whole screen cleared to white on
// black, then the heading banner with the notice line and the version. The
// entry screen drawn over it is EnterSession's.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Clears the whole screen and draws the banner; leaves the window at rows 1
// to 25 and the colours at white on black.
void DrawStartScreen(ProgramState& state);

}  // namespace tolv
