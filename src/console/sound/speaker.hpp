// The speaker as the program drives it: a gate connecting it to an oscillator
// that counts down a divisor of 1,193,180 Hz, and timed tones that end by
// themselves. Every command carries the moment it takes effect; the tone
// service (tones.hpp) decides the moments, a speaker only plays them (on the
// sound card, as terminal bells, or into a test's record).
#pragma once

#include <chrono>
#include <cstdint>

namespace tolv {

// A moment on the monotonic clock the sounds are laid out on, in microseconds.
using SoundTime = std::chrono::microseconds;

// The oscillator's input clock in Hz.
inline constexpr double kSpeakerClockHz = 1193180.0;

class Speaker {
 public:
  virtual ~Speaker() = default;

  // From `at` on the speaker sounds the oscillator's square wave, the
  // oscillator starting afresh; a timed tone still running is taken over.
  virtual void GateOn(SoundTime at) = 0;
  // From `at` on the speaker is silent; a timed tone still running ends.
  virtual void GateOff(SoundTime at) = 0;
  // From `at` on the oscillator counts `divisor` (0 stands for 65,536); its
  // phase runs on, so a sweep of short pitches stays one continuous wave.
  virtual void SetDivisor(std::uint16_t divisor, SoundTime at) = 0;
  // A tone in the background: from `at` the oscillator starts afresh on
  // `divisor` with the gate on, and the gate closes by itself `length` later
  // unless a gate command comes first.
  virtual void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) = 0;

  // The next command will be for `moment` (the end of a pause of the sender).
  // A speaker that renders ahead plays on up to it and waits there a while
  // for the command, which may come late when the sender wakes late, instead
  // of playing on past it.
  virtual void Await(SoundTime) {}

  // Brackets the commands of one sound the user hears as a whole (a beep, a
  // tone, the printer alarm); brackets may nest. Only a speaker that cannot
  // play waveforms cares.
  virtual void BeginSound() {}
  virtual void EndSound() {}

  // False for a speaker that shows a sound only as a whole and has nothing
  // to play between its commands: a sound's pauses are then kept as one wait
  // at its end.
  virtual bool PlaysWaveforms() { return true; }
};

// The pitch heard for `divisor`, in Hz.
inline double PitchOfDivisor(std::uint16_t divisor) {
  return kSpeakerClockHz / (divisor == 0 ? 65536.0 : divisor);
}

}  // namespace tolv
