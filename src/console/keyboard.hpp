// The keyboard: key events read from the terminal, one held back when looked
// at, the shift state with the Insert lock, and the two refusal sounds (the
// field editor's beep, put off while typed keys wait, and the bell). Every
// wait for a key first presents the screen, through the Presenter it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/presenter.hpp"
#include "console/keys/key_event.hpp"
#include "console/screen/terminal.hpp"
#include "console/sound/tones.hpp"

namespace tolv {

class Keyboard {
 public:
  // All three outlive the keyboard.
  Keyboard(Terminal& terminal, Presenter& screen, Tones& tones);

  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // The waiting key event, left waiting; waits until a key is there.
  KeyEvent WaitForKey();
  // Removes the waiting key event, waiting for one if needed.
  KeyEvent TakeKey();
  // Drops every key typed so far, then waits for a new one and removes it.
  KeyEvent TakeFreshKey();
  // The waiting key as text (two characters, NUL and the scan code, for a key
  // without a character), removed; empty at once when no key is waiting.
  std::string ReadKeyText();
  // Waits for one key and returns its character as a one-character text.
  std::string WaitKeyText();
  // Modifiers of the last key read, plus kInsertLock while the lock is on.
  std::uint8_t ShiftState() const;

  // The field editor's refusal sound. It never keeps typed keys waiting: with
  // a key already waiting it is put off until the keys run out, and refusals
  // in a row while keys wait sound as one beep.
  void EditorBeep();
  // The console bell.
  void Beep();

 private:
  std::optional<KeyEvent> PeekKey();
  void DiscardTypeAhead();
  std::optional<KeyEvent> NextFromTerminal(bool wait);

  Terminal& terminal_;
  Presenter& screen_;
  Tones& tones_;

  std::optional<KeyEvent> waiting_;
  bool beepOwed_ = false;
  std::uint8_t lastModifiers_ = 0;
  bool insertLock_ = false;
};

}  // namespace tolv
