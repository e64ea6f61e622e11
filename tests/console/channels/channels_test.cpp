// Output channels through the console: the bytes and the column counter after
// each writing operation, the width and its line ends, the fit rule, moving to
// a column, the error codes of misuse, device failures, and the channels the
// two ends of the program close.
#include <functional>
#include <string>
#include <vector>

#include "support/console_fixture.hpp"
#include "support/fake_channel_devices.hpp"

namespace tolv::testing {
namespace {

// Every writing case uses channel 4 with the file OUT.TXT, and reads back what the fake devices
// hold for that file.
class ChannelsTest : public ConsoleTest {
 protected:
  // Opens channel 4 on a fresh file and sets its width.
  void OpenFile(int width) {
    // Opening comes before SetWidth because setting the width of a closed channel is error 52.
    channels.Open("OUT.TXT", 4);
    channels.SetWidth(4, width);
  }
  // Returns the whole file so far. The table test keeps only the part after the offset it takes
  // before the action.
  std::string Bytes() const { return devices.FileBytes("OUT.TXT"); }
  int Column() const { return channels.Column(4); }
};

// One writing case: the channel width, a lead-in text that sets the starting column, the action,
// and the bytes and column counter expected from the action alone.
struct WriteCase {
  const char* what;
  int width;
  std::string before;  // written first (WriteText); its bytes are not compared
  std::function<void(Channels&)> action;
  std::string bytes;  // what the action wrote
  int column;         // the counter afterwards
};

// Counters start at 1 and may end one past the width. Fit rule at width 10: "abcdefg" leaves the
// counter at 8, so columns 8 to 10 are free. "1234" needs 4, so a line end comes first and the
// counter ends at 5. "123" fits and ends at 11. TabTo 85 at width 80 is 85 mod 80 = 5, so 4 blanks
// are written from column 1. TabTo 160 gives 0, which counts as 1; from column 2 that is behind
// the counter, so only a line end is written.
TEST_F(ChannelsTest, WritingOperationsLayOutBytesAndCountColumns) {
  const std::string eighty(80, 'x');
  const std::vector<WriteCase> cases = {
      {"80 characters fill a width-80 line", 80, "", [&](Channels& c) { c.WriteText(4, eighty); }, eighty,
       81},
      {"the 81st character starts a new line", 80, eighty, [](Channels& c) { c.WriteText(4, "y"); }, "\r\ny",
       2},
      {"fit rule: a text longer than what is left starts a line", 10, "abcdefg",
       [](Channels& c) { c.WriteText(4, "1234"); }, "\r\n1234", 5},
      {"fit rule: a text that just fits stays", 10, "abcdefg", [](Channels& c) { c.WriteText(4, "123"); },
       "123", 11},
      {"a text longer than the width from column 1 wraps", 4, "",
       [](Channels& c) { c.WriteText(4, "abcdef"); }, "abcd\r\nef", 3},
      {"no fit rule and no wrap at width 255", 255, std::string(250, 'a'),
       [](Channels& c) { c.WriteText(4, std::string(10, 'b')); }, std::string(10, 'b'), 261},
      {"WriteUnfitted wraps but never moves first", 10, "abcdefg",
       [](Channels& c) { c.WriteUnfitted(4, "12345"); }, "123\r\n45", 3},
      {"WriteLine ends the line with 13, 10", 80, "ab", [](Channels& c) { c.WriteLine(4, "cd"); }, "cd\r\n",
       1},
      {"form feed and end-of-file mark do not count", 80, "ab",
       [](Channels& c) { c.WriteText(4, "\x0c\x1a"); }, "\x0c\x1a", 3},
      {"form feed past the width does not start a line", 2, "ab",
       [](Channels& c) { c.WriteUnfitted(4, "\x0c"); }, "\x0c", 3},
      {"the fit rule counts a form feed like any character", 2, "ab",
       [](Channels& c) { c.WriteText(4, "\x0c"); }, "\r\n\x0c", 1},
      {"a carriage return starts the count again", 80, "abc", [](Channels& c) { c.WriteText(4, "\rd"); },
       "\rd", 2},
      {"bytes pass unchanged", 255, "",
       [](Channels& c) { c.WriteText(4, std::string("\xc4\xb3\x80\xff\x00", 5)); },
       std::string("\xc4\xb3\x80\xff\x00", 5), 5},
      {"TabTo pads with blanks", 80, "ab", [](Channels& c) { c.TabTo(4, 6); }, "   ", 6},
      {"TabTo an earlier column ends the line first", 80, std::string(9, 'a'),
       [](Channels& c) { c.TabTo(4, 5); }, "\r\n    ", 5},
      {"TabTo the current column writes nothing", 80, "abcd", [](Channels& c) { c.TabTo(4, 5); }, "", 5},
      {"TabTo below 1 counts as 1", 80, "ab", [](Channels& c) { c.TabTo(4, -3); }, "\r\n", 1},
      {"TabTo past the width wraps modulo the width", 80, "", [](Channels& c) { c.TabTo(4, 85); }, "    ", 5},
      {"TabTo a multiple of the width counts as 1", 80, "a", [](Channels& c) { c.TabTo(4, 160); }, "\r\n", 1},
      {"TabTo at width 255 wraps modulo 255", 255, "", [](Channels& c) { c.TabTo(4, 260); }, "    ", 5},
      {"SkipColumns writes that many blanks", 80, "ab", [](Channels& c) { c.SkipColumns(4, 3); }, "   ", 6},
      {"SkipColumns of a negative count writes nothing", 80, "ab", [](Channels& c) { c.SkipColumns(4, -2); },
       "", 3},
  };
  for (const WriteCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Closing first gives every case a freshly emptied file at column 1. On the first pass channel
    // 4 is not yet open, which is harmless because closing a closed channel raises no error.
    channels.Close(4);
    OpenFile(test.width);
    channels.WriteText(4, test.before);
    // The lead-in text may itself wrap or move to a new line. Taking the size here keeps those
    // bytes out of the comparison while the column counter still starts from where the lead-in
    // left it.
    const std::size_t start = Bytes().size();
    test.action(channels);
    EXPECT_EQ(Bytes().substr(start), test.bytes);
    EXPECT_EQ(Column(), test.column);
  }
}

// Channel 7 is left open so that "opened twice" and the width checks have an open channel to act
// on. Channel 3 stays closed for the closed-channel cases.
TEST_F(ChannelsTest, MisuseRaisesItsErrorCode) {
  channels.Open("OPEN.TXT", 7);
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"52: channel 0", [&] { channels.Open("A", 0); }},
      {"52: channel 256", [&] { channels.Open("A", 256); }},
      {"52: empty name", [&] { channels.Open("", 3); }},
      {"55: opened twice", [&] { channels.Open("B", 7); }},
      {"5: width 0", [&] { channels.SetWidth(7, 0); }},
      {"5: width 256", [&] { channels.SetWidth(7, 256); }},
      {"52: width of a closed channel", [&] { channels.SetWidth(3, 80); }},
      {"52: writing on a closed channel", [&] { channels.WriteText(3, "x"); }},
      {"52: a line on a closed channel", [&] { channels.WriteLine(3); }},
      {"52: TabTo on a closed channel", [&] { channels.TabTo(3, 5); }},
      {"52: closing channel 300", [&] { channels.Close(300); }},
  };
  for (const auto& [what, action] : cases) {
    // Each description begins with its expected code. std::stoi reads the leading digits and stops
    // at the colon, so "55: opened twice" expects 55.
    const int expected = std::stoi(what);
    EXPECT_EQ(ErrorCodeOf(action), expected) << what;
  }
  // Closing a channel that is not open is silent. Widths 1 and 255 are accepted, while 0 and 256
  // above give error 5, so the valid widths are 1 to 255.
  EXPECT_EQ(ErrorCodeOf([&] { channels.Close(3); }), 0) << "closing a channel that is not open";
  EXPECT_EQ(ErrorCodeOf([&] { channels.SetWidth(7, 255); }), 0);
  EXPECT_EQ(ErrorCodeOf([&] { channels.SetWidth(7, 1); }), 0);
}

// Only the name with the colon, in either case, reaches the printer: "lpt1:" and "LPT1:" make the
// two printer jobs, and "LPT1" becomes an ordinary file.
TEST_F(ChannelsTest, OpeningTellsThePrinterFromAFile) {
  channels.Open("lpt1:", 1);
  channels.Open("LPT1:", 2);
  channels.Open("LPT1", 3);
  EXPECT_EQ(devices.printerJobs.size(), 2u);
  EXPECT_EQ(devices.files.count("LPT1"), 1u);
  // The printer starts with the usual printer width; a file with no limit.
  EXPECT_EQ(channels.Width(2), 80);
  EXPECT_EQ(channels.Width(3), 255);
}

// Reopening empties the file, so only "short" remains of the longer first report. Closing adds no
// bytes of its own, such as a final line end.
TEST_F(ChannelsTest, ReopeningAFileEmptiesItAndClosingAddsNothing) {
  channels.Open("R.PRN", 4);
  channels.WriteLine(4, "a longer first report");
  channels.Close(4);
  channels.Open("R.PRN", 4);
  channels.WriteText(4, "short");
  channels.Close(4);
  EXPECT_EQ(devices.FileBytes("R.PRN"), "short");
  EXPECT_TRUE(devices.files["R.PRN"]->closed);
}

// The device's open error comes through as the error code and leaves the channel closed. After the
// error is cleared, the same channel number opens without error 55, so the failed open was never
// recorded as open.
TEST_F(ChannelsTest, AFailingOpenLeavesTheChannelClosed) {
  devices.openError = 76;
  EXPECT_EQ(ErrorCodeOf([&] { channels.Open("NO/SUCH/DIR", 4); }), 76);
  EXPECT_FALSE(channels.IsOpen(4));
  devices.openError = 0;
  EXPECT_EQ(ErrorCodeOf([&] { channels.Open("X", 4); }), 0);
}

// The device takes 4 bytes and then fails with 61, so of "abcdef" and its line end only "abcd"
// stays in the file. The channel is then closed and its file released, so any later write is error
// 52.
TEST_F(ChannelsTest, AFailingWriteClosesTheChannelAndKeepsWhatWasWritten) {
  OpenFile(80);
  devices.writeLimit = 4;
  devices.writeError = 61;
  EXPECT_EQ(ErrorCodeOf([&] { channels.WriteLine(4, "abcdef"); }), 61);
  EXPECT_FALSE(channels.IsOpen(4));
  EXPECT_TRUE(devices.files["OUT.TXT"]->released);
  EXPECT_EQ(Bytes(), "abcd");
  EXPECT_EQ(ErrorCodeOf([&] { channels.WriteText(4, "x"); }), 52);
}

// CloseAll reports the close error but still closes all three channels, including 255, the highest
// valid number. A second CloseAll finds nothing open and reports 0.
TEST_F(ChannelsTest, AFailingCloseStillClosesAndCloseAllClosesEveryChannel) {
  channels.Open("A", 1);
  channels.Open("B", 2);
  channels.Open("LPT1:", 255);
  devices.closeError = 25;
  EXPECT_EQ(ErrorCodeOf([&] { channels.CloseAll(); }), 25);
  for (int channel : {1, 2, 255}) EXPECT_FALSE(channels.IsOpen(channel)) << channel;
  devices.closeError = 0;
  EXPECT_EQ(ErrorCodeOf([&] { channels.CloseAll(); }), 0) << "nothing left to close";
}

// EndProgram closes the open file and printer job before it leaves by throwing ProgramExit.
TEST_F(ChannelsTest, EndProgramClosesEveryChannel) {
  channels.Open("A", 1);
  channels.Open("LPT1:", 4);
  EXPECT_THROW(console.EndProgram(channels), ProgramExit);
  EXPECT_TRUE(devices.files["A"]->closed);
  EXPECT_TRUE(devices.printerJobs[0]->closed);
}

// A close that fails during EndProgram surfaces as that close's error code.
TEST_F(ChannelsTest, AChannelThatFailsToCloseAtTheEndIsAFatalError) {
  channels.Open("A", 1);
  devices.closeError = 61;
  EXPECT_EQ(ErrorCodeOf([&] { console.EndProgram(channels); }), 61);
}

// onClose records rows 21 and 23 at each close. With the cursor on row 20, the report's first line
// goes to row 21. The first record shows "Error 61" there while row 23 is still blank, so the
// channels close after the first line and before "Hit any" is written. Close error 72 leaves this
// order unchanged.
TEST_F(ChannelsTest, FatalErrorReportClosesChannelsAfterItsFirstLine) {
  channels.Open("A", 1);
  channels.Open("LPT1:", 4);
  devices.closeError = 72;  // ignored: the report is already under way
  std::vector<std::string> rowsAtClose;
  devices.onClose = [&] { rowsAtClose.push_back(Row(21, 1, 8) + "|" + Row(23, 1, 8)); };
  console.screen.SetTextWindow(1, 25);
  console.screen.MoveCursor(20, 1);
  // The key wait that ends the report is not under test: the empty key script
  // ends it.
  EXPECT_THROW(console.ReportFatalError(FatalError(61, "CHANNELS", 1), channels), ScriptExhausted);
  // Two open channels give exactly two close records.
  ASSERT_EQ(rowsAtClose.size(), 2u);
  EXPECT_EQ(rowsAtClose[0], "Error 61|        ");
  EXPECT_FALSE(channels.IsOpen(1));
  EXPECT_FALSE(channels.IsOpen(4));
  EXPECT_EQ(Row(23, 1, 8), "Hit any ");
}

}  // namespace
}  // namespace tolv::testing
