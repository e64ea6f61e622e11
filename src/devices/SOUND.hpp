// The SOUND module: the speaker driven directly (connected, disconnected, its
// pitch changed while it sounds) and the printer alarm built from it and from
// background tones. The timing and the device behind the speaker belong to
// the tone service (console/tones.hpp); these routines only say what to play.
#pragma once

#include "console/console.hpp"
#include "console/sound/tones.hpp"

namespace tolv {

// Connects the speaker: the oscillator restarts at its present pitch.
void SpeakerOn(Console& console);
// Disconnects the speaker: silence.
void SpeakerOff(Console& console);
// Sets the pitch to `frequency` Hz (divisor 1,193,180 / frequency, rounded to
// the nearest whole number) without connecting the speaker; 0 changes nothing.
void SetSpeakerFrequency(Console& console, const float& frequency);
// Ten falling sweeps, then a ten-note tune; returns while the last note sounds.
void PrinterAlarm(Console& console);

// The same routines on a tone service of the caller's choosing.
void SpeakerOn(Tones& tones);
void SpeakerOff(Tones& tones);
void SetSpeakerFrequency(Tones& tones, const float& frequency);
void PrinterAlarm(Tones& tones);

}  // namespace tolv
