// The machine's clock in local time, to the hundredth of a second, and real
// pauses. The console formats the date and time (system_texts.cpp).
#pragma once

#include "base/clock.hpp"

namespace tolv {

class SystemClock : public Clock {
 public:
  // The local date and time now.
  LocalTime Now() override;
  // Pauses the program for `duration`, signals or not.
  void Sleep(std::chrono::milliseconds duration) override;
};

}  // namespace tolv
