// The exit replies both screens accept: Esc or F10 leaves a field for good, and
// so does the reply "E". What the user typed otherwise stands, or the default
// does for an empty reply.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Ends the program when the title field was left with Esc or F10 or the reply
// is exactly "E" in either case; otherwise puts the default in place of an
// empty reply.
void CheckExitReply(ProgramState& state);

}  // namespace tolv
