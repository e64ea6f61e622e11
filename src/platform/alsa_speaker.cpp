// The ALSA speaker: the device wrapper (never blocking, small buffers, a
// cushion of silence against underruns) and the thread that paces the square
// wave by the steady clock.
#include "platform/alsa_speaker.hpp"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/steady_sound_clock.hpp"

namespace tolv {

namespace {

constexpr int kSampleRate = 44100;
constexpr std::int16_t kAmplitude = 6000;
// The device's own buffering: a pitch change is heard within about this.
constexpr unsigned kDeviceLatencyMicroseconds = 10000;
// How far the rendering stays behind the clock, so that a command sent a
// little after its moment still lands on its sample.
constexpr SoundTime kRenderLag{4000};
// How long the rendering waits at a moment the sender announced for its next
// command; a thread woken this late from a pause is not expected.
constexpr SoundTime kAwaitPatience{40000};
// Silence rendered after a sound before the device is let go idle; it also
// keeps sounds apart in a capture.
constexpr SoundTime kTail{30000};
// Periods of silence written ahead when the device (re)starts.
constexpr std::size_t kCushionPeriods = 2;
constexpr int kWriteRetries = 8;
// How long a write waits for room in a full device buffer, and how often.
constexpr int kFullWaitMilliseconds = 20;
constexpr int kFullWaits = 3;

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

class AlsaSpeaker::Device {
 public:
  static std::unique_ptr<Device> Open(const char* name) {
    snd_lib_error_set_handler(Quiet);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, name, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    // Opened and kept without blocking: a busy or stuck device can hold up
    // neither the program nor the sound thread.
    auto device = std::unique_ptr<Device>(new Device(pcm));
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                           kDeviceLatencyMicroseconds) < 0)
      return nullptr;
    snd_pcm_uframes_t buffer = 0;
    if (snd_pcm_get_params(pcm, &buffer, &device->period_) < 0 || device->period_ == 0) return nullptr;
    // Start as soon as one period is there, not when the buffer is full.
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    if (snd_pcm_sw_params_current(pcm, software) < 0 ||
        snd_pcm_sw_params_set_start_threshold(pcm, software, device->period_) < 0 ||
        snd_pcm_sw_params(pcm, software) < 0)
      return nullptr;
    return device;
  }

  ~Device() { snd_pcm_close(pcm_); }

  std::size_t Period() const { return period_; }

  // Writes `count` samples; a device that fails for good is written no more.
  void Write(const std::int16_t* samples, std::size_t count) {
    if (needsCushion_) {
      needsCushion_ = false;
      std::vector<std::int16_t> silence(period_ * kCushionPeriods, 0);
      WriteAll(silence.data(), silence.size());
    }
    WriteAll(samples, count);
  }

  // Readies the device for the next sound. What is still buffered is the
  // silent tail, so it is dropped rather than waited for.
  void Restart() {
    if (broken_) return;
    snd_pcm_drop(pcm_);
    snd_pcm_prepare(pcm_);
    needsCushion_ = true;
  }

 private:
  explicit Device(snd_pcm_t* pcm) : pcm_(pcm) {}

  void WriteAll(const std::int16_t* samples, std::size_t count) {
    int failures = 0;
    int waits = 0;
    while (count > 0 && !broken_) {
      snd_pcm_sframes_t written = snd_pcm_writei(pcm_, samples, count);
      if (written == -EAGAIN) {
        // A device that stops taking samples loses them; the sound thread,
        // and with it the program's end, never hangs on it.
        if (++waits > kFullWaits) return;
        snd_pcm_wait(pcm_, kFullWaitMilliseconds);
        continue;
      }
      if (written < 0) {
        // An underrun or a suspend is recovered; anything else, or a device
        // that keeps failing, ends the sound for this run.
        if (++failures > kWriteRetries || snd_pcm_recover(pcm_, static_cast<int>(written), 1) < 0)
          broken_ = true;
        continue;
      }
      samples += written;
      count -= static_cast<std::size_t>(written);
    }
  }

  snd_pcm_t* pcm_;
  snd_pcm_uframes_t period_ = 0;
  bool broken_ = false;
  bool needsCushion_ = true;
};

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::Open(const char* pcmName) {
  std::unique_ptr<Device> device = Device::Open(pcmName);
  if (!device) return nullptr;
  try {
    return std::unique_ptr<AlsaSpeaker>(new AlsaSpeaker(std::move(device)));
  } catch (const std::system_error&) {
    return nullptr;  // no thread to play with: the caller rings instead
  }
}

AlsaSpeaker::AlsaSpeaker(std::unique_ptr<Device> device)
    : device_(std::move(device)), origin_(SteadySoundTime()), block_(device_->Period()) {
  thread_ = std::thread(&AlsaSpeaker::Run, this);
}

AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void AlsaSpeaker::GateOn(SoundTime at) { Post({WaveCommand::kGateOn, SampleAt(at)}); }

void AlsaSpeaker::GateOff(SoundTime at) { Post({WaveCommand::kGateOff, SampleAt(at)}); }

void AlsaSpeaker::SetDivisor(std::uint16_t divisor, SoundTime at) {
  Post({WaveCommand::kDivisor, SampleAt(at), divisor});
}

void AlsaSpeaker::StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) {
  Post({WaveCommand::kTone, SampleAt(at), divisor, SampleAt(at + length)});
}

void AlsaSpeaker::Await(SoundTime moment) {
  std::lock_guard<std::mutex> lock(mutex_);
  awaited_ = moment;
}

void AlsaSpeaker::WaitUntilQuiet() {
  std::unique_lock<std::mutex> lock(mutex_);
  quiet_.wait(lock, [this] { return (idle_ && posted_.empty()) || quit_; });
}

void AlsaSpeaker::Post(WaveCommand command) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(command);
    awaited_.reset();
  }
  wake_.notify_all();
}

std::int64_t AlsaSpeaker::SampleAt(SoundTime moment) const {
  return ((moment - origin_).count() * kSampleRate + 500000) / 1000000;
}

void AlsaSpeaker::Run() {
  SquareWave wave(kSampleRate, kAmplitude);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !posted_.empty(); });
    if (posted_.empty()) return;
    idle_ = false;
    // Nothing was heard while idle: the wave resumes where the clock is, or
    // where the first command is for when this thread woke late.
    wave.SkipTo(std::min(DueSample(false), posted_.front().sample));
    PlayUntilSilent(wave, lock);
    lock.unlock();
    device_->Restart();
    lock.lock();
    idle_ = true;
    quiet_.notify_all();
    if (quit_) return;
  }
}

void AlsaSpeaker::PlayUntilSilent(SquareWave& wave, std::unique_lock<std::mutex>& lock) {
  const auto pace = std::chrono::microseconds(1'000'000 * block_.size() / kSampleRate / 2);
  const std::int64_t tailSamples = SampleAt(origin_ + kTail);
  for (;;) {
    for (const WaveCommand& command : posted_) wave.Queue(command);
    posted_.clear();
    bool quitting = quit_;
    std::int64_t due = DueSample(quitting);
    lock.unlock();
    RenderUpTo(wave, due);
    lock.lock();
    if (quitting) return;
    if (posted_.empty() && wave.Silent() && wave.Position() >= wave.SilentSince() + tailSamples) return;
    wake_.wait_for(lock, pace, [this] { return quit_; });
  }
}

std::int64_t AlsaSpeaker::DueSample(bool quitting) const {
  SoundTime now = SteadySoundTime();
  if (quitting) return SampleAt(now);
  SoundTime due = now - kRenderLag;
  // The sender's next command is for a moment already due: wait for it there
  // rather than play on past it, unless it is later than any thread wakes.
  if (awaited_ && due > *awaited_ && now - *awaited_ < kAwaitPatience) due = *awaited_;
  return SampleAt(due);
}

void AlsaSpeaker::RenderUpTo(SquareWave& wave, std::int64_t sample) {
  while (wave.Position() < sample) {
    auto count = static_cast<std::size_t>(std::min<std::int64_t>(sample - wave.Position(), block_.size()));
    wave.Render(block_.data(), count);
    device_->Write(block_.data(), count);
  }
}

}  // namespace tolv
