// The session entry screen: a heading, the exit hint, the title edited in place
// and the six figures read one after another, each offered with a default an
// empty reply accepts. Every figure is stored as soon as it is converted; the
// calculation and the result lines that follow are the session loop's.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Fills the session record from the keyboard (title, five money figures and
// the months held), or ends the program through ExitProgram when the user asks
// to leave; returns with bright white on black in force.
void EnterSession(ProgramState& state);
}  // namespace tolv
