// The speaker on the sound card: a background thread owns the ALSA PCM and
// writes what the wave timeline (square_wave.hpp) says is due, a fixed lag
// behind the clock, so a command sent by a thread that woke late still lands
// on its sample. Writes are paced by the clock, not the device, so even a
// capture file gets them in real time; the thread sleeps while nothing
// sounds. speaker_choice picks the speaker of a run and opens it on the first
// sound.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "console/sound/speaker.hpp"
#include "console/sound/square_wave.hpp"

namespace tolv {

struct AlsaLibrary;

class AlsaSpeaker : public Speaker {
 public:
  // Opens `pcmName` without blocking and starts the synthesis; null when no
  // usable device answers. ALSA's own messages are silenced first, so they
  // never reach the screen. The sound library is the system's, loaded now if
  // it is not yet.
  static std::unique_ptr<AlsaSpeaker> Open(const char* pcmName = "default");
  // The same through `alsa`, which outlives the speaker; null when that is
  // null (no sound library).
  static std::unique_ptr<AlsaSpeaker> Open(const AlsaLibrary* alsa, const char* pcmName = "default");
  // Renders what is already due, then closes the device.
  ~AlsaSpeaker() override;

  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void GateOn(SoundTime at) override;
  void GateOff(SoundTime at) override;
  void SetDivisor(std::uint16_t divisor, SoundTime at) override;
  void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) override;
  void Await(SoundTime moment) override;

  // Returns once everything sent so far has sounded and the device is idle.
  void WaitUntilQuiet();

  // For the end of the program: renders what is already due and stops the
  // sound thread, waiting `grace` at most. False when the thread is still
  // held by the device then (a device whose writes block): the speaker must
  // then be left as it is, never destroyed, until the process ends.
  bool StopWithin(std::chrono::milliseconds grace);

 private:
  class Device;

  explicit AlsaSpeaker(std::unique_ptr<Device> device);
  template <typename Command>
  void Post(Command command);
  void Run();

  std::unique_ptr<Device> device_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable quiet_;
  WaveTimeline timeline_;
  bool quit_ = false;
  bool finished_ = false;  // the sound thread has returned
  std::thread thread_;
};

}  // namespace tolv
