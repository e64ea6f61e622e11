// The steady clock as the sound clock; pauses sleep the calling thread until
// the moment, not for a length, so lateness does not add up.
#include "platform/steady_sound_clock.hpp"

#include <thread>

namespace tolv {

SoundTime SteadySoundTime() {
  return std::chrono::duration_cast<SoundTime>(std::chrono::steady_clock::now().time_since_epoch());
}

void SteadySoundClock::SleepUntil(SoundTime moment) {
  std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(moment)));
}

}  // namespace tolv
