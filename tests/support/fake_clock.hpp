// A clock the test sets; pauses are recorded, not waited.
#pragma once

#include <functional>
#include <vector>

#include "base/clock.hpp"

namespace tolv::testing {

class FakeClock : public Clock {
 public:
  LocalTime now{1994, 6, 5, 14, 30, 15, 20};
  std::vector<std::chrono::milliseconds> sleeps;
  // Runs during every pause, e.g. to queue keys the user types after it.
  std::function<void()> onSleep;

  LocalTime Now() override { return now; }
  void Sleep(std::chrono::milliseconds duration) override {
    sleeps.push_back(duration);
    if (onSleep) onSleep();
  }
};

}  // namespace tolv::testing
