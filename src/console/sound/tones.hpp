// The tone service: PlayTone's background tones and waiting rules, the field
// editor's two-tone beep, and the direct speaker drive of the SOUND routines,
// all laid on one timeline, so what is played keeps its order and lengths
// whatever the device's latency and however late the program wakes from a
// pause. A Speaker plays them; the program state holds one of these.
#pragma once

#include <cstdint>

#include "console/sound/sound_clock.hpp"
#include "console/sound/speaker.hpp"

namespace tolv {

// One clock tick, the unit of tone lengths: 1/18.2 s.
inline constexpr double kTicksPerSecond = 18.2;

// The timer divisor for `frequency` Hz: 1,193,180 / frequency rounded to the
// nearest whole number (halves to even), kept to the 16 bits the timer takes.
std::uint16_t DivisorOfFrequency(double frequency);

// The length of `ticks` clock ticks, to the nearest microsecond.
SoundTime TicksToTime(double ticks);

// Raises error 5 unless PlayTone accepts the request: a length from 0 up to
// (not including) 65,536 ticks, checked first; then, for any length but 0
// (which stops the sounding tone whatever the frequency), a frequency of 0 or
// 37 to 32,767 Hz.
void CheckToneRequest(int frequency, double ticks);

class Tones {
 public:
  Tones(Speaker& speaker, SoundClock& clock);

  Tones(const Tones&) = delete;
  Tones& operator=(const Tones&) = delete;

  // Waits until the tone started before has ended, then starts `frequency` Hz
  // for `ticks` clock ticks and returns while it sounds; 0 Hz is silence for
  // that long, 0 ticks stops the sounding tone at once and does nothing
  // else. Error 5 as CheckToneRequest says, before anything is played or
  // waited for.
  void PlayTone(int frequency, double ticks);
  // Silences whatever sounds, at once (the program's end).
  void Stop();
  // The field editor's refusal sound: divisor 1331, then 1587 for 13/9 as
  // long, about a tenth of a second in all; returns when it has sounded and
  // leaves the speaker connected or not as it found it.
  void EditorBeep();

  // Direct drive of the speaker. Each command takes effect at once; after a
  // pause (a hold, or the wait for a tone's end) "at once" is counted from
  // where the pause was meant to end, so a late wake does not stretch it.
  void SpeakerOn();
  void SpeakerOff();
  void SetDivisor(std::uint16_t divisor);
  // Lets the speaker's present state sound `length` longer before the next
  // command; the caller waits that long.
  void Hold(SoundTime length);

  // True between SpeakerOn and SpeakerOff.
  bool SpeakerIsOn() const { return gateOn_; }
  // The end of the last tone PlayTone started (or of its silence).
  SoundTime ToneEnd() const { return toneEnd_; }

  // Marks the commands issued during its life as one sound heard as a whole.
  // On a speaker that plays no waveforms, its pauses are one wait at its end.
  class Sound {
   public:
    explicit Sound(Tones& tones) : tones_(tones) { tones_.BeginSound(); }
    ~Sound() { tones_.EndSound(); }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

   private:
    Tones& tones_;
  };

 private:
  SoundTime NextMoment();
  void PauseUntil(SoundTime end);
  void BeginSound();
  void EndSound();

  Speaker& speaker_;
  SoundClock& clock_;
  SoundTime lastMoment_{0};  // of the last command or pause start
  SoundTime pauseEnd_{0};    // where the caller's last pause was meant to end
  SoundTime wokeAt_{0};      // and when the caller woke from it
  SoundTime toneEnd_{0};     // end of the last background tone
  bool gateOn_ = false;
  int soundDepth_ = 0;
  bool pausesHeld_ = false;  // inside a sound on a speaker without waveforms
};

}  // namespace tolv
