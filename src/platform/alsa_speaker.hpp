// The speaker on the sound card: a background thread owns the ALSA PCM and
// renders the commands into a square wave a few milliseconds behind the clock,
// each on the sample of its moment. Writes are paced by the clock, not the
// device, so even a capture file gets them in real time; the thread sleeps
// while nothing sounds. speaker_choice picks the speaker of a run.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "console/speaker.hpp"
#include "platform/square_wave.hpp"

namespace tolv {

class AlsaSpeaker : public Speaker {
 public:
  // Opens `pcmName` without blocking and starts the synthesis; null when no
  // usable device answers. ALSA's own messages are silenced first, so they
  // never reach the screen.
  static std::unique_ptr<AlsaSpeaker> Open(const char* pcmName = "default");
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

 private:
  class Device;

  explicit AlsaSpeaker(std::unique_ptr<Device> device);
  void Post(WaveCommand command);
  std::int64_t SampleAt(SoundTime moment) const;
  void Run();
  void PlayUntilSilent(SquareWave& wave, std::unique_lock<std::mutex>& lock);
  std::int64_t DueSample(bool quitting) const;
  void RenderUpTo(SquareWave& wave, std::int64_t sample);

  std::unique_ptr<Device> device_;
  SoundTime origin_;
  std::vector<std::int16_t> block_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable quiet_;
  std::vector<WaveCommand> posted_;
  std::optional<SoundTime> awaited_;  // the moment the sender's next command is for
  bool idle_ = true;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace tolv
