// The running program's sound clock: the steady clock, in the microseconds the
// speaker commands are stamped with, and real pauses. The audio speaker reads
// the same clock, so a command's moment and the samples agree.
#pragma once

#include "console/sound/sound_clock.hpp"

namespace tolv {

// The steady clock now, as a sound moment.
SoundTime SteadySoundTime();

class SteadySoundClock : public SoundClock {
 public:
  SoundTime Now() override { return SteadySoundTime(); }
  void SleepUntil(SoundTime moment) override;
};

}  // namespace tolv
