// Messages on the status row (row 25) that tell the user what just happened:
// a refused reply, an output that failed, where a report went. They are put
// straight into the cells, so neither the cursor, the colours in force nor
// the text window change under the routine that shows them.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"
#include "session/program_state.hpp"

namespace tolv {

// Shows `message` on row 25 from column 2, the rest of the row blank, in the
// message colours; a message too long for the row loses its middle.
void ShowStatusMessage(ProgramState& state, std::string_view message);

// Blanks row 25 in white on black.
void ClearStatusMessage(ProgramState& state);

// True for the failures of an output that the user can answer by choosing
// again: a print that cannot be made or fails (25, 68) and a report file that
// cannot be written (57 to 76).
bool IsOutputFailure(int code);

// What failed, in the user's words: the error's own detail where it has one,
// else the report file or the printer and what the error code means.
std::string OutputFailureText(const FatalError& error, bool toPrinter);

// Shows the failure with a request for a key, sounds the editor beep and
// waits for the key, which is used up.
void ReportOutputFailure(ProgramState& state, const FatalError& error, bool toPrinter);

}  // namespace tolv
