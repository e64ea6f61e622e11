// Start-up and the session loop. Every failure below is caught here once and
// turned into the fatal error report; every end travels up as ProgramExit.
#include "app/TOLV.hpp"

#include "app/DrawStartScreen.hpp"
#include "app/SelectDisplayMode.hpp"
#include "base/extended.hpp"
#include "calc/rate_of_return.hpp"
#include "console/write_formatted.hpp"
#include "entry/EnterSession.hpp"
#include "report/OutputMenu.hpp"
#include "report/WriteSessionReport.hpp"

namespace tolv {

namespace {

constexpr const char* kResultMask = "####.##";

// The two result lines, in the colours the entry screen left in force. Both
// labels are 19 characters, so the "=" signs and the numbers line up; a figure
// that does not exist reads "n/a" in the same field, with no "%".
void ShowResults(ProgramState& state) {
  Console& console = state.console;
  console.MoveCursor(22, 5);
  console.WriteText("Percent Profit   = ");
  WriteFigure(console, kResultMask, state.figures.percentProfit, "%");
  console.WriteLine();
  console.MoveCursor(23, 5);
  console.WriteText("    Annualized   = ");
  WriteFigure(console, kResultMask, state.figures.annualized, "%");
  console.WriteLine();
}

}  // namespace

void StartUp(ProgramState& state) {
  // The arithmetic relies on rounding to nearest in extended precision, set
  // once here for the whole run.
  ResetRealEnvironment();
  state.figures = AccountFigures{};
  state.replyText.clear();
  state.defaultText.clear();
  state.scanCode = 0;
  state.formFeedText = std::string(1, '\f');
  state.colorMode = -1;
  state.outputTarget = 0;
  SelectDisplayMode(state);
}

void SessionLoop(ProgramState& state) {
  for (;;) {
    DrawStartScreen(state);
    EnterSession(state);
    ComputeRateOfReturn(state.figures);
    ShowResults(state);
    // C ends the pass at once; Esc comes back as "E" without a report; P and
    // F come back with the report channel open.
    if (OutputMenu(state) == MenuOutcome::kContinue) continue;
    if (state.replyText != "E") WriteSessionReport(state);
  }
}

int RunProgram(ProgramState& state) {
  try {
    try {
      StartUp(state);
      SessionLoop(state);
    } catch (const FatalError& error) {
      state.console.ReportFatalError(error);
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace tolv
