// Keyboard input of the console: the line reader, the key texts, and the raw
// key-event primitives (peek, take, shift state with the Insert lock) that the
// field editor and the key reader use. Waiting always means a blocking read
// from the terminal, after the screen has been brought up to date.
#include <algorithm>
#include <string>

#include "console/console.hpp"

namespace tolv {

namespace {

constexpr std::size_t kMaxLineLength = 255;

}  // namespace

std::string Console::ReadLine() { return ReadLineOver(0); }

std::string Console::ReadLineOver(std::size_t suggestionLength, std::string_view typed) {
  std::string text(typed.substr(0, kMaxLineLength));
  for (char ch : text) PutChar(static_cast<std::uint8_t>(ch));
  bool suggestionShown = suggestionLength > 0 && text.empty();
  for (;;) {
    // The cursor is shown only while the line reader waits for a key.
    SyncVisibleCursor();
    image_.cursorShape = kLineCursorShape;
    KeyEvent key = TakeKey();
    std::uint8_t ch = key.ch;
    if (ch == 13) break;
    if (ch == 0) {
      Beep();  // function, cursor and Alt keys have no character
    } else if (ch == 8) {
      if (!text.empty()) {
        text.pop_back();
        EraseBehindCursor();
      }
    } else if (ch >= 32 && ch <= 127) {
      if (text.size() >= kMaxLineLength) {
        Beep();
      } else {
        if (suggestionShown) {
          // The first character typed takes the suggestion's place: its cells
          // from the cursor on go blank, so only what is typed stays in view.
          BlankFromCursor(suggestionLength);
          suggestionShown = false;
        }
        text += static_cast<char>(ch);
        PutChar(ch);
      }
    }
    // Other control characters and codes 128 to 255 are ignored silently.
  }
  LineAdvance();
  SyncVisibleCursor();
  return text;
}

std::string Console::ReadKeyText() {
  std::optional<KeyEvent> key = PeekKey();
  if (!key) return {};
  TakeKey();
  if (key->ch != 0) return std::string(1, static_cast<char>(key->ch));
  return std::string{'\0', static_cast<char>(key->scan)};
}

std::string Console::WaitKeyText() {
  KeyEvent key = TakeKey();
  return std::string(1, static_cast<char>(key.ch));
}

std::optional<KeyEvent> Console::PeekKey() {
  if (!waiting_) waiting_ = NextFromTerminal(false);
  return waiting_;
}

KeyEvent Console::WaitForKey() {
  if (!waiting_) waiting_ = NextFromTerminal(false);
  if (!waiting_ && beepOwed_) {
    // The typed-ahead keys are used up: the beep they earned sounds now, with
    // what they typed on the screen.
    Present();
    EditorBeep();
    waiting_ = NextFromTerminal(false);
  }
  if (!waiting_) {
    Present();
    waiting_ = NextFromTerminal(true);
  }
  return *waiting_;
}

KeyEvent Console::TakeKey() {
  KeyEvent key = WaitForKey();
  waiting_.reset();
  return key;
}

std::uint8_t Console::ShiftState() const {
  return static_cast<std::uint8_t>(lastModifiers_ | (insertLock_ ? kInsertLock : 0));
}

void Console::DiscardTypeAhead() {
  waiting_.reset();
  while (NextFromTerminal(false)) {
  }
}

// ---- private ----------------------------------------------------------

std::optional<KeyEvent> Console::NextFromTerminal(bool wait) {
  std::optional<KeyEvent> key = terminal_.ReadKey(wait);
  if (key) {
    // The keyboard keeps the shift state of the key last read and toggles
    // its Insert lock on every Ins key, whoever reads the key.
    lastModifiers_ = key->modifiers;
    if (key->scan == scan::kIns && key->ch == 0) insertLock_ = !insertLock_;
  }
  return key;
}

void Console::BlankFromCursor(std::size_t count) {
  if (CursorPending()) return;
  const int last =
      std::min(kScreenColumns, column_ + static_cast<int>(std::min<std::size_t>(count, kScreenColumns)) - 1);
  for (int column = column_; column <= last; ++column) image_.At(row_, column) = Cell{' ', attribute_};
}

void Console::EraseBehindCursor() {
  if (CursorPending()) {
    column_ = kScreenColumns;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kScreenColumns;
  }
  image_.At(row_, column_) = Cell{' ', attribute_};
}

}  // namespace tolv
