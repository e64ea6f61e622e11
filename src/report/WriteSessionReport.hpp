// The session report: 25 fixed lines of one session's title, figures and
// results on the report channel, then the end marker of its destination (a
// form feed for the printer; the end-of-file mark and a line end for the
// file), and the channel closed. Nothing is shown on the screen meanwhile.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Writes the report of `state.figures` on channel 4, which the output menu has
// opened at width 80 with `state.outputTarget` naming it, and closes it.
void WriteSessionReport(ProgramState& state);

}  // namespace tolv
