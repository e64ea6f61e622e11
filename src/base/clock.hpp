// The system clock behind a small interface, so tests can set the time and
// pauses cost them nothing.
#pragma once

#include <chrono>

namespace tolv {

struct LocalTime {
  int year = 1994, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
};

}  // namespace tolv
