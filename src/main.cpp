// The program's entry: the only place that wires the real terminal and clock
// into the console services and runs the program on them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/TOLV.hpp"
#include "app/batch.hpp"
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
    "       tolv --batch [--format=text|raw|json]\n"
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
    "  --batch        read the replies from standard input, one a line (the\n"
    "                 title, then the six figures; an empty line takes the\n"
    "                 default, E ends), and write each pass's report to\n"
    "                 standard output, with --format=text (the default), raw\n"
    "                 (the report file's bytes) or json (one line of figures\n"
    "                 per pass)\n"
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

// Flushes standard output: a write that failed there (a full disk, a closed
// output) is said on standard error, and the exit status is 1.
int FinishOutput() {
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
  const int error = errno;
  std::fprintf(stderr, "tolv: cannot write to standard output: %s\n", std::strerror(error));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  tolv::IgnoreWriteFailureSignals();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const tolv::CommandLine command = tolv::ParseCommandLine(arguments);
  switch (command.action) {
    case tolv::CommandLine::Action::kHelp:
      std::fputs(kSynopsis, stdout);
      std::fputs(kHelp, stdout);
      return FinishOutput();
    case tolv::CommandLine::Action::kVersion:
      std::fputs(kVersion, stdout);
      return FinishOutput();
    case tolv::CommandLine::Action::kUsageError:
      std::fprintf(stderr, "tolv: %s\n", command.complaint.c_str());
      std::fputs(kSynopsis, stderr);
      return 2;
    case tolv::CommandLine::Action::kBatch: {
      tolv::SystemClock clock;
      return tolv::RunBatchCommand(arguments, clock, std::cin, std::cout, std::cerr);
    }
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
    tolv::Console console(terminal, clock, tones, command.SessionText());
    // Only a terminal that hung up mid-session returns here with a channel
    // still open; the state's channel table releases it unfinished when the
    // state goes out of scope, so a cut report never replaces the report file.
    tolv::ProgramState state(console, tones, devices);
    status = tolv::RunProgram(state);
    tones.Stop();
    console.screen.Present();
    // The terminal is given back before the sound device, which may hold up
    // its thread, is waited on, and that wait is bounded.
    terminal.Shutdown();
    tolv::FinishSound(speaker);
  } catch (const std::exception& error) {
    // The terminal is restored by now; say what went wrong on a clean line.
    std::fprintf(stderr, "tolv: %s\n", error.what());
    return 255;
  }
  return status;
}
