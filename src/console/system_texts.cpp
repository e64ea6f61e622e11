// The system texts (command line, date, time) and the two ways the program
// ends: the orderly end and the fatal error report.
#include <chrono>
#include <cstdio>

#include "base/ascii.hpp"
#include "console/console.hpp"

namespace tolv {

namespace {

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// The pause before the key wait of the fatal error report, so that keys the
// user was typing when the failure came do not dismiss it unread.
constexpr std::chrono::milliseconds kReportPause{300};

}  // namespace

std::string Console::CommandLineText() const {
  const std::size_t start = commandLine_.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : AsciiUpperCased(commandLine_.substr(start));
}

std::string Console::DateText() {
  LocalTime now = clock_.Now();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", now.month, now.day, now.year);
  return buffer;
}

std::string Console::TimeText() {
  LocalTime now = clock_.Now();
  int hour = now.hour, minute = now.minute, second = now.second;
  // Rounded to the nearest second; the carry never reaches the date.
  if (now.hundredths >= 50 && ++second == 60) {
    second = 0;
    if (++minute == 60) {
      minute = 0;
      if (++hour == 24) hour = 0;
    }
  }
  return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
}

void Console::EndProgram(Channels& channels) {
  // A channel that fails to close ends the program through the fatal error
  // report instead.
  channels.CloseAll();
  tones_.Stop();
  screen.Present();
  throw ProgramExit{0};
}

void Console::ReportFatalError(const FatalError& error, Channels& channels) {
  // Written straight to the console: the whole screen scrolls, plain colours.
  screen.TakeWholeScreen();
  char address[16];
  std::snprintf(address, sizeof address, "%04X", error.address());
  screen.WriteLine();
  screen.WriteUnfitted("Error " + TwoDigits(error.code()) + " occurred in module " + error.module() +
                       " at address " + address);
  screen.WriteLine();
  channels.CloseAllQuietly();
  screen.WriteLine();
  screen.WriteUnfitted("Hit any key to return to system");
  screen.Present();
  clock_.Sleep(kReportPause);
  keys.TakeFreshKey();
  tones_.Stop();
  throw ProgramExit{255};
}

}  // namespace tolv
