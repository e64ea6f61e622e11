// The SOUND routines: the speaker's gate and pitch, and the printer alarm. The
// sweeps set each pitch and let it sound a couple of milliseconds, the time a
// step took to compute on the machines the alarm was made for; the oscillator
// runs on across the steps, so they are heard as a falling whine, not clicks.
#include "devices/SOUND.hpp"

namespace tolv {

namespace {

// How long each pitch of a sweep sounds.
constexpr SoundTime kSweepStep{2000};
constexpr int kSweeps = 10;
constexpr int kAlarmNotes[] = {333, 633, 1133, 1233, 1533, 1433, 1233, 1133, 533, 233};

}  // namespace

void SpeakerOn(Tones& tones) { tones.SpeakerOn(); }

void SpeakerOff(Tones& tones) { tones.SpeakerOff(); }

void SetSpeakerFrequency(Tones& tones, const float& frequency) {
  if (frequency == 0) return;
  tones.SetDivisor(DivisorOfFrequency(frequency));
}

void PrinterAlarm(Tones& tones) {
  Tones::Sound alarm(tones);
  int hi = 190;
  int lo = 150;
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    SpeakerOn(tones);
    for (int k = hi; k >= lo; k -= 10) {
      float frequency = static_cast<float>(k);
      SetSpeakerFrequency(tones, frequency);
      tones.Hold(kSweepStep);
    }
    SpeakerOff(tones);
    hi += 50;
    lo += 10;
  }
  for (int note : kAlarmNotes) tones.PlayTone(note, 1);
}

void PrinterAlarm(Presenter& screen, Tones& tones) {
  screen.Present();
  PrinterAlarm(tones);
}

}  // namespace tolv
