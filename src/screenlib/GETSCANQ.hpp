// GETSCANQ: the key reader of the output menu and its printer prompt. It waits
// for one key and gives it twice: as its scan code, which tells the function
// keys apart, and as its key text, which the menus compare with letters.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"

namespace tolv {

// The scan code and character a waiting key event shows to the key poll: the
// all-zero event becomes scan code 0x46; a character 0xE0 from the separate
// cursor block (a key with a scan code) becomes 0.
struct PolledKey {
  std::int16_t scanCode = 0;
  std::uint8_t character = 0;
};
PolledKey PollView(const KeyEvent& key);

// Hides the cursor (and leaves it hidden), waits for a key without spending
// processor time, and takes it: `scanCode` gets its scan code, `keyText` its
// text (one character, or NUL and the scan code for a key without one).
void GETSCANQ(Console& console, std::int16_t& scanCode, std::string& keyText);

}  // namespace tolv
