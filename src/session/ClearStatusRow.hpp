// The status row: screen row 25, where the output menu and the printer prompts
// write. ClearStatusRow blanks it before and after such use; the callers write
// what goes there.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

// Blanks row 25 in white on black; leaves the text window at rows 4 to 25 (not
// restored) and the colours at white on black, with the cursor pending at the
// row's end.
void ClearStatusRow(ProgramState& state);

}  // namespace tolv
