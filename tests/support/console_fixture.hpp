// A console over the scripted terminal and the settable clock, for tests that
// run the program's routines in-process. Its sounds go to a bell speaker on a
// hand-moved sound clock, so each beep, tone or alarm rings the terminal bell
// once and costs no time; its channels write to in-memory devices.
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
  // For a fixture that hears the sounds itself, or serves the channels itself:
  // `speaker` and `channelDevices` may be members of the derived fixture, as
  // they are only used once the test runs.
  explicit ConsoleTest(Speaker& speaker) : ConsoleTest(speaker, devices) {}
  explicit ConsoleTest(ChannelDevices& channelDevices) : console{terminal, clock, tones, channelDevices} {}
  ConsoleTest(Speaker& speaker, ChannelDevices& channelDevices)
      : tones{speaker, soundClock}, console{terminal, clock, tones, channelDevices} {}

  ScriptedTerminal terminal;
  FakeClock clock;
  FakeChannelDevices devices;
  BellSpeaker bellSpeaker{terminal};
  ManualSoundClock soundClock;
  Tones tones{bellSpeaker, soundClock};
  Console console{terminal, clock, tones, devices};

  const ScreenImage& Screen() const { return console.Image(); }
  std::string Row(int row, int first = 1, int last = kScreenColumns) const {
    return RowText(console.Image(), row, first, last);
  }
  // Fills rows with a marker character so moved rows show.
  void MarkRows(int first, int last) {
    for (int row = first; row <= last; ++row)
      console.PutCells(std::string(kScreenColumns, static_cast<char>('A' + row - 1)), 0, row, 1, 0x07);
  }
};

}  // namespace tolv::testing
