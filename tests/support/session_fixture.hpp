// A whole program over the scripted terminal and the settable clock: the
// command line and the terminal's colours are chosen per test, the session
// runs in-process, and the screen is read as the user last saw it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/TOLV.hpp"
#include "console/console.hpp"
#include "console/sound/bell_speaker.hpp"
#include "console/sound/tones.hpp"
#include "session/program_state.hpp"
#include "support/fake_channel_devices.hpp"
#include "support/fake_clock.hpp"
#include "support/recording_speaker.hpp"
#include "support/screen_text.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {

// The scripted terminal, plus a user who answers the fatal error report: once
// the report's last line is on the screen and the script has run out, the
// wait for a key gets one (keys typed before the report are discarded by it).
class ReportAnsweringTerminal : public ScriptedTerminal {
 public:
  std::optional<KeyEvent> ReadKey(bool wait) override {
    if (wait && ScriptDone() && !answered_ && ShowsReportEnd()) {
      answered_ = true;
      return KeyEvent{scan::kEnter, 13, 0};
    }
    return ScriptedTerminal::ReadKey(wait);
  }

 private:
  bool ShowsReportEnd() const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (RowText(LastPresented(), row).starts_with("Hit any key to return to system")) return true;
    return false;
  }
  bool answered_ = false;
};

class ProgramRun {
 public:
  explicit ProgramRun(std::string commandLine = {}, bool colours = true)
      : console(terminal, clock, tones, std::move(commandLine)), state(console, tones, devices) {
    terminal.SetColors(colours);
  }

  // Runs the program until it ends (its exit status) or the script runs out
  // while it waits for a key (nullopt).
  std::optional<int> Run() {
    try {
      return RunProgram(state);
    } catch (const ScriptExhausted&) {
      return std::nullopt;
    }
  }

  // The screen the terminal showed last: at the key wait the script ran out
  // on, or at the end of the program.
  const ScreenImage& Shown() const { return terminal.LastPresented(); }
  std::string ShownRow(int row, int first = 1, int last = kScreenColumns) const {
    return RowText(Shown(), row, first, last);
  }

  ReportAnsweringTerminal terminal;
  FakeClock clock;
  // Each sound rings the terminal bell once and costs no time; the channels
  // write to memory.
  FakeChannelDevices devices;
  BellSpeaker speaker{terminal};
  ManualSoundClock soundClock;
  Tones tones{speaker, soundClock};
  Console console;
  ProgramState state;
};

// The key script of one pass that accepts the title and every default.
inline std::string AcceptAllDefaults() {
  std::string keys;
  for (int i = 0; i < 7; ++i) keys += "<Enter>";
  return keys;
}

}  // namespace tolv::testing
