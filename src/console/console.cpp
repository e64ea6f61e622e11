// The console's line reader: keys taken from the keyboard, echoed and erased
// through the screen writer.
#include "console/console.hpp"

namespace tolv {

namespace {

constexpr std::size_t kMaxLineLength = 255;

}  // namespace

Console::Console(Terminal& terminal, Clock& clock, Tones& tones, std::string commandLine)
    : screen(terminal),
      keys(terminal, screen, tones),
      clock_(clock),
      tones_(tones),
      commandLine_(std::move(commandLine)) {}

std::string Console::ReadLine() { return ReadLineOver(0); }

std::string Console::ReadLineOver(std::size_t suggestionLength, std::string_view typed) {
  std::string text(typed.substr(0, kMaxLineLength));
  screen.WriteUnfitted(text);
  bool suggestionShown = suggestionLength > 0 && text.empty();
  for (;;) {
    // The cursor is shown only while the line reader waits for a key.
    screen.ShowInputCursor();
    KeyEvent key = keys.TakeKey();
    std::uint8_t ch = key.ch;
    if (ch == 13) break;
    if (ch == 0) {
      keys.Beep();  // function, cursor and Alt keys have no character
    } else if (ch == 8) {
      if (!text.empty()) {
        text.pop_back();
        screen.EraseBehindCursor();
      }
    } else if (ch >= 32 && ch <= 127) {
      if (text.size() >= kMaxLineLength) {
        keys.Beep();
      } else {
        if (suggestionShown) {
          // The first character typed takes the suggestion's place: its cells
          // from the cursor on go blank, so only what is typed stays in view.
          screen.BlankFromCursor(suggestionLength);
          suggestionShown = false;
        }
        text += static_cast<char>(ch);
        screen.WriteUnfitted(std::string_view(text).substr(text.size() - 1));
      }
    }
    // Other control characters and codes 128 to 255 are ignored silently.
  }
  screen.WriteLine();
  return text;
}

}  // namespace tolv
