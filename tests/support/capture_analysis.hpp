// Reading back what the speaker played: a raw capture of 16-bit mono samples
// cut into sounds at silent gaps, and each sound cut into stretches of one
// pitch by the lengths of its periods (zero crossings, so the square wave's
// duty cycle and the sample grid matter little).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolv::testing {

inline constexpr double kCaptureRate = 44100.0;

// The samples of a raw S16_LE capture file; empty when it cannot be read.
std::vector<std::int16_t> ReadCapture(const std::string& path);

// A stretch of samples, [begin, end).
struct SampleSpan {
  std::size_t begin;
  std::size_t end;
  std::size_t Length() const { return end > begin ? end - begin : 0; }
  double Milliseconds() const { return static_cast<double>(Length()) * 1000.0 / kCaptureRate; }
};

// The sounds of a capture: stretches separated by at least `gapMilliseconds`
// of silence (samples within a tenth of the peak).
std::vector<SampleSpan> Sounds(const std::vector<std::int16_t>& samples, double gapMilliseconds = 2.0);

// The moments, in samples, where the wave crosses zero inside `span` (as far
// as the samples go), each placed between its two samples by linear
// interpolation.
std::vector<double> ZeroCrossings(const std::vector<std::int16_t>& samples, SampleSpan span);

// A stretch of one pitch: its frequency and where it starts and ends, in samples.
struct PitchSegment {
  double frequency;
  double begin;
  double end;
  double Milliseconds() const { return (end - begin) * 1000.0 / kCaptureRate; }
};

// The pitches of one sound, in order. Consecutive full periods belong to one
// pitch while each stays within a sample (plus half a percent) of their mean;
// runs shorter than three periods or 5 ms are the seams between pitches and
// are left out. A boundary is put midway through the window where the change
// must have happened; the sound's own edges are exact.
std::vector<PitchSegment> PitchSegments(const std::vector<std::int16_t>& samples, SampleSpan sound);

}  // namespace tolv::testing
