// The SOUND module: the speaker driven directly (connected, disconnected, its
// pitch changed while it sounds) and the printer alarm built from it and from
// background tones. The timing and the device behind the speaker belong to
// the tone service (console/tones.hpp); these routines only say what to play.
#pragma once

#include "base/presenter.hpp"
#include "console/sound/tones.hpp"

namespace tolv {

// Connects the speaker: the oscillator restarts at its present pitch.
void SpeakerOn(Tones& tones);
// Disconnects the speaker: silence.
void SpeakerOff(Tones& tones);
// Sets the pitch to `frequency` Hz (divisor 1,193,180 / frequency, rounded to
// the nearest whole number) without connecting the speaker; 0 changes nothing.
void SetSpeakerFrequency(Tones& tones, const float& frequency);
// Ten falling sweeps, then a ten-note tune; returns while the last note sounds.
void PrinterAlarm(Tones& tones);
// PrinterAlarm, once `screen` is presented: the alarm keeps the program for a
// second, and what it is about is on the screen before it starts.
void PrinterAlarm(Presenter& screen, Tones& tones);

}  // namespace tolv
