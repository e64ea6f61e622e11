// The colour mode of the run, decided once at start-up before anything is
// written: colour only on a colour display without the "/B" switch. How the
// colour routines use the mode is theirs.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Sets `state.colorMode` to -1 (colour) when the display shows colours and the
// command line, upper-cased, holds no "/B" anywhere; to 0 otherwise.
void SelectDisplayMode(ProgramState& state);

}  // namespace tolv
