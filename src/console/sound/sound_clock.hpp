// The time the sounds are laid out on: a monotonic clock in microseconds and a
// pause until a moment of it. The program reads the steady clock of the
// platform layer; tests set the time themselves, so tones cost them nothing.
#pragma once

#include "console/sound/speaker.hpp"

namespace tolv {

class SoundClock {
 public:
  virtual ~SoundClock() = default;
  // The present moment.
  virtual SoundTime Now() = 0;
  // Returns once `moment` has come (at once when it has passed).
  virtual void SleepUntil(SoundTime moment) = 0;
};

}  // namespace tolv
