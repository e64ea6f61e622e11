// The output menu on the status row after a session's results: continue,
// print to the printer (after the printer-ready prompt), print to the report
// file, or quit with F10. It opens the report channel; writing the report is
// the session loop's next step.
#pragma once

#include "session/program_state.hpp"

namespace tolv {

enum class MenuOutcome {
  kContinue,  // C: the pass ends here; the next session starts at once
  kReturn,    // replyText "E" (Esc, no report), or "P" / "F" with channel 4 open
};

// Shows the menu and reads keys until one settles it. Returns kReturn with
// replyText "E", or "P" / "F" with channel 4 open at width 80 and outputTarget
// 2 / 3; returns kContinue for C; F10 ends the program and never returns.
MenuOutcome OutputMenu(ProgramState& state);

// The prompt after giving up at the printer-ready message: shows it on row 25
// and reads one key into scanCode and replyText.
void PreparePrinterPrompt(ProgramState& state);

}  // namespace tolv
