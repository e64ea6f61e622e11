// The tone service: PlayTone's waiting rules, the editor beep and the direct
// speaker drive, stamped on one timeline. Time after a pause is counted from
// where the pause was meant to end, so a sweep step or a note lasts exactly
// its length even when the thread wakes late, and the next pause, aiming at
// a moment rather than a length, wins the lateness back.
#include "console/sound/tones.hpp"

#include <algorithm>
#include <cmath>

#include "base/error.hpp"

namespace tolv {

namespace {

// Less than this between waking from a pause and the next command is the
// caller computing its next step, which takes no time worth hearing, or the
// caller's thread made to wait for a processor on a busy machine, which is
// lateness like a late wake. The sound thread renders far enough behind the
// clock to take commands this late; more is the caller's own time.
constexpr SoundTime kStraightAfter{50000};

// The editor beep's two tones go as its two busy waits, 9,216 and 13,312
// counts, that is 9 : 13; a unit of 4.5 ms makes it about a tenth of a second.
constexpr SoundTime kBeepUnit{4500};
constexpr std::uint16_t kBeepHighDivisor = 1331;
constexpr std::uint16_t kBeepLowDivisor = 1587;

}  // namespace

std::uint16_t DivisorOfFrequency(double frequency) {
  double quotient = kSpeakerClockHz / frequency;
  double rounded = std::floor(quotient + 0.5);
  if (rounded - quotient == 0.5 && std::fmod(rounded, 2.0) != 0.0) rounded -= 1.0;  // halves go to even
  // The timer takes two bytes; a quotient beyond them keeps its low 16 bits.
  if (!std::isfinite(rounded)) return 0;
  double low = std::fmod(rounded, 65536.0);
  if (low < 0) low += 65536.0;
  return static_cast<std::uint16_t>(low);
}

SoundTime TicksToTime(double ticks) { return SoundTime{std::llround(ticks * 1e6 / kTicksPerSecond)}; }

void CheckToneRequest(int frequency, double ticks) {
  if (!(ticks >= 0 && ticks < 65536)) Raise(kErrOutOfRange);
  // No length only stops the sounding tone: its frequency is never used.
  if (ticks == 0) return;
  if (frequency != 0 && (frequency < 37 || frequency > 32767)) Raise(kErrOutOfRange);
}

Tones::Tones(Speaker& speaker, SoundClock& clock) : speaker_(speaker), clock_(clock) {}

void Tones::PlayTone(int frequency, double ticks) {
  CheckToneRequest(frequency, ticks);
  // The tone before is compared on the timeline, not the clock: a caller
  // that woke late is behind the clock, and its tone must still follow the
  // one before, not start over it.
  SoundTime start = NextMoment();
  if (ticks == 0) {
    if (start < toneEnd_) {
      speaker_.GateOff(start);
      toneEnd_ = start;
    }
    return;
  }
  // Waiting for the tone before makes the new one follow it without a gap.
  if (start < toneEnd_) {
    PauseUntil(toneEnd_);
    start = NextMoment();
  }
  SoundTime length = TicksToTime(ticks);
  if (frequency != 0) {
    Sound tone(*this);
    speaker_.StartTone(DivisorOfFrequency(frequency), start, length);
  }
  toneEnd_ = start + length;
}

void Tones::Stop() {
  SoundTime now = NextMoment();
  if (now < toneEnd_ || gateOn_) {
    speaker_.GateOff(now);
    toneEnd_ = std::min(toneEnd_, now);
  }
  gateOn_ = false;
}

void Tones::EditorBeep() {
  Sound beep(*this);
  bool wasOn = gateOn_;
  SetDivisor(kBeepHighDivisor);
  SpeakerOn();
  Hold(9 * kBeepUnit);
  SetDivisor(kBeepLowDivisor);
  Hold(13 * kBeepUnit);
  if (!wasOn) SpeakerOff();
}

void Tones::SpeakerOn() {
  speaker_.GateOn(NextMoment());
  gateOn_ = true;
}

void Tones::SpeakerOff() {
  speaker_.GateOff(NextMoment());
  gateOn_ = false;
}

void Tones::SetDivisor(std::uint16_t divisor) { speaker_.SetDivisor(divisor, NextMoment()); }

void Tones::Hold(SoundTime length) { PauseUntil(NextMoment() + length); }

SoundTime Tones::NextMoment() {
  // The caller's time is counted from where its last pause was meant to end:
  // what it did after waking counts, how late it woke does not, and a command
  // sent soon after waking belongs exactly at the pause's end.
  SoundTime sinceWake = clock_.Now() - wokeAt_;
  if (sinceWake < kStraightAfter) sinceWake = SoundTime{0};
  lastMoment_ = std::max(pauseEnd_ + sinceWake, lastMoment_);
  return lastMoment_;
}

void Tones::PauseUntil(SoundTime end) {
  speaker_.Await(end);
  pauseEnd_ = end;
  // Nothing plays between the commands: the time is only counted, and
  // waited for once when the sound ends.
  if (pausesHeld_) {
    wokeAt_ = std::max(wokeAt_, end);
    return;
  }
  clock_.SleepUntil(end);
  wokeAt_ = std::max(clock_.Now(), end);
}

void Tones::BeginSound() {
  speaker_.BeginSound();
  if (soundDepth_++ == 0) pausesHeld_ = !speaker_.PlaysWaveforms();
}

void Tones::EndSound() {
  speaker_.EndSound();
  if (soundDepth_ > 0 && --soundDepth_ == 0 && pausesHeld_) {
    pausesHeld_ = false;
    clock_.SleepUntil(pauseEnd_);
    wokeAt_ = std::max(clock_.Now(), pauseEnd_);
  }
}

}  // namespace tolv
