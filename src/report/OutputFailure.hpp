// Failed outputs that the user can answer by choosing again: a print that
// cannot be made or fails, a report file that cannot be written. They are
// told on the status row.
#pragma once

#include <string>

#include "base/error.hpp"
#include "session/program_state.hpp"

namespace tolv {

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
