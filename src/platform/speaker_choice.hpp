// Which speaker a run sounds through: the sound card when it opens and the
// user sits at this machine, the terminal bell otherwise. Over SSH the sound
// card is the far machine's, out of the user's hearing, while a bell travels
// with the terminal.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "console/screen/terminal.hpp"
#include "console/sound/speaker.hpp"

namespace tolv {

enum class SpeakerKind { kAudio, kBell };

// The choice from its inputs: the values of SSH_CONNECTION and SSH_TTY (null
// when unset) and whether the audio device opens.
SpeakerKind ChooseSpeakerKind(const char* sshConnection, const char* sshTty, bool deviceOpens);

// A speaker made on the first sound and used from then on: a run that plays
// nothing never opens a device nor starts a thread.
class SpeakerOnFirstSound : public Speaker {
 public:
  using Factory = std::function<std::unique_ptr<Speaker>()>;
  // `make` is called once, on the first command; it must not answer null.
  explicit SpeakerOnFirstSound(Factory make) : make_(std::move(make)) {}

  void GateOn(SoundTime at) override { Ready().GateOn(at); }
  void GateOff(SoundTime at) override { Ready().GateOff(at); }
  void SetDivisor(std::uint16_t divisor, SoundTime at) override { Ready().SetDivisor(divisor, at); }
  void StartTone(std::uint16_t divisor, SoundTime at, SoundTime length) override {
    Ready().StartTone(divisor, at, length);
  }
  // An announcement alone makes no sound and opens nothing.
  void Await(SoundTime moment) override {
    if (speaker_) speaker_->Await(moment);
  }
  void BeginSound() override { Ready().BeginSound(); }
  void EndSound() override {
    if (speaker_) speaker_->EndSound();
  }
  bool PlaysWaveforms() override { return !speaker_ || speaker_->PlaysWaveforms(); }

  // The speaker made, or null before the first sound.
  Speaker* Made() const { return speaker_.get(); }

 private:
  Speaker& Ready() {
    if (!speaker_) speaker_ = make_();
    return *speaker_;
  }

  Factory make_;
  std::unique_ptr<Speaker> speaker_;
};

// Ends the sound of a run at the end of the program, after the terminal has
// been given back: the sound thread gets about 200 ms to render what is due and
// stop. A thread still held by its device then (one whose writes block) is
// left to the end of the process with its device, never waited for: `speaker`
// is let go without being destroyed.
void FinishSound(std::unique_ptr<Speaker>& speaker);

// The speaker for this run, chosen from the environment when the first sound
// comes; the device is tried only where it would be used, and the bell rings
// where it does not open. Never fails and never waits for a device.
std::unique_ptr<Speaker> OpenSpeaker(Terminal& terminal);

struct AlsaLibrary;
// The same with the sound library `alsa` gives (null: none on this machine),
// asked on the first sound and only where the sound card would be used.
std::unique_ptr<Speaker> OpenSpeaker(Terminal& terminal, const AlsaLibrary* (*alsa)());

}  // namespace tolv
