// The system clock: clock_gettime for the instant, localtime_r for the
// calendar in the user's time zone, sleep_for (which resumes after signals)
// for pauses. SOURCE_DATE_EPOCH, the reproducible-builds convention, fixes
// the instant, read in UTC, so that the same replies give the same report.
#include "platform/system_clock.hpp"

#include <time.h>

#include <cstdlib>
#include <limits>
#include <thread>

namespace tolv {

std::optional<std::time_t> SourceDateEpoch(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::time_t seconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    if (seconds > (std::numeric_limits<std::time_t>::max() - (*c - '0')) / 10) return std::nullopt;
    seconds = seconds * 10 + (*c - '0');
  }
  // The report's date has four digits for the year.
  tm utc{};
  if (gmtime_r(&seconds, &utc) == nullptr || utc.tm_year + 1900 > 9999) return std::nullopt;
  return seconds;
}

LocalTime SystemClock::Now() {
  timespec now{};
  tm local{};
  if (std::optional<std::time_t> fixed = SourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"))) {
    now.tv_sec = *fixed;
    gmtime_r(&now.tv_sec, &local);
  } else {
    clock_gettime(CLOCK_REALTIME, &now);
    localtime_r(&now.tv_sec, &local);
  }
  LocalTime time;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  // A leap second counts as the last ordinary one.
  time.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  time.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return time;
}

void SystemClock::Sleep(std::chrono::milliseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

}  // namespace tolv
