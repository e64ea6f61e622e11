// The printer-ready prompt: the message for each probe result, and the prompt
// on the status row with its colours, alarm and key results.
#include "devices/PRNTSTAT.hpp"

#include <gtest/gtest.h>

#include "console/sound/tones.hpp"
#include "support/console_fixture.hpp"
#include "support/fake_channel_devices.hpp"
#include "support/recording_speaker.hpp"

namespace tolv::testing {
namespace {

using Reach = PrinterState::Reach;

// The cases fix the order of the tests. 0x80 wins over the paper bit 0x20, so 0xB0 reads as busy.
// 0x20 wins over the error bit 0x08, so 0x38 reads as out of paper. 0x01 and 0x02 read as
// unavailable, and 0x00, 0x10 and 0x50 count as ready.
TEST(PrinterNotReadyMessage, TellsBusyThenPaperThenError) {
  const std::pair<std::int16_t, const char*> cases[] = {
      {0x10, nullptr},
      {0x50, nullptr},
      {0x00, nullptr},
      {0x90, " Printer is OFFLINE or BUSY "},
      {0xB0, " Printer is OFFLINE or BUSY "},
      {0x30, " Printer is OUT OF PAPER "},
      {0x38, " Printer is OUT OF PAPER "},
      {0x18, " Printer is OFF (or I/O error) "},
      {0x02, " Printer is unavailable "},
      {0x01, " Printer is unavailable "},
  };
  for (const auto& [status, message] : cases) {
    std::optional<std::string_view> got = PrinterNotReadyMessage(status);
    if (message == nullptr) {
      EXPECT_FALSE(got) << "status " << status;
    } else {
      // value_or gives a readable failure message when a ready answer comes back where a message
      // was expected.
      EXPECT_EQ(got.value_or("(ready)"), message) << "status " << status;
    }
  }
}

// The second constructor lets a derived fixture pass in its own speaker and devices; by default
// the base fixture's own devices are probed.
class PrntstatTest : public ConsoleTest {
 protected:
  PrntstatTest() = default;
  PrntstatTest(Speaker& speaker, ChannelDevices& channelDevices)
      : ConsoleTest(speaker), probed(channelDevices) {}

  ChannelDevices& probed = devices;  // the devices whose printer is probed
  // Starts as "stale" so each test shows that Run wrote the result itself.
  std::string result = "stale";

  // Colours 10 on 0 make attribute 0x0A, which the prompt must use for its blank columns. The '#'
  // in 0x4F on row 25 lets a test check that column 80 is left untouched.
  void SetUp() override {
    console.screen.SetTextWindow(3, 25);
    console.screen.SetColors(10, 0);  // the caller's colours blank the row
    console.screen.PutCells("#", 0, 25, 80, 0x4F);
  }
  // Port 1 is the only port that reaches the probe.
  void Run() { PRNTSTAT(console, tones, probed, 1, result); }
};

TEST_F(PrntstatTest, AReadyPrinterAnswersOkAtOnceAndSilently) {
  devices.printer = {Reach::kReachable, 4, true, {"none"}};
  const ScreenImage before = console.screen.Image();
  Run();
  EXPECT_EQ(result, "OK");
  EXPECT_EQ(terminal.Bells(), 0);
  EXPECT_TRUE(terminal.ScriptDone()) << "no key was read";
  // The last frame the terminal shows must equal the screen before the call, so a ready printer
  // draws nothing.
  EXPECT_EQ(ScreenDump(terminal.LastPresented()), ScreenDump(before)) << "only the screen as it was is shown";
  EXPECT_EQ(ScreenDump(console.screen.Image()), ScreenDump(before));
  EXPECT_EQ(AttributeDump(console.screen.Image()), AttributeDump(before));
}

// lastColumn is the text length plus one because column 1 stays blank. For example, " Printer is
// unavailable " has 24 characters and the fixed tail has 42, so the text fills columns 2 to 67.
TEST_F(PrntstatTest, EachNotReadyStateShowsItsMessageInYellowOnBlue) {
  struct Case {
    PrinterState state;
    std::string message;
    int lastColumn;
  };
  const Case cases[] = {
      {{Reach::kReachable, 5, true, {"paused"}}, " Printer is OFFLINE or BUSY ", 71},
      {{Reach::kReachable, 3, true, {"media-empty-error"}}, " Printer is OUT OF PAPER ", 68},
      {{Reach::kReachable, 3, true, {"door-open-error"}}, " Printer is OFF (or I/O error) ", 74},
      {{Reach::kNoServer, 3, true, {}}, " Printer is unavailable ", 67},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    devices.printer = test.state;
    const int bellsBefore = terminal.Bells();
    // The key is queued before Run, since the prompt waits for it.
    terminal.Type("x");
    Run();
    EXPECT_EQ(result, "x");
    EXPECT_GT(terminal.Bells(), bellsBefore) << "the alarm sounds";
    const std::string text = test.message + "- please fix it and press a key! (E=exit) ";
    ASSERT_EQ(static_cast<int>(text.size()) + 1, test.lastColumn);
    // The row from column 1 to lastColumn + 1 reads as a blank, the text, then another blank.
    EXPECT_EQ(Row(25, 1, test.lastColumn + 1), " " + text + " ");
    EXPECT_EQ(AttributeAt(Screen(), 25, 1), 0x0A) << "column 1 blank in the caller's colours";
    // 0x1E is yellow on blue, the prompt's colours, running from column 2 to lastColumn.
    EXPECT_EQ(AttributeAt(Screen(), 25, 2), 0x1E);
    EXPECT_EQ(AttributeAt(Screen(), 25, test.lastColumn), 0x1E);
    EXPECT_EQ(AttributeAt(Screen(), 25, test.lastColumn + 1), 0x0A);
    EXPECT_EQ(Row(25, 80, 80), "#") << "column 80 is not touched";
    EXPECT_EQ(Screen().attribute, 0x1E) << "the colours stay yellow on blue";
    EXPECT_EQ(console.screen.CursorColumn(), test.lastColumn + 1);
    // The prompt leaves the colours at 0x1E, so the caller's colours are set back before the next
    // case.
    console.screen.SetColors(10, 0);
  }
}

// E, e and Esc all give "E". Other typed keys come back as typed, Enter gives "\r", and F1 gives a
// single NUL.
TEST_F(PrntstatTest, TheKeyDecidesTheResult) {
  const std::pair<const char*, std::string> cases[] = {
      {"E", "E"}, {"e", "E"}, {"<Esc>", "E"}, {"x", "x"}, {"<Enter>", "\r"}, {"<F1>", std::string(1, '\0')},
  };
  // A printer that does not accept jobs reads as 0x80, so every call prompts and waits for a key.
  devices.printer = {Reach::kReachable, 3, false, {"none"}};
  for (const auto& [key, expected] : cases) {
    terminal.Type(key);
    Run();
    EXPECT_EQ(result, expected) << key;
  }
  // Six calls make six probes: a key ends the prompt without a second probe.
  EXPECT_EQ(devices.probes, 6) << "one probe per call, none after the key";
}

// Devices that note what the terminal showed when the printer was asked.
class WatchedDevices : public FakeChannelDevices {
 public:
  explicit WatchedDevices(ScriptedTerminal& terminal) : terminal_(terminal) {}
  std::string shownAtProbe;
  // Saves row 25 as the terminal last showed it at the moment of the probe.
  PrinterState ProbePrinter() override {
    shownAtProbe = RowText(terminal_.LastPresented(), 25, 1, kScreenColumns);
    return FakeChannelDevices::ProbePrinter();
  }

 private:
  ScriptedTerminal& terminal_;
};

// A speaker that notes what the terminal showed when the first sound began.
class WatchedSpeaker : public RecordingSpeaker {
 public:
  explicit WatchedSpeaker(ScriptedTerminal& terminal) : terminal_(terminal) {}
  std::string shownAtFirstSound;
  void BeginSound() override {
    // Only the first sound is saved, because the commands are still empty only before it.
    if (commands.empty()) shownAtFirstSound = RowText(terminal_.LastPresented(), 25, 1, kScreenColumns);
    RecordingSpeaker::BeginSound();
  }

 private:
  ScriptedTerminal& terminal_;
};

class WatchedPrntstatTest : public PrntstatTest {
 protected:
  // The watching speaker and devices go to the base fixture, so Run probes and sounds through
  // them.
  WatchedPrntstatTest() : PrntstatTest(speaker, watched) {}
  WatchedDevices watched{terminal};
  WatchedSpeaker speaker{terminal};
};

// "Press P" must still be in view at the probe, so the screen is shown before probing. The full
// prompt must be shown before the first sound, so the alarm never plays over an old frame.
TEST_F(WatchedPrntstatTest, TheTerminalIsUpToDateBeforeTheProbeAndBeforeTheAlarm) {
  watched.printer = {Reach::kReachable, 5, true, {"paused"}};
  console.screen.MoveCursor(25, 1);
  console.screen.WriteText("Press P");
  terminal.Type("x");

  Run();

  EXPECT_EQ(watched.shownAtProbe.substr(0, 7), "Press P") << "what the user answered stays in view";
  // The 71 columns are the blank column 1 plus the 70 characters of the OFFLINE prompt.
  EXPECT_EQ(speaker.shownAtFirstSound.substr(0, 71),
            "  Printer is OFFLINE or BUSY - please fix it and press a key! (E=exit) ");
  EXPECT_FALSE(speaker.commands.empty());
}

}  // namespace
}  // namespace tolv::testing
