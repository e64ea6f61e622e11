// Capture analysis: silence splits sounds; periods measured crossing to
// second-next crossing split pitches; a pitch is periods over the time they
// span, which averages the sample grid out.
#include "support/capture_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tolv::testing {

namespace {

int SilenceThreshold(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return std::max(1, peak / 10);
}

// A run of crossings [first, last] (indices into the crossings) of one pitch.
struct Run {
  std::size_t first;
  std::size_t last;
  double Period(const std::vector<double>& c) const { return (c[last] - c[first]) / ((last - first) / 2.0); }
};

std::vector<Run> RunsOfOnePeriod(const std::vector<double>& c) {
  std::vector<Run> runs;
  for (std::size_t k = 0; k + 2 < c.size(); ++k) {
    double period = c[k + 2] - c[k];
    if (!runs.empty() && runs.back().last == k + 1) {
      double mean = runs.back().Period(c);
      if (std::abs(period - mean) <= 1.0 + 0.005 * mean) {
        runs.back().last = k + 2;
        continue;
      }
    }
    runs.push_back({k, k + 2});
  }
  std::vector<Run> kept;
  for (const Run& run : runs)
    if (run.last - run.first >= 6 && c[run.last] - c[run.first] >= 0.005 * kCaptureRate) kept.push_back(run);
  return kept;
}

}  // namespace

std::vector<std::int16_t> ReadCapture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

std::vector<SampleSpan> Sounds(const std::vector<std::int16_t>& samples, double gapMilliseconds) {
  const int threshold = SilenceThreshold(samples);
  const auto minimumGap = static_cast<std::size_t>(gapMilliseconds * kCaptureRate / 1000.0);
  std::vector<SampleSpan> sounds;
  bool inSound = false;
  std::size_t lastLoud = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    bool loud = std::abs(static_cast<int>(samples[i])) > threshold;
    if (loud && !inSound) {
      sounds.push_back({i, i + 1});
      inSound = true;
    }
    if (loud) lastLoud = i;
    if (inSound && (loud || i - lastLoud < minimumGap)) continue;
    if (inSound) sounds.back().end = lastLoud + 1;
    inSound = false;
  }
  if (inSound) sounds.back().end = lastLoud + 1;
  return sounds;
}

std::vector<double> ZeroCrossings(const std::vector<std::int16_t>& samples, SampleSpan span) {
  std::vector<double> crossings;
  // A span may reach past a capture that was cut short: only samples count.
  const std::size_t end = std::min(span.end, samples.size());
  for (std::size_t i = span.begin + 1; i < end; ++i) {
    double before = samples[i - 1];
    double after = samples[i];
    if ((before > 0 && after < 0) || (before < 0 && after > 0))
      crossings.push_back(static_cast<double>(i - 1) + before / (before - after));
  }
  return crossings;
}

std::vector<PitchSegment> PitchSegments(const std::vector<std::int16_t>& samples, SampleSpan sound) {
  std::vector<double> c = ZeroCrossings(samples, sound);
  std::vector<Run> runs = RunsOfOnePeriod(c);
  std::vector<PitchSegment> segments;
  for (const Run& run : runs) segments.push_back({kCaptureRate / run.Period(c), 0, 0});
  if (segments.empty()) return segments;
  segments.front().begin = static_cast<double>(sound.begin);
  segments.back().end = static_cast<double>(sound.end);
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    // The change came after A's last crossing and before A's next one would
    // have come; and after B's crossing before its first would have come.
    double halfA = runs[i].Period(c) / 2;
    double halfB = runs[i + 1].Period(c) / 2;
    double lastA = c[runs[i].last];
    double firstB = c[runs[i + 1].first];
    double low = std::max(lastA, firstB - halfB);
    double high = std::min(lastA + halfA, firstB);
    double boundary = low <= high ? (low + high) / 2 : (lastA + firstB) / 2;
    segments[i].end = boundary;
    segments[i + 1].begin = boundary;
  }
  return segments;
}

}  // namespace tolv::testing
