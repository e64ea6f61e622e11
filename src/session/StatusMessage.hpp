// Messages on the status row (row 25) that tell the user what just happened:
// a refused reply, an output that failed, where a report went. Which outputs
// fail and how that is told is the report's (report/OutputFailure). They are put
// straight into the cells, so neither the cursor, the colours in force nor
// the text window change under the routine that shows them.
#pragma once

#include <string>
#include <string_view>

#include "base/error.hpp"
#include "session/program_state.hpp"

namespace tolv {

// A message starts in column 2 and leaves column 80 blank.
inline constexpr std::size_t kStatusMessageWidth = kScreenColumns - 2;

// `text` cut in its middle to `width` characters ("..." in place of the cut).
std::string ShortenedInTheMiddle(std::string_view text, std::size_t width);

// Shows `message` on row 25 from column 2, the rest of the row blank, in the
// message colours; a message too long for the row loses its middle.
void ShowStatusMessage(ProgramState& state, std::string_view message);

// Blanks row 25 in white on black.
void ClearStatusMessage(ProgramState& state);

}  // namespace tolv
