// The ALSA speaker: the device wrapper (never blocking, a buffer that rides
// out a late sound thread, a cushion of silence against underruns) and the
// thread that writes the wave timeline as the steady clock makes it due.
#include "platform/alsa_speaker.hpp"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/alsa_library.hpp"
#include "platform/steady_sound_clock.hpp"

namespace tolv {

namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kAmplitude = 6000;
// The device's own buffering. Its fill is the cushion below plus what the
// thread writes between wakes; the rest of it is room for a late thread.
constexpr unsigned kDeviceLatencyMicroseconds = 50000;
// The sound thread wakes once a period (12.5 ms of the 50) and writes what
// has come due; each wake costs more than the samples it renders, so fewer
// and larger writes are the cheaper way to the same sound.
// Half periods of silence written ahead when the device (re)starts. Right
// after a wake the device holds this cushion, and it drains for one period
// until the next: what is left, one and a half periods (18.75 ms), is how
// late the thread may wake before the device runs dry.
constexpr std::size_t kCushionHalfPeriods = 5;

WavePacing Pacing() {
  WavePacing pacing;
  pacing.sampleRate = kSampleRate;
  pacing.amplitude = kAmplitude;
  // The cushion and one wake's writing stay under the tail of silence, so a
  // restart drops nothing but silence.
  pacing.tail = SoundTime{50000};
  return pacing;
}

constexpr int kWriteRetries = 8;
// How long a write waits for room in a full device buffer, and how often.
constexpr int kFullWaitMilliseconds = 20;
constexpr int kFullWaits = 3;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

class AlsaSpeaker::Device {
 public:
  static std::unique_ptr<Device> Open(const AlsaLibrary& alsa, const char* name) {
    alsa.snd_lib_error_set_handler(Quiet);
    snd_pcm_t* pcm = nullptr;
    if (alsa.snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    // Opened and kept without blocking: a busy or stuck device can hold up
    // neither the program nor the sound thread.
    auto device = std::unique_ptr<Device>(new Device(alsa, pcm));
    if (alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                                kDeviceLatencyMicroseconds) < 0)
      return nullptr;
    snd_pcm_uframes_t buffer = 0;
    if (alsa.snd_pcm_get_params(pcm, &buffer, &device->period_) < 0 || device->period_ == 0) return nullptr;
    // Start as soon as one period is there, not when the buffer is full.
    snd_pcm_sw_params_t* software = nullptr;
    if (alsa.snd_pcm_sw_params_malloc(&software) < 0) return nullptr;
    // Freed however the set-up ends.
    std::unique_ptr<snd_pcm_sw_params_t, decltype(alsa.snd_pcm_sw_params_free)> freed(
        software, alsa.snd_pcm_sw_params_free);
    if (alsa.snd_pcm_sw_params_current(pcm, software) < 0 ||
        alsa.snd_pcm_sw_params_set_start_threshold(pcm, software, device->period_) < 0 ||
        alsa.snd_pcm_sw_params(pcm, software) < 0)
      return nullptr;
    return device;
  }

  ~Device() { alsa_.snd_pcm_close(pcm_); }

  std::size_t Period() const { return period_; }

  // Writes `count` samples; a device that fails for good is written no more.
  void Write(const std::int16_t* samples, std::size_t count) {
    // The cushion goes just ahead of the first samples, so the device does
    // not start, and run dry, while the timeline is still behind the clock.
    if (count == 0) return;
    if (needsCushion_) {
      needsCushion_ = false;
      std::vector<std::int16_t> silence(period_ * kCushionHalfPeriods / 2, 0);
      WriteAll(silence.data(), silence.size());
    }
    WriteAll(samples, count);
  }

  // Readies the device for the next sound. What is still buffered is the
  // silent tail, so it is dropped rather than waited for.
  void Restart() {
    if (broken_) return;
    alsa_.snd_pcm_drop(pcm_);
    alsa_.snd_pcm_prepare(pcm_);
    needsCushion_ = true;
  }

 private:
  Device(const AlsaLibrary& alsa, snd_pcm_t* pcm) : alsa_(alsa), pcm_(pcm) {}

  void WriteAll(const std::int16_t* samples, std::size_t count) {
    int failures = 0;
    int waits = 0;
    while (count > 0 && !broken_) {
      snd_pcm_sframes_t written = alsa_.snd_pcm_writei(pcm_, samples, count);
      if (written == -EAGAIN) {
        // A device that stops taking samples loses them; the sound thread,
        // and with it the program's end, never hangs on it.
        if (++waits > kFullWaits) return;
        alsa_.snd_pcm_wait(pcm_, kFullWaitMilliseconds);
        continue;
      }
      if (written < 0) {
        // An underrun or a suspend is recovered; anything else, or a device
        // that keeps failing, ends the sound for this run.
        if (++failures > kWriteRetries || alsa_.snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0)
          broken_ = true;
        continue;
      }
      samples += written;
      count -= static_cast<std::size_t>(written);
    }
  }

  const AlsaLibrary& alsa_;
  snd_pcm_t* pcm_;
  snd_pcm_uframes_t period_ = 0;
  bool broken_ = false;
  bool needsCushion_ = true;
};

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::Open(const char* pcmName) {
  return Open(SystemAlsaLibrary(), pcmName);
}

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::Open(const AlsaLibrary* alsa, const char* pcmName) {
  if (alsa == nullptr) return nullptr;
  std::unique_ptr<Device> device = Device::Open(*alsa, pcmName);
  if (!device) return nullptr;
  try {
    return std::unique_ptr<AlsaSpeaker>(new AlsaSpeaker(std::move(device)));
  } catch (const std::system_error&) {
    return nullptr;  // no thread to play with: the caller rings instead
  }
}

AlsaSpeaker::AlsaSpeaker(std::unique_ptr<Device> device)
    : device_(std::move(device)), timeline_(SteadySoundTime(), Pacing()) {
  thread_ = std::thread([this] {
    Run();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    quiet_.notify_all();
  });
}

AlsaSpeaker::~AlsaSpeaker() {
  if (!thread_.joinable()) return;  // stopped already
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool AlsaSpeaker::StopWithin(std::chrono::milliseconds grace) {
  std::unique_lock<std::mutex> lock(mutex_);
  quit_ = true;
  wake_.notify_all();
  if (!quiet_.wait_for(lock, grace, [this] { return finished_; })) return false;
  lock.unlock();
  thread_.join();
  return true;
}

void AlsaSpeaker::GateOn(SoundTime at) {
  Post([at](WaveTimeline& timeline) { timeline.GateOn(at); });
}

void AlsaSpeaker::GateOff(SoundTime at) {
  Post([at](WaveTimeline& timeline) { timeline.GateOff(at); });
}

void AlsaSpeaker::SetDivisor(std::uint16_t divisor, SoundTime at) {
  Post([divisor, at](WaveTimeline& timeline) { timeline.SetDivisor(divisor, at); });
}

void AlsaSpeaker::StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) {
  Post([divisor, at, length](WaveTimeline& timeline) { timeline.StartTone(divisor, at, length); });
}

void AlsaSpeaker::Await(SoundTime moment) {
  std::lock_guard<std::mutex> lock(mutex_);
  timeline_.Await(moment);
}

void AlsaSpeaker::WaitUntilQuiet() {
  std::unique_lock<std::mutex> lock(mutex_);
  quiet_.wait(lock, [this] { return timeline_.Idle() || quit_; });
}

// Only a thread waiting for a sound is woken: while one plays, the thread
// wakes by the clock and takes every command that has come in by then, and a
// wake for each command (a sweep sends one every 2 ms) would only cost it a
// switch to find nothing due yet. The timeline turns idle only on the sound
// thread, under the lock, so a command to a timeline that was not idle finds
// that thread rendering or in its timed wait, never waiting for work.
template <typename Command>
void AlsaSpeaker::Post(Command command) {
  bool wasIdle = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wasIdle = timeline_.Idle();
    command(timeline_);
  }
  if (wasIdle) wake_.notify_all();
}

void AlsaSpeaker::Run() {
  const auto pace = std::chrono::microseconds(1'000'000 * device_->Period() / kSampleRate);
  std::vector<std::int16_t> samples;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !timeline_.Idle(); });
    if (timeline_.Idle()) return;
    bool quitting = quit_;
    samples.clear();
    timeline_.RenderDue(SteadySoundTime(), samples, quitting);
    bool idle = timeline_.Idle();
    // The device is written outside the lock: the program never waits on it.
    lock.unlock();
    device_->Write(samples.data(), samples.size());
    if (idle) device_->Restart();
    lock.lock();
    if (idle) quiet_.notify_all();
    if (quitting) return;
    if (!idle) wake_.wait_for(lock, pace, [this] { return quit_; });
  }
}

}  // namespace tolv
