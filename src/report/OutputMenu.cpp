// The output menu: every key that is not one of its own repaints it from the
// start, channel closed and status row blanked, without a sound. The printer
// is checked once per P; a key typed at its not-ready message prints anyway.
// A printer or report file that cannot be opened is told on the status row
// and the menu comes back, so the user can choose the other output.
#include "report/OutputMenu.hpp"

#include <string>

#include "base/ascii.hpp"
#include "devices/PRNTSTAT.hpp"
#include "report/OutputFailure.hpp"
#include "report/ReportChannel.hpp"
#include "screenlib/GETSCANQ.hpp"
#include "screenlib/colours.hpp"
#include "session/ClearStatusRow.hpp"
#include "session/ExitProgram.hpp"

namespace tolv {

namespace {

constexpr int kStatusRow = 25;
constexpr std::int16_t kEscScanCode = 1;
constexpr std::int16_t kFirstPrinter = 1;

void DrawMenu(ProgramState& state) {
  Console& console = state.console;
  const std::int16_t colorMode = state.colorMode;
  WHITE(console.screen, colorMode);
  ClearStatusRow(state);
  console.screen.SetTextWindow(3, 25);
  LTGREEN(console.screen, colorMode);
  console.screen.MoveCursor(kStatusRow, 5);
  console.screen.WriteText("Press C to continue, P print to printer, F print to file, <F10> to quit:  ");
  // The key names again, each in its own colour.
  IWHITE(console.screen, colorMode);
  console.screen.MoveCursor(kStatusRow, 11);
  console.screen.WriteText("C");
  LTCYAN(console.screen, colorMode);
  console.screen.MoveCursor(kStatusRow, 26);
  console.screen.WriteText("P");
  LTMAG(console.screen, colorMode);
  console.screen.MoveCursor(kStatusRow, 46);
  console.screen.WriteText("F");
  LTYELL(console.screen, colorMode);
  console.screen.MoveCursor(kStatusRow, 63);
  console.screen.WriteText("<F10>");
}

// Checks the printer and opens it; false when the user gave up at the
// not-ready message (the prepare prompt has then been answered).
bool OpenPrinterWhenReady(ProgramState& state) {
  std::string printerCheckResult;
  PRNTSTAT(state.console, state.tones, state.devices, kFirstPrinter, printerCheckResult);
  if (printerCheckResult == "E") {
    PreparePrinterPrompt(state);
    return false;
  }
  OpenPrinterChannel(state.channels);
  state.outputTarget = kTargetPrinter;
  return true;
}

// Opens the chosen output; false when it failed and the user has read why.
bool OpenOutput(ProgramState& state, bool toPrinter) {
  try {
    if (toPrinter) return OpenPrinterWhenReady(state);
    OpenReportFile(state.channels);
    state.outputTarget = kTargetFile;
    return true;
  } catch (const FatalError& error) {
    if (!IsOutputFailure(error.code())) throw;
    ReportOutputFailure(state, error, toPrinter);
    return false;
  }
}

}  // namespace

MenuOutcome OutputMenu(ProgramState& state) {
  Console& console = state.console;
  for (;;) {
    CloseReportChannel(state.channels);
    DrawMenu(state);
    GETSCANQ(console, state.scanCode, state.replyText);
    state.replyText = AsciiUpperCased(state.replyText);
    if (state.scanCode == scan::kF10) ExitProgram(state);
    if (state.scanCode == kEscScanCode) {
      ClearStatusRow(state);
      state.replyText = "E";
      return MenuOutcome::kReturn;
    }
    if (state.replyText.empty()) state.replyText = "C";
    const std::string& reply = state.replyText;
    if (reply == "C") return MenuOutcome::kContinue;
    if (reply != "P" && reply != "F") continue;
    if (!OpenOutput(state, reply == "P")) continue;
    state.channels.SetWidth(kReportChannel, kReportWidth);
    ClearStatusRow(state);
    return MenuOutcome::kReturn;
  }
}

void PreparePrinterPrompt(ProgramState& state) {
  Console& console = state.console;
  WHITE(console.screen, state.colorMode);
  ClearStatusRow(state);
  console.screen.MoveCursor(kStatusRow, 18);
  console.screen.WriteText("PREPARE PRINTER AND PRESS A KEY (<ESC> to exit) ");
  GETSCANQ(console, state.scanCode, state.replyText);
}

}  // namespace tolv
