// Start-up and the session loop. A failed output goes back to the output menu
// and a sum beyond the money range back to the entry screen, both with a word
// on the status row; every other failure below is caught here once and turned
// into the fatal error report; every end travels up as ProgramExit.
#include "app/TOLV.hpp"

#include "app/DrawStartScreen.hpp"
#include "app/SelectDisplayMode.hpp"
#include "base/extended.hpp"
#include "calc/rate_of_return.hpp"
#include "console/write_formatted.hpp"
#include "entry/EnterSession.hpp"
#include "report/OutputFailure.hpp"
#include "report/OutputMenu.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"

namespace tolv {

namespace {

constexpr const char* kResultMask = "####.##";

// The two result lines, in the colours the entry screen left in force. Both
// labels are 19 characters, so the "=" signs and the numbers line up; a figure
// that does not exist reads "n/a" in the same field, with no "%".
void ShowResults(ProgramState& state) {
  Console& console = state.console;
  console.screen.MoveCursor(22, 5);
  console.screen.WriteText("Percent Profit   = ");
  WriteFigure(console.screen, kResultMask, state.figures.percentProfit, "%");
  console.screen.WriteLine();
  console.screen.MoveCursor(23, 5);
  console.screen.WriteText("    Annualized   = ");
  WriteFigure(console.screen, kResultMask, state.figures.annualized, "%");
  console.screen.WriteLine();
}

// The calculation; false when a sum of the figures is beyond the money range,
// and the next pass then offers the same figures again with a word on why.
bool Compute(ProgramState& state) {
  try {
    ComputeRateOfReturn(state.figures);
    return true;
  } catch (const FatalError& error) {
    if (error.code() != kErrOverflow) throw;
    state.passMessage = "A sum of these figures is beyond the money range: make a figure smaller";
    return false;
  }
}

// The output menu until it is settled, and the report it asks for. A report
// that fails while written is told on the status row and the menu comes
// back; one that went out is confirmed at the start of the next pass.
void ChooseOutput(ProgramState& state) {
  for (;;) {
    // C ends the pass at once; Esc comes back as "E" without a report; P and
    // F come back with the report channel open.
    if (OutputMenu(state) == MenuOutcome::kContinue || state.replyText == "E") return;
    const bool toPrinter = state.outputTarget == kTargetPrinter;
    try {
      WriteSessionReport(state);
    } catch (const FatalError& error) {
      if (!IsOutputFailure(error.code())) throw;
      ReportOutputFailure(state, error, toPrinter);
      continue;
    }
    std::string destination = state.channels.LastDestination();
    if (toPrinter) {
      state.passMessage = "Report sent to " + (destination.empty() ? "the printer" : destination);
    } else {
      state.passMessage =
          "Report written to " + (destination.empty() ? std::string(kReportFileName) : destination);
    }
    return;
  }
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
  state.passMessage.clear();
  SelectDisplayMode(state);
}

void SessionLoop(ProgramState& state) {
  for (;;) {
    DrawStartScreen(state);
    EnterSession(state);
    if (!Compute(state)) continue;
    ShowResults(state);
    ChooseOutput(state);
  }
}

int RunProgram(ProgramState& state) {
  try {
    try {
      StartUp(state);
      SessionLoop(state);
    } catch (const FatalError& error) {
      state.console.ReportFatalError(error, state.channels);
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace tolv
