// The program's entry: the only place that wires the real terminal and clock
// into the console services and runs the program on them.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/TOLV.hpp"
#include "app/command_line.hpp"
#include "platform/speaker_choice.hpp"
#include "platform/steady_sound_clock.hpp"
#include "platform/system_channel_devices.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/tty_terminal.hpp"
#include "version.hpp"

namespace {

// The usage lines are the manual page's SYNOPSIS; a test keeps the two alike.
constexpr const char* kSynopsis =
    "Usage: tolv [--mono] [/B]\n"
    "       tolv -h | --help\n"
    "       tolv --version\n";

constexpr const char* kHelp =
    "\n"
    "Computes the rate of return of an investment-fund account in a full-screen\n"
    "session on an 80 x 25 terminal. /B (in either case, anywhere on the command\n"
    "line) or --mono shows the screens in monochrome; so does a terminal without\n"
    "colours or a non-empty NO_COLOR.\n"
    "\n"
    "  --mono         show the screens in monochrome, as /B does\n"
    "  -h, --help     show this text and exit\n"
    "  --version      show the version and licence and exit\n"
    "\n"
    "The keys of each screen, the figures, printing and sound: man tolv\n";

constexpr const char* kVersion =
    "tolv " TOLV_VERSION
    "\n"
    "Copyright (c) 2026 The tolv authors\n"
    "Released under the MIT licence: free to use, copy, change and hand on, with\n"
    "this notice and the licence; there is no warranty of any kind.\n";

}  // namespace

int main(int argc, char** argv) {
  tolv::IgnoreWriteFailureSignals();
  const tolv::CommandLine command = tolv::ParseCommandLine({argv + 1, argv + argc});
  switch (command.action) {
    case tolv::CommandLine::Action::kHelp:
      std::fputs(kSynopsis, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    case tolv::CommandLine::Action::kVersion:
      std::fputs(kVersion, stdout);
      return 0;
    case tolv::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "tolv: unknown option '%s'\n", command.offending.c_str());
      std::fputs(kSynopsis, stderr);
      return 2;
    case tolv::CommandLine::Action::kRun:
      break;
  }
  int status = 255;
  try {
    tolv::TtyTerminal terminal;
    tolv::SystemClock clock;
    tolv::SystemChannelDevices devices;
    std::unique_ptr<tolv::Speaker> speaker = tolv::OpenSpeaker(terminal);
    tolv::SteadySoundClock soundClock;
    tolv::Tones tones(*speaker, soundClock);
    tolv::Console console(terminal, clock, tones, devices, command.SessionText());
    tolv::ProgramState state(console);
    status = tolv::RunProgram(state);
    // Only a terminal that hung up mid-session ends here with a channel still
    // open; the console releases it unfinished, so a cut report never
    // replaces the report file.
    tones.Stop();
    console.Present();
  } catch (const std::exception& error) {
    // The terminal is restored by now; say what went wrong on a clean line.
    std::fprintf(stderr, "tolv: %s\n", error.what());
    return 255;
  }
  return status;
}
