// The program-wide state: created once at start-up, alive for the whole run,
// handed to the main routines. It holds the console services the routines are
// given (the console, the output channels, the tones, the channel devices) and
// the session's figures and replies. Flags are -1 for true and 0 for false.
#pragma once

#include <cstdint>
#include <string>

#include "calc/account_figures.hpp"
#include "console/console.hpp"

namespace tolv {

// Where the report goes.
inline constexpr std::int16_t kTargetPrinter = 2;
inline constexpr std::int16_t kTargetFile = 3;

struct ProgramState {
  // All three outlive the state.
  ProgramState(Console& programConsole, Tones& programTones, ChannelDevices& channelDevices)
      : console(programConsole),
        tones(programTones),
        devices(channelDevices),
        channels(channelDevices, programConsole.screen) {}

  Console& console;
  Tones& tones;
  ChannelDevices& devices;  // the files and the printer behind the channels
  Channels channels;
  AccountFigures figures;         // the session record, carried from pass to pass
  std::int16_t colorMode = -1;    // decided once at start-up
  std::string replyText;          // the last reply or key text
  std::string defaultText;        // the current prompt's default
  std::int16_t scanCode = 0;      // key that ended the last field edit or key read
  std::int16_t outputTarget = 0;  // 0 none yet, kTargetPrinter or kTargetFile
  std::string formFeedText;       // one character, code 12
  // What the next pass's status row says until the first key (where the last
  // report went, why the pass began again); empty for nothing.
  std::string passMessage;
};

}  // namespace tolv
