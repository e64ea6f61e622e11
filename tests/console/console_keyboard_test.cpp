// Keyboard input: the line reader with its echo, Backspace, refused keys and
// limit; the key texts; the shift state with the Insert lock.
#include <string>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

using KeyboardTest = ConsoleTest;

// Colours 15 on 0 give attribute 0x0F on the echoed digits. After Enter the cursor is at row 9,
// column 1, and is hidden again once the line is read.
TEST_F(KeyboardTest, ReadLineEchoesAtTheCursorAndAdvancesAfterEnter) {
  console.screen.SetColors(15, 0);
  console.screen.MoveCursor(8, 62);
  terminal.Type("4500<Enter>");
  EXPECT_EQ(console.ReadLine(), "4500");
  EXPECT_EQ(Row(8, 62, 65), "4500");
  EXPECT_EQ(AttributeAt(Screen(), 8, 62), 0x0F);
  EXPECT_EQ(console.screen.CursorRow(), 9);
  EXPECT_EQ(console.screen.CursorColumn(), 1);
  EXPECT_EQ(LookOfCursorShape(Screen().cursorShape), CursorLook::kHidden);
}

TEST_F(KeyboardTest, TheCursorShowsOnlyWhileTheLineIsRead) {
  console.screen.MoveCursor(8, 10);
  // TypeWhenWaiting holds the keys back until the reader waits, so exactly one screen is
  // presented, and it is taken during that wait.
  terminal.TypeWhenWaiting("a<Enter>");
  console.ReadLine();
  // The screen presented is the one of the wait for the first key.
  ASSERT_EQ(terminal.Presents(), 1);
  EXPECT_NE(LookOfCursorShape(terminal.LastPresented().cursorShape), CursorLook::kHidden);
  EXPECT_EQ(terminal.LastPresented().cursorColumn, 10);
  EXPECT_EQ(LookOfCursorShape(Screen().cursorShape), CursorLook::kHidden);
}

// The reader overwrites only the columns it types. "5" over "4000" returns "5" but leaves "5000"
// on the screen.
TEST_F(KeyboardTest, TypingOverALongerTextLeavesItsRestVisible) {
  console.screen.MoveCursor(8, 62);
  console.screen.WriteText("4000");
  console.screen.MoveCursor(8, 62);
  terminal.Type("5<Enter>");
  EXPECT_EQ(console.ReadLine(), "5");
  EXPECT_EQ(Row(8, 62, 65), "5000");
}

// Over a suggestion, the first character typed blanks the rest of it; keys
// without a character and an empty reply leave it as it is.
TEST_F(KeyboardTest, ReadLineOverASuggestionShowsOnlyWhatIsTyped) {
  // ReadLineOver(4) treats the 4 columns 62 to 65 as the suggestion. The '*' in column 66 shows
  // where blanking stops. Typing "12345" overwrites the star itself, because the fifth character
  // lands in column 66.
  const struct {
    const char* keys;
    std::string text;
    std::string shown;  // columns 62 to 66; the suggestion is 62 to 65
  } cases[] = {
      {"5<Enter>", "5", "5   *"},
      {"<Enter>", "", "4000*"},
      {"12345<Enter>", "12345", "12345"},
      {"<F1><Bs><Left>7<Enter>", "7", "7   *"},
  };
  for (const auto& c : cases) {
    console.screen.MoveCursor(8, 62);
    console.screen.WriteText("4000*");
    console.screen.MoveCursor(8, 62);
    terminal.Type(c.keys);
    EXPECT_EQ(console.ReadLineOver(4), c.text) << c.keys;
    EXPECT_EQ(Row(8, 62, 66), c.shown) << c.keys;
  }
  // A suggestion that runs to the row's end is blanked up to column 80 only.
  console.screen.MoveCursor(10, 1);
  // Row 10 holds a marker: a 5-column suggestion from column 78 would reach column 82, but only
  // columns 78 to 80 are blanked and the X on the next row survives.
  console.screen.WriteText("X");
  console.screen.MoveCursor(9, 78);
  console.screen.WriteText("123");
  console.screen.MoveCursor(9, 78);
  terminal.Type("4<Enter>");
  EXPECT_EQ(console.ReadLineOver(5), "4");
  EXPECT_EQ(Row(9, 78, 80), "4  ");
  EXPECT_EQ(Row(10, 1, 1), "X");
}

// One key script for ReadLine, the text it must return, and the bells it must cause.
struct LineCase {
  const char* name;
  const char* keys;
  std::string text;
  int bells;
};

class ReadLineKeysTest : public ConsoleTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReadLineKeysTest, TakesBeepsOrIgnores) {
  const LineCase& c = GetParam();
  console.screen.MoveCursor(5, 1);
  terminal.Type(c.keys);
  EXPECT_EQ(console.ReadLine(), c.text);
  EXPECT_EQ(terminal.Bells(), c.bells);
  // ScriptDone checks that every scripted key was consumed, so reading ended exactly at the Enter
  // that closes each script.
  EXPECT_TRUE(terminal.ScriptDone());
}

// Esc, Tab and Ctrl letters are dropped silently. Function keys, cursor keys and Alt letters are
// dropped with a bell, so "<F10><Up>…<Left>" gives 3 bells. Blanks, including leading and trailing
// ones, are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineKeysTest,
    ::testing::Values(LineCase{"plain", "12.50<Enter>", "12.50", 0},
                      LineCase{"esc_and_tab_are_ignored", "1<Esc>2<Tab>3<Enter>", "123", 0},
                      LineCase{"ctrl_letters_are_ignored", "1<Ctrl+C>2<Ctrl+A><Enter>", "12", 0},
                      LineCase{"function_and_cursor_keys_beep", "1<F10><Up>2<Left><Enter>", "12", 3},
                      LineCase{"alt_letters_beep", "<Alt+X>7<Enter>", "7", 1},
                      LineCase{"backspace_removes", "123<Bs><Bs>4<Enter>", "14", 0},
                      LineCase{"backspace_on_empty_does_nothing", "<Bs><Bs>9<Enter>", "9", 0},
                      LineCase{"blanks_are_kept", " 1 000 <Enter>", " 1 000 ", 0},
                      LineCase{"empty_line", "<Enter>", "", 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KeyboardTest, CharactersAbove127AreIgnoredSilently) {
  console.screen.MoveCursor(5, 1);
  terminal.Queue(KeyEvent{0, 0x82, 0});  // é
  terminal.Type("x<Enter>");
  EXPECT_EQ(console.ReadLine(), "x");
  EXPECT_EQ(terminal.Bells(), 0);
}

// The window is set to rows 1 to 25 so the whole echo stays on screen. The line holds at most 255
// characters: the 256th rings once and is not taken, and Enter still ends the line.
TEST_F(KeyboardTest, TheTwoHundredFiftySixthCharacterBeepsAndIsNotTaken) {
  console.screen.MoveCursor(1, 1);
  console.screen.SetTextWindow(1, 25);
  terminal.Type(std::string(256, '7') + "<Enter>");
  std::string line = console.ReadLine();
  EXPECT_EQ(line, std::string(255, '7'));
  EXPECT_EQ(terminal.Bells(), 1);
}

// From column 79, "ab" fills columns 79 and 80, and "cd" goes to row 11. Three Backspaces cross
// back over the row start to column 80, blanking row 11, columns 1 and 2. The X then lands in
// column 80.
TEST_F(KeyboardTest, BackspaceCrossesTheRowStart) {
  console.screen.MoveCursor(10, 79);
  terminal.Type("abcd<Bs><Bs><Bs>");
  terminal.Type("X<Enter>");
  EXPECT_EQ(console.ReadLine(), "aX");
  EXPECT_EQ(Row(10, 79, 80), "aX");
  EXPECT_EQ(Row(11, 1, 2), "  ");
}

// After "ab" from column 79 the cursor is pending past column 80. Backspace erases the b in column
// 80 instead of any cell on row 11.
TEST_F(KeyboardTest, BackspaceFromAPendingCursorErasesColumnEighty) {
  console.screen.MoveCursor(10, 79);
  terminal.Type("ab<Bs>c<Enter>");
  EXPECT_EQ(console.ReadLine(), "ac");
  EXPECT_EQ(Row(10, 79, 80), "ac");
}

// F1 reads as two characters, a NUL and 59, and the all-zero event as two NULs. WaitKeyText gives
// F1 as a single NUL, and the next call returns "q", so F1's second character is not left waiting.
TEST_F(KeyboardTest, KeyTexts) {
  EXPECT_EQ(console.keys.ReadKeyText(), "");  // nothing waiting: at once
  terminal.Type("<F1>x<Enter>");
  EXPECT_EQ(console.keys.ReadKeyText(), std::string({'\0', static_cast<char>(59)}));
  EXPECT_EQ(console.keys.ReadKeyText(), "x");
  EXPECT_EQ(console.keys.ReadKeyText(), "\r");
  terminal.Queue(KeyEvent{0, 0, 0});  // the all-zero event
  EXPECT_EQ(console.keys.ReadKeyText(), std::string(2, '\0'));
  terminal.Type("<F1>q");
  EXPECT_EQ(console.keys.WaitKeyText(), std::string(1, '\0'));
  EXPECT_EQ(console.keys.WaitKeyText(), "q");
}

// WaitForKey returns the waiting key and leaves it queued; only TakeKey removes it.
TEST_F(KeyboardTest, WaitLeavesTheKeyAndTakeRemovesIt) {
  EXPECT_EQ(console.keys.ReadKeyText(), "") << "nothing waiting";
  terminal.Type("<Home>");
  EXPECT_EQ(console.keys.WaitForKey().scan, scan::kHome);
  EXPECT_EQ(console.keys.WaitForKey().scan, scan::kHome) << "the key is still waiting";
  EXPECT_EQ(console.keys.TakeKey().scan, scan::kHome);
  EXPECT_EQ(console.keys.ReadKeyText(), "") << "nothing waiting once taken";
}

// Traced: Ins turns the lock on; Ctrl+C adds kModCtrl while it is the last key; the second Ins
// turns the lock off and the third turns it on again; "a" carries no modifier, so only the lock
// remains.
TEST_F(KeyboardTest, ShiftStateFollowsTheLastKeyAndEveryInsToggles) {
  EXPECT_EQ(console.keys.ShiftState(), 0);
  terminal.Type("<Ins><Ctrl+C><Ins><Ins>a");
  console.keys.TakeKey();
  EXPECT_EQ(console.keys.ShiftState(), kInsertLock);
  console.keys.TakeKey();
  EXPECT_EQ(console.keys.ShiftState(), kInsertLock | kModCtrl);
  console.keys.TakeKey();
  console.keys.TakeKey();
  console.keys.TakeKey();
  EXPECT_EQ(console.keys.ShiftState(), kInsertLock);
}

}  // namespace
}  // namespace tolv::testing
