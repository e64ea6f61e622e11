// The console's sounds: the field editor's refusal beep, background tones and
// the bell. The beep and the tones go to the tone service after the screen is
// brought up to date, since the program may wait while they play.
#include "console/console.hpp"

namespace tolv {

void Console::EditorBeep() {
  // Keys already typed must not wait behind the beep's tenth of a second, so
  // while one is waiting the beep is owed instead: however many are refused in
  // a row, one beep sounds once they are used up.
  if (PeekKey()) {
    beepOwed_ = true;
    return;
  }
  beepOwed_ = false;
  // The beep holds the program: the screen it answers is shown first.
  Present();
  tones_.EditorBeep();
}

void Console::PlayTone(int frequency, double ticks) {
  // A tone may keep the program until the one before it has ended.
  Present();
  tones_.PlayTone(frequency, ticks);
}

void Console::Beep() { terminal_.Bell(); }

}  // namespace tolv
