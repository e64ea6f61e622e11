// The machine's clock in local time, to the hundredth of a second, and real
// pauses. The console formats the date and time (system_texts.cpp).
#pragma once

#include <ctime>
#include <optional>

#include "base/clock.hpp"

namespace tolv {

// The instant a SOURCE_DATE_EPOCH value names: a whole number of seconds since
// 1970-01-01 00:00 UTC, up to the end of the year 9999. Anything else (empty,
// a sign, blanks, other characters) is no instant, and the clock runs as usual.
std::optional<std::time_t> SourceDateEpoch(const char* value);

class SystemClock : public Clock {
 public:
  // The local date and time now, or the instant SOURCE_DATE_EPOCH names, in UTC.
  LocalTime Now() override;
  // Pauses the program for `duration`, signals or not.
  void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace tolv
