// A console over the scripted terminal and the settable clock, for tests that
// run the program's routines in-process. Its sounds go to a bell speaker on a
// hand-moved sound clock, so each beep, tone or alarm rings the terminal bell
// once and costs no time; its channel table writes to in-memory devices.
#pragma once

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/sound/bell_speaker.hpp"
#include "console/sound/tones.hpp"
#include "support/error_code.hpp"
#include "support/fake_channel_devices.hpp"
#include "support/fake_clock.hpp"
#include "support/recording_speaker.hpp"
#include "support/screen_text.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest() = default;
  // For a fixture that hears the sounds itself: `speaker` may be a member of
  // the derived fixture, as it is only used once the test runs. A fixture
  // that serves the channels itself builds its own table (or ProgramState)
  // after its devices.
  explicit ConsoleTest(Speaker& speaker) : tones{speaker, soundClock} {}

  ScriptedTerminal terminal;
  FakeClock clock;
  FakeChannelDevices devices;
  BellSpeaker bellSpeaker{terminal};
  ManualSoundClock soundClock;
  Tones tones{bellSpeaker, soundClock};
  Console console{terminal, clock, tones};
  // The channel table the program state would hold; a fixture that builds a
  // ProgramState uses the state's own.
  Channels channels{devices, console.screen};

  const ScreenImage& Screen() const { return console.screen.Image(); }
  std::string Row(int row, int first = 1, int last = kScreenColumns) const {
    return RowText(console.screen.Image(), row, first, last);
  }
  // Fills rows with a marker character so moved rows show.
  void MarkRows(int first, int last) {
    for (int row = first; row <= last; ++row)
      console.screen.PutCells(std::string(kScreenColumns, static_cast<char>('A' + row - 1)), 0, row, 1, 0x07);
  }
};

}  // namespace tolv::testing
