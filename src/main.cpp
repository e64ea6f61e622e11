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
#include "platform/speaker_choice.hpp"
#include "platform/steady_sound_clock.hpp"
#include "platform/system_channel_devices.hpp"
#include "platform/system_clock.hpp"
#include "platform/terminal_signals.hpp"
#include "platform/tty_terminal.hpp"
#include "version.hpp"

namespace {

// The usage lines are the manual page's SYNOPSIS; a test keeps the two alike.
constexpr const char* kUsage =
    "Usage: tolv [/B]\n"
    "       tolv --batch [--format=text|raw|json]\n"
    "       tolv --help\n"
    "       tolv --version\n"
    "\n"
    "Computes the rate of return of an investment-fund account in a full-screen\n"
    "session on an 80 x 25 terminal. /B (in either case, anywhere on the command\n"
    "line) shows the screens in monochrome; so does a terminal without colours or\n"
    "a non-empty NO_COLOR.\n"
    "\n"
    "  --batch    read the replies from standard input, one a line (the title,\n"
    "             then the six figures; an empty line takes the default, E ends),\n"
    "             and write each pass's report to standard output, with\n"
    "             --format=text (the default), raw (the report file's bytes) or\n"
    "             json (one line of figures per pass)\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The keys of each screen, the figures, printing and sound: man tolv\n";

std::string JoinArguments(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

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
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return FinishOutput();
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("tolv %s\n", TOLV_VERSION);
    return FinishOutput();
  }
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (tolv::IsBatchCommand(arguments)) {
    tolv::SystemClock clock;
    return tolv::RunBatchCommand(arguments, clock, std::cin, std::cout, std::cerr);
  }
  int status = 255;
  try {
    tolv::TtyTerminal terminal;
    tolv::SystemClock clock;
    tolv::SystemChannelDevices devices;
    std::unique_ptr<tolv::Speaker> speaker = tolv::OpenSpeaker(terminal);
    tolv::SteadySoundClock soundClock;
    tolv::Tones tones(*speaker, soundClock);
    tolv::Console console(terminal, clock, tones, JoinArguments(argc, argv));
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
