// The keyboard. Waiting always means a blocking read from the terminal, after
// the screen has been brought up to date.
#include "console/keyboard.hpp"

namespace tolv {

Keyboard::Keyboard(Terminal& terminal, Presenter& screen, Tones& tones)
    : terminal_(terminal), screen_(screen), tones_(tones) {}

KeyEvent Keyboard::WaitForKey() {
  if (!waiting_) waiting_ = NextFromTerminal(false);
  if (!waiting_ && beepOwed_) {
    // The typed-ahead keys are used up: the beep they earned sounds now, with
    // what they typed on the screen.
    screen_.Present();
    EditorBeep();
    waiting_ = NextFromTerminal(false);
  }
  if (!waiting_) {
    screen_.Present();
    waiting_ = NextFromTerminal(true);
  }
  return *waiting_;
}

KeyEvent Keyboard::TakeKey() {
  KeyEvent key = WaitForKey();
  waiting_.reset();
  return key;
}

KeyEvent Keyboard::TakeFreshKey() {
  DiscardTypeAhead();
  return TakeKey();
}

std::string Keyboard::ReadKeyText() {
  std::optional<KeyEvent> key = PeekKey();
  if (!key) return {};
  TakeKey();
  if (key->ch != 0) return std::string(1, static_cast<char>(key->ch));
  return std::string{'\0', static_cast<char>(key->scan)};
}

std::string Keyboard::WaitKeyText() {
  KeyEvent key = TakeKey();
  return std::string(1, static_cast<char>(key.ch));
}

std::uint8_t Keyboard::ShiftState() const {
  return static_cast<std::uint8_t>(lastModifiers_ | (insertLock_ ? kInsertLock : 0));
}

void Keyboard::EditorBeep() {
  // Keys already typed must not wait behind the beep's tenth of a second, so
  // while one is waiting the beep is owed instead: however many are refused in
  // a row, one beep sounds once they are used up.
  if (PeekKey()) {
    beepOwed_ = true;
    return;
  }
  beepOwed_ = false;
  // The beep holds the program: the screen it answers is shown first.
  screen_.Present();
  tones_.EditorBeep();
}

void Keyboard::Beep() { terminal_.Ring(); }

// ---- private ----------------------------------------------------------

std::optional<KeyEvent> Keyboard::PeekKey() {
  if (!waiting_) waiting_ = NextFromTerminal(false);
  return waiting_;
}

void Keyboard::DiscardTypeAhead() {
  waiting_.reset();
  while (NextFromTerminal(false)) {
  }
}

std::optional<KeyEvent> Keyboard::NextFromTerminal(bool wait) {
  std::optional<KeyEvent> key = terminal_.ReadKey(wait);
  if (key) {
    // The keyboard keeps the shift state of the key last read and toggles
    // its Insert lock on every Ins key, whoever reads the key.
    lastModifiers_ = key->modifiers;
    if (key->scan == scan::kIns && key->ch == 0) insertLock_ = !insertLock_;
  }
  return key;
}

}  // namespace tolv
