// The output menu on the scripted terminal: its row and colours, what every
// key does (continue, Esc, F10, the file, the printer ready or not, the keys
// that only repaint it), and the prepare-printer prompt.
#include "report/OutputMenu.hpp"

#include <cstdio>
#include <optional>
#include <vector>

#include "report/ReportChannel.hpp"
#include "support/report_fixture.hpp"

namespace tolv::testing {
namespace {

using Reach = PrinterState::Reach;

// The menu's words, 74 characters: "Press " (6), "C", " to continue, " (14), "P", " print to
// printer, " (19), "F", " print to file, " (16), "<F10>" (5) and " to quit:  " (11).
const std::string kMenuText = "Press C to continue, P print to printer, F print to file, <F10> to quit:  ";
// The whole of row 25 as the menu draws it: 4 blanks, the 74 characters and 2 blanks make 80, the
// same count as the attribute runs in the first test (4+6+1+14+1+19+1+16+5+11+2).
const std::string kMenuRow = "    " + kMenuText + "  ";
// The prepare-printer prompt fills the row: 17 blanks, 48 characters of prompt and 15 blanks, 80
// in all.
const std::string kPromptRow =
    std::string(17, ' ') + "PREPARE PRINTER AND PRESS A KEY (<ESC> to exit) " + std::string(15, ' ');
// Row 25 after a key that takes the menu to a report or to Esc (see the KeyCase table), and after
// F10.
const std::string kBlankRow(80, ' ');
// kReady and kOutOfPaper differ only in their last member; with kOutOfPaper a P first shows the
// not-ready message instead of printing.
const PrinterState kReady{Reach::kReachable, 3, true, {"none"}};
const PrinterState kOutOfPaper{Reach::kReachable, 3, true, {"media-empty-error"}};

class OutputMenuTest : public ReportTest {
 protected:
  // The printer starts ready, so a P prints at once in tests that are not about the printer. The
  // window starts as the whole screen, so a window of rows 3 or 4 to 25 afterwards can only come
  // from the menu.
  void SetUp() override {
    ReportTest::SetUp();
    devices.printer = kReady;
    console.screen.SetTextWindow(1, 25);
  }
  // Runs the menu until it settles or the script runs out at a key wait.
  std::optional<MenuOutcome> Run() {
    try {
      // ScriptExhausted is what the scripted terminal throws when the menu asks for a key past the
      // script, so an empty result means the menu was left waiting. ProgramExit from F10 is not
      // caught here.
      return OutputMenu(state);
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }
};

// Attribute of every cell of a row, as RowAttributes gives them.
std::string Attributes(const std::vector<std::pair<int, std::uint8_t>>& runs) {
  // Each run expands to count cells of two upper-case hex digits, so {4, 0x07} becomes "07070707"
  // and a full row is 160 characters. hex holds the two digits and the NUL that snprintf writes.
  std::string row;
  char hex[3];
  for (const auto& [count, attribute] : runs)
    for (int i = 0; i < count; ++i) {
      std::snprintf(hex, sizeof hex, "%02X", attribute);
      row += hex;
    }
  return row;
}

TEST_F(OutputMenuTest, DrawsItsRowWithTheKeyNamesInTheirColours) {
  // No keys are typed, so the menu only draws itself and waits.
  ASSERT_FALSE(Run());
  EXPECT_EQ(Row(25), kMenuRow);
  EXPECT_EQ(RowAttributes(Screen(), 25), Attributes({{4, 0x07},
                                                     {6, 0x0A},
                                                     {1, 0x0F},
                                                     {14, 0x0A},
                                                     {1, 0x0B},
                                                     {19, 0x0A},
                                                     {1, 0x0D},
                                                     {16, 0x0A},
                                                     {5, 0x0E},
                                                     {11, 0x0A},
                                                     {2, 0x07}}));
  // While the menu waits, the window is rows 3 to 25 and the cursor is hidden.
  EXPECT_EQ(Screen().windowTop, 3);
  EXPECT_EQ(Screen().windowBottom, 25);
  EXPECT_EQ(terminal.LastPresented().cursorShape, kHiddenCursorShape);
}

TEST_F(OutputMenuTest, OnAMonochromeDisplayOnlyTheCIsBright) {
  state.colorMode = 0;
  ASSERT_FALSE(Run());
  EXPECT_EQ(Row(25), kMenuRow);
  // With colorMode 0, only cell 11 (the C after 4 blanks and "Press ") has its own attribute. P, F
  // and <F10>, coloured in colour mode, stay 0x07.
  EXPECT_EQ(RowAttributes(Screen(), 25), Attributes({{10, 0x07}, {1, 0x0F}, {69, 0x07}}));
}

TEST_F(OutputMenuTest, ClosesAReportChannelLeftOpen) {
  OpenReportFile(state.channels);
  // The menu has closed the channel and its file before it first waits, without any key.
  ASSERT_FALSE(Run());
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
  EXPECT_TRUE(devices.files["TOLV.PRN"]->closed);
}

struct KeyCase {
  const char* keys;
  PrinterState printer;
  MenuOutcome outcome;
  std::string reply;
  bool channelOpen;
  // Target 2 is the printer and 3 the file; C and Esc leave it at 0.
  std::int16_t target;  // outputTarget afterwards (it starts at 0)
  std::string statusRow;
};

TEST_F(OutputMenuTest, EachMenuKeySettlesItsOutcome) {
  const std::vector<KeyCase> cases = {
      {"c", kReady, MenuOutcome::kContinue, "C", false, 0, kMenuRow},
      {"C", kReady, MenuOutcome::kContinue, "C", false, 0, kMenuRow},
      {"<Esc>", kReady, MenuOutcome::kReturn, "E", false, 0, kBlankRow},
      {"f", kReady, MenuOutcome::kReturn, "F", true, 3, kBlankRow},
      {"F", kReady, MenuOutcome::kReturn, "F", true, 3, kBlankRow},
      {"p", kReady, MenuOutcome::kReturn, "P", true, 2, kBlankRow},
      {"P", kReady, MenuOutcome::kReturn, "P", true, 2, kBlankRow},
      {"Px", kOutOfPaper, MenuOutcome::kReturn, "P", true, 2, kBlankRow},
      {"P<Enter>", kOutOfPaper, MenuOutcome::kReturn, "P", true, 2, kBlankRow},
  };
  for (const KeyCase& test : cases) {
    SCOPED_TRACE(test.keys);
    // All cases share one fixture, so each closes the channel and resets outputTarget first.
    // kContinue leaves the window top at 3 with the menu row shown; any other outcome leaves 4 and
    // a blank row. In "Px" and "P<Enter>" the second key answers the not-ready message and still
    // prints.
    CloseReportChannel(state.channels);
    state.outputTarget = 0;
    devices.printer = test.printer;
    terminal.Type(test.keys);
    std::optional<MenuOutcome> outcome = Run();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, test.outcome);
    EXPECT_EQ(state.replyText, test.reply);
    EXPECT_EQ(state.channels.IsOpen(kReportChannel), test.channelOpen);
    if (test.channelOpen) {
      EXPECT_EQ(state.channels.Width(kReportChannel), 80);
    }
    EXPECT_EQ(state.outputTarget, test.target);
    EXPECT_EQ(Row(25), test.statusRow);
    EXPECT_EQ(Screen().windowTop, test.outcome == MenuOutcome::kContinue ? 3 : 4);
  }
}

TEST_F(OutputMenuTest, AReadyPrinterPrintsWithoutAMessageOrSound) {
  terminal.Type("P");
  ASSERT_EQ(Run(), MenuOutcome::kReturn);
  // One probe of the printer before its job, and neither a bell nor a file.
  EXPECT_EQ(devices.printerJobs.size(), 1u);
  EXPECT_EQ(devices.probes, 1);
  EXPECT_EQ(terminal.Bells(), 0);
  EXPECT_TRUE(devices.files.empty());
}

TEST_F(OutputMenuTest, AKeyAtTheNotReadyMessagePrintsWithoutASecondCheck) {
  devices.printer = kOutOfPaper;
  terminal.Type("P");
  // The first run stops at the message. The second run calls the menu afresh: its P probes and
  // shows the message again, and x prints. Resetting probes to 0 shows that the x added no probe.
  ASSERT_FALSE(Run()) << "the not-ready message waits for a key";
  // The message sits in columns 2 to 26 of row 25.
  EXPECT_EQ(Row(25, 2, 26), " Printer is OUT OF PAPER ");
  EXPECT_GT(terminal.Bells(), 0);
  devices.probes = 0;
  terminal.Type("Px");
  ASSERT_EQ(Run(), MenuOutcome::kReturn);
  EXPECT_EQ(devices.probes, 1) << "no probe after the key";
  EXPECT_EQ(devices.printerJobs.size(), 1u);
}

TEST_F(OutputMenuTest, GivingUpAtTheMessageShowsThePreparePrompt) {
  devices.printer = kOutOfPaper;
  // E at the not-ready message shows the prompt row, all of it 0x07, and no print job is made.
  terminal.Type("PE");
  ASSERT_FALSE(Run());
  EXPECT_EQ(Row(25), kPromptRow);
  EXPECT_EQ(RowAttributes(Screen(), 25), Attributes({{80, 0x07}}));
  EXPECT_TRUE(devices.printerJobs.empty());
}

TEST_F(OutputMenuTest, AnyKeyAtThePreparePromptRepaintsTheMenu) {
  for (const char* promptKey : {"<F10>", "<Esc>", "x", "P"}) {
    SCOPED_TRACE(promptKey);
    // Every prompt key, F10 and Esc included, only brings the menu back. The c then ends the run
    // with kContinue, so the next case starts from a new menu call.
    terminal.Type(std::string("p<Esc>") + promptKey);
    devices.printer = kOutOfPaper;
    ASSERT_FALSE(Run()) << "back at the menu, waiting";
    EXPECT_EQ(Row(25), kMenuRow);
    EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
    EXPECT_TRUE(devices.printerJobs.empty());
    terminal.Type("c");
    EXPECT_EQ(Run(), MenuOutcome::kContinue);
  }
}

TEST_F(OutputMenuTest, OtherKeysRepaintTheMenuSilently) {
  for (const char* key : {"e", "E", "x", "1", " ", "<Enter>", "<Up>", "<Left>", "<F1>", "<F9>", "<S-F10>",
                          "<Ins>", "<Alt+P>", "<Ctrl+C>"}) {
    SCOPED_TRACE(key);
    const int presentsBefore = terminal.Presents();
    terminal.Type(key);
    ASSERT_FALSE(Run()) << "the menu waits again";
    // The menu shows the screen once more for its next key wait, and that image is the screen as
    // it stands.
    EXPECT_EQ(terminal.Presents(), presentsBefore + 1) << "exactly one more key wait";
    EXPECT_EQ(terminal.LastPresented().cells, console.screen.Image().cells);
    EXPECT_EQ(Row(25), kMenuRow);
    EXPECT_EQ(terminal.Bells(), 0);
    EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
    EXPECT_EQ(state.outputTarget, 0);
  }
  EXPECT_EQ(devices.probes, 0);
}

TEST_F(OutputMenuTest, F10EndsTheProgram) {
  OpenReportFile(state.channels);
  console.screen.MoveCursor(22, 5);
  console.screen.WriteText("Percent Profit   =   77.42%");
  terminal.Type("<F10>");
  try {
    // F10 throws ProgramExit with status 0 and never returns. Before that it closes the channel,
    // blanks row 25 and leaves nine blanks and "done" in columns 1 to 13 of row 22, over the text
    // written there.
    OutputMenu(state);
    FAIL() << "the menu returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(Row(22, 1, 13), "         done");
  EXPECT_EQ(Row(25), kBlankRow);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

}  // namespace
}  // namespace tolv::testing
