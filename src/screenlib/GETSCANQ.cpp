// GETSCANQ: the wait is the keyboard's blocking key wait; the
// loop only repeats for an event that shows neither scan code nor character,
// which the two folding rules make impossible, so a typed 0xE0 (with scan
// code 0) is taken as it is and never waited on again.
#include "screenlib/GETSCANQ.hpp"

namespace tolv {

namespace {

constexpr std::int16_t kBreakScanCode = 0x46;
constexpr std::uint8_t kCursorBlockCharacter = 0xE0;

}  // namespace

PolledKey PollView(const KeyEvent& key) {
  PolledKey polled{key.scan, key.ch};
  if (key.scan == 0 && key.ch == 0) polled.scanCode = kBreakScanCode;
  if (key.ch == kCursorBlockCharacter && key.scan != 0) polled.character = 0;
  return polled;
}

void GETSCANQ(Console& console, std::int16_t& scanCode, std::string& keyText) {
  console.screen.HideCursor();
  PolledKey polled;
  do {
    scanCode = 0;
    polled = PollView(console.keys.WaitForKey());
  } while (polled.scanCode == 0 && polled.character == 0);
  keyText = console.keys.ReadKeyText();
  scanCode = polled.scanCode;
}

}  // namespace tolv
