// The key reader: scan code and key text for ordinary and extended keys, the
// all-zero event, the cursor-block character, and how it waits.
#include "screenlib/GETSCANQ.hpp"

#include <gtest/gtest.h>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

using GetscanqTest = ConsoleTest;

TEST_F(GetscanqTest, GivesTheScanCodeAndTheKeyText) {
  struct Case {
    const char* what;
    KeyEvent key;
    std::int16_t scanCode;
    std::string text;
  };
  // Each case is {scan code, character, modifiers}. A key with no character yields two bytes, a
  // zero then its scan code, so F10 gives "\0\x44". The all-zero event reports scan code 0x46.
  const Case cases[] = {
      {"F10", {0x44, 0, 0}, 0x44, std::string("\0\x44", 2)},
      {"c", {0x2E, 'c', 0}, 0x2E, "c"},
      {"Shift+C", {0x2E, 'C', kModLeftShift}, 0x2E, "C"},
      {"Esc", {0x01, 27, 0}, 0x01, "\x1b"},
      {"Enter", {0x1C, 13, 0}, 0x1C, "\r"},
      {"keypad Enter", {0xE0, 13, 0}, 0xE0, "\r"},
      {"Shift+F10", {0x5D, 0, kModLeftShift}, 0x5D, std::string("\0\x5D", 2)},
      {"the all-zero event", {0, 0, 0}, 0x46, std::string(2, '\0')},
      {"a typed alpha (character 0xE0, no scan code)", {0, 0xE0, 0}, 0, "\xe0"},
  };
  for (const Case& test : cases) {
    terminal.Queue(test.key);
    // Start both outputs at values no case expects, so a reader that leaves either one unwritten
    // fails.
    std::int16_t scanCode = -1;
    std::string text = "stale";
    GETSCANQ(console, scanCode, text);
    EXPECT_EQ(scanCode, test.scanCode) << test.what;
    EXPECT_EQ(text, test.text) << test.what;
    // ScriptDone confirms that the single queued key was consumed.
    EXPECT_TRUE(terminal.ScriptDone()) << test.what << ": the key is taken";
  }
}

// Character 0xE0 is folded to 0 only alongside a nonzero scan code. With scan code 0 it stays 0xE0
// as a typed character.
TEST(PollView, FoldsTheCursorBlockCharacterOnlyForKeysWithAScanCode) {
  EXPECT_EQ(PollView({0x48, 0xE0, 0}).character, 0);
  EXPECT_EQ(PollView({0x48, 0xE0, 0}).scanCode, 0x48);
  EXPECT_EQ(PollView({0x00, 0xE0, 0}).character, 0xE0);
  EXPECT_EQ(PollView({0x00, 0x00, 0}).scanCode, 0x46);
  EXPECT_EQ(PollView({0x1E, 'a', 0}).character, 'a');
}

TEST_F(GetscanqTest, AKeyStruckBeforeIsTakenWithoutWaiting) {
  terminal.Type("p");
  std::int16_t scanCode = 0;
  std::string text;
  GETSCANQ(console, scanCode, text);
  EXPECT_EQ(text, "p");
  // A wait brings the screen up to date first, so zero presents shows the key was read without
  // blocking.
  EXPECT_EQ(terminal.Presents(), 0) << "a wait would have brought the screen up to date";
}

TEST_F(GetscanqTest, WaitsOnTheTerminalAndLeavesTheCursorHidden) {
  // A visible line cursor beforehand lets the later checks show that the reader hid it.
  console.screen.SetCursorShape(kLineCursorShape);
  std::int16_t scanCode = 0;
  std::string text;
  // With nothing typed the reader must block on the terminal (which here ends
  // the script) rather than poll.
  EXPECT_THROW(GETSCANQ(console, scanCode, text), ScriptExhausted);
  // Exactly one present happened before blocking, and it showed the hidden cursor.
  EXPECT_EQ(terminal.Presents(), 1);
  EXPECT_EQ(terminal.LastPresented().cursorShape, kHiddenCursorShape);
  terminal.Type("<Up>");
  GETSCANQ(console, scanCode, text);
  EXPECT_EQ(scanCode, scan::kUp);
  // The cursor stays hidden after the key is read.
  EXPECT_EQ(console.screen.Image().cursorShape, kHiddenCursorShape);
}

}  // namespace
}  // namespace tolv::testing
