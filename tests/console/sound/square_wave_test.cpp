// The oscillator and the wave timeline without a device: commands placed on
// samples, late commands, and a simulated run in which the program's thread
// oversleeps its pauses while the sound thread renders on time.
#include "console/sound/square_wave.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/sound/tones.hpp"
#include "devices/SOUND.hpp"
#include "support/capture_analysis.hpp"

namespace tolv::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::int16_t kAmplitude = 6000;
constexpr int kNotes[] = {333, 633, 1133, 1233, 1533, 1433, 1233, 1133, 533, 233};

std::vector<std::int16_t> RenderWave(SquareWave& wave, std::size_t count) {
  std::vector<std::int16_t> out(count);
  wave.Render(out.data(), out.size());
  return out;
}

// The [begin, end) stretches of non-silent samples.
std::vector<SampleSpan> LoudStretches(const std::vector<std::int16_t>& samples) {
  std::vector<SampleSpan> found;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (!found.empty() && found.back().end == i) {
      found.back().end = i + 1;
    } else {
      found.push_back({i, i + 1});
    }
  }
  return found;
}

struct LateCommandCase {
  const char* name;
  // Commands queued before rendering starts, then after `renderedFirst` samples.
  std::vector<WaveCommand> before;
  std::size_t renderedFirst;
  std::vector<WaveCommand> after;
  std::vector<std::pair<std::size_t, std::size_t>> loud;
};

class LateCommandTest : public ::testing::TestWithParam<LateCommandCase> {};

TEST_P(LateCommandTest, KeepsLengthsAndSpacingAndOnlyDelays) {
  const LateCommandCase& c = GetParam();
  // 1,000 Hz (divisor 1193): the wave changes sign often, never stays at 0.
  SquareWave wave(44100, kAmplitude);
  for (const WaveCommand& command : c.before) wave.Queue(command);
  std::vector<std::int16_t> samples = RenderWave(wave, c.renderedFirst);
  for (const WaveCommand& command : c.after) wave.Queue(command);
  std::vector<std::int16_t> rest = RenderWave(wave, 2000 - c.renderedFirst);
  samples.insert(samples.end(), rest.begin(), rest.end());

  std::vector<std::pair<std::size_t, std::size_t>> loud;
  for (const SampleSpan& span : LoudStretches(samples)) loud.emplace_back(span.begin, span.end);
  EXPECT_EQ(loud, c.loud);
}

constexpr auto kOn = WaveCommand::kGateOn;
constexpr auto kOff = WaveCommand::kGateOff;
constexpr auto kTone = WaveCommand::kTone;
constexpr auto kDivisor = WaveCommand::kDivisor;

INSTANTIATE_TEST_SUITE_P(
    Table, LateCommandTest,
    ::testing::Values(
        LateCommandCase{"on_time_tone", {{kTone, 100, 1193, 300}}, 0, {}, {{100, 400}}},
        LateCommandCase{
            "tone_sent_after_its_sample_keeps_its_length", {}, 500, {{kTone, 100, 1193, 300}}, {{500, 800}}},
        LateCommandCase{"what_follows_a_late_command_keeps_its_spacing",
                        {},
                        500,
                        {{kTone, 100, 1193, 300}, {kTone, 400, 1193, 300}, {kOff, 600}},
                        {{500, 1000}}},
        LateCommandCase{"stop_while_sounding", {{kTone, 100, 1193, 1000}, {kOff, 350}}, 0, {}, {{100, 350}}},
        LateCommandCase{"late_stop_still_cuts_after_as_long_a_sound",
                        {{kOn, 100}},
                        600,
                        {{kOff, 350}, {kOn, 400}, {kOff, 450}},
                        {{100, 600}, {650, 700}}},
        LateCommandCase{"silence_between_sounds_is_kept",
                        {{kTone, 100, 1193, 200}, {kTone, 700, 1193, 200}},
                        0,
                        {},
                        {{100, 300}, {700, 900}}},
        LateCommandCase{"a_pitch_change_alone_makes_no_sound", {{kDivisor, 100, 2712}}, 0, {}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(SquareWaveTest, APitchChangeBendsTheRunningWaveInsteadOfRestartingIt) {
  // 100 Hz is 441 samples a period. At sample 100, 0.2268 of a cycle in, the
  // pitch drops to 50 Hz: the high half ends after the remaining 0.2732 of a
  // cycle at 882 samples a cycle, 241 samples later. A restarted wave would
  // stay high for 441 samples after the change, an unbent one for 221 in all.
  SquareWave wave(44100, kAmplitude);
  wave.Queue({kOn, 0});
  wave.Queue({kDivisor, 0, 11932});  // 1,193,180 / 11,932 = 100.0 Hz
  wave.Queue({kDivisor, 100, 23864});
  std::vector<std::int16_t> samples = RenderWave(wave, 2000);
  auto firstLow = std::find(samples.begin(), samples.end(), static_cast<std::int16_t>(-kAmplitude));
  ASSERT_NE(firstLow, samples.end());
  EXPECT_NEAR(static_cast<double>(firstLow - samples.begin()), 341.0, 1.0);
}

TEST(SquareWaveTest, RestartForgetsTheDelayOfEarlierLateCommands) {
  SquareWave wave(44100, kAmplitude);
  RenderWave(wave, 500);
  wave.Queue({kTone, 100, 1193, 100});
  RenderWave(wave, 500);
  EXPECT_EQ(wave.Delay(), 400);
  wave.Restart(2000);
  EXPECT_EQ(wave.Delay(), 0);
  wave.Queue({kTone, 2100, 1193, 100});
  std::vector<std::int16_t> samples = RenderWave(wave, 300);
  std::vector<SampleSpan> loud = LoudStretches(samples);
  ASSERT_EQ(loud.size(), 1u);
  EXPECT_EQ(loud[0].begin, 100u);
  EXPECT_EQ(loud[0].end, 200u);
}

// A run in simulated time. The program's thread sleeps on this clock and
// wakes `late` after the moment it asked for, or `lateness(n)` for its n-th
// pause; meanwhile the sound thread renders what is due every `pace`, as the
// audio speaker's thread does, and the samples and when each was rendered
// are kept.
class SimulatedRun : public SoundClock {
 public:
  explicit SimulatedRun(std::function<SoundTime(int)> lateness) : lateness_(std::move(lateness)) {}

  WaveTimeline timeline{kStart};
  std::vector<std::int16_t> samples;
  std::vector<SoundTime> renderedAt;  // per sample

  SoundTime Now() override { return now_; }
  void SleepUntil(SoundTime moment) override {
    if (moment <= now_) return;
    AdvanceTo(moment + lateness_(pauses_++));
  }
  // The program spends `length` on something else.
  void Advance(SoundTime length) { AdvanceTo(now_ + length); }
  // Lets the sound thread play everything out.
  void Finish() {
    AdvanceTo(now_ + 1s);
    EXPECT_TRUE(timeline.Idle());
  }

  static constexpr SoundTime kStart{5'000'000};

 private:
  void AdvanceTo(SoundTime moment) {
    while (nextRender_ <= moment) {
      now_ = nextRender_;
      timeline.RenderDue(now_, samples);
      renderedAt.resize(samples.size(), now_);
      nextRender_ += kPace;
    }
    now_ = moment;
  }

  static constexpr SoundTime kPace{6250};
  std::function<SoundTime(int)> lateness_;
  SoundTime now_ = kStart;
  SoundTime nextRender_ = kStart;
  int pauses_ = 0;
};

// What the program plays in the simulated runs: the editor beep, the printer
// alarm, and three notes with a short rest; each with some time of the
// program's own before it.
void PlayEverything(Tones& tones, SimulatedRun& run) {
  tones.EditorBeep();
  run.Advance(200ms);
  PrinterAlarm(tones);
  run.Advance(500ms);
  tones.PlayTone(440, 1);
  tones.PlayTone(0, 0.5);
  tones.PlayTone(880, 1);
  tones.PlayTone(660, 2);
}

std::vector<std::int16_t> SimulatedSamples(const std::function<SoundTime(int)>& lateness) {
  SimulatedRun run(lateness);
  Tones tones{run.timeline, run};
  PlayEverything(tones, run);
  run.Finish();
  return run.samples;
}

TEST(WaveTimelineTest, OnTimeTheSoundsHaveTheirPitchesAndLengths) {
  std::vector<std::int16_t> samples = SimulatedSamples([](int) { return 0us; });
  std::vector<SampleSpan> sounds = Sounds(samples);
  // The beep, the alarm, then the notes: the rest of half a tick between the
  // first two is kept as silence, shorter than what lets the device rest.
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_NEAR(sounds[0].Milliseconds(), 99.0, 0.05);
  EXPECT_NEAR(sounds[1].Milliseconds(), 460.0 + 549.45, 0.05);
  EXPECT_NEAR(sounds[2].Milliseconds(), 54.95, 0.05);
  EXPECT_NEAR(static_cast<double>(sounds[3].begin - sounds[2].end) * 1000 / kCaptureRate, 27.47, 0.05);
  EXPECT_NEAR(sounds[3].Milliseconds(), 3 * 54.95, 0.05);

  // 460 ms of sweeps are 20,286 samples.
  std::vector<PitchSegment> tune = PitchSegments(samples, {sounds[1].begin + 20286, sounds[1].end});
  ASSERT_EQ(tune.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(tune[i].frequency, kNotes[i], kNotes[i] * 0.01) << "note " << i;
    EXPECT_NEAR(tune[i].Milliseconds(), 54.95, 1.0) << "note " << i;
  }
  std::vector<PitchSegment> last = PitchSegments(samples, sounds[3]);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_NEAR(last[0].frequency, 880, 9);
  EXPECT_NEAR(last[1].frequency, 660, 7);
  EXPECT_NEAR(last[1].Milliseconds(), 109.9, 1.0);
}

struct LateWakeCase {
  const char* name;
  std::function<SoundTime(int)> lateness;
};

class LateWakeTest : public ::testing::TestWithParam<LateWakeCase> {};

TEST_P(LateWakeTest, WakingLateChangesNoSample) {
  std::vector<std::int16_t> onTime = SimulatedSamples([](int) { return 0us; });
  std::vector<std::int16_t> late = SimulatedSamples(GetParam().lateness);
  ASSERT_EQ(late.size(), onTime.size());
  EXPECT_TRUE(late == onTime);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LateWakeTest,
    ::testing::Values(LateWakeCase{"every_pause_2ms", [](int) { return 2ms; }},
                      LateWakeCase{"every_pause_20ms", [](int) { return 20ms; }},
                      LateWakeCase{"every_pause_50ms", [](int) { return 50ms; }},
                      // The beep's two pauses, then the alarm's: its first
                      // step, its last step before the tune, a note's wait.
                      LateWakeCase{
                          "single_pauses_50ms",
                          [](int n) { return n == 1 || n == 2 || n == 231 || n == 233 ? 50ms : 0ms; }},
                      LateWakeCase{"alternating_0_and_50ms", [](int n) { return n % 2 == 0 ? 50ms : 0ms; }}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(WaveTimelineTest, AWakeLaterThanTheTimelineCanWaitDelaysTheRestButCutsNothing) {
  // The wait at the end of the sweeps (the 230th pause) is 90 ms late. The
  // timeline waits there until 65 ms have passed, then plays on 50 ms behind
  // the clock, so when the commands come the last sweep step has sounded 40
  // ms longer, less up to one rendering's worth. The tune that follows is
  // whole, one tick a note.
  SimulatedRun run([](int n) { return n == 229 ? 90ms : 0ms; });
  Tones tones{run.timeline, run};
  PrinterAlarm(tones);
  run.Finish();

  std::vector<SampleSpan> sounds = Sounds(run.samples);
  ASSERT_EQ(sounds.size(), 1u);
  // (Within a sample or two of the grid.)
  EXPECT_GE(sounds[0].Milliseconds(), 460.0 + 549.45 + 40.0 - 6.25 - 0.05);
  EXPECT_LE(sounds[0].Milliseconds(), 460.0 + 549.45 + 40.0 + 0.05);
  std::vector<PitchSegment> segments = PitchSegments(run.samples, sounds[0]);
  ASSERT_GE(segments.size(), 10u);
  segments.erase(segments.begin(), segments.end() - 10);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_NEAR(segments[i].frequency, kNotes[i], kNotes[i] * 0.01) << "note " << i;
    EXPECT_NEAR(segments[i].Milliseconds(), 54.95, 1.0) << "note " << i;
  }
}

TEST(WaveTimelineTest, AToneIsRenderedWithinSixtyMillisecondsOfTheCall) {
  SimulatedRun run([](int) { return 0us; });
  Tones tones{run.timeline, run};
  run.Advance(3141us);  // the call falls between two renderings
  SoundTime called = run.Now();
  tones.PlayTone(440, 1);
  run.Finish();

  auto first = std::find_if(run.samples.begin(), run.samples.end(), [](std::int16_t s) { return s != 0; });
  ASSERT_NE(first, run.samples.end());
  SoundTime renderedAt = run.renderedAt[static_cast<std::size_t>(first - run.samples.begin())];
  EXPECT_GE(renderedAt - called, 50ms) << "late commands need the lag";
  EXPECT_LE(renderedAt - called, 60ms);
}

TEST(WaveTimelineTest, StopWhileSoundingCutsTheToneWhereTheProgramStoppedIt) {
  SimulatedRun run([](int) { return 20ms; });
  Tones tones{run.timeline, run};
  tones.PlayTone(440, 100);
  run.Advance(10ms);
  tones.Stop();
  run.Advance(300ms);
  tones.PlayTone(880, 1);
  run.Finish();

  std::vector<SampleSpan> sounds = Sounds(run.samples);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_NEAR(sounds[0].Milliseconds(), 10.0, 0.05);
  EXPECT_NEAR(sounds[1].Milliseconds(), 54.95, 0.05);
}

TEST(WaveTimelineTest, ALongSilenceLetsTheTimelineRestAndRendersNothing) {
  SimulatedRun run([](int) { return 0us; });
  Tones tones{run.timeline, run};
  tones.PlayTone(440, 1);
  tones.PlayTone(0, 18.2);  // a second of the program's own silence
  bool restedBetween = false;
  // Poll while the silence lasts, as the audio thread's waiting does.
  for (int i = 0; i < 50; ++i) {
    run.Advance(10ms);
    restedBetween = restedBetween || run.timeline.Idle();
  }
  tones.PlayTone(880, 1);
  run.Finish();

  EXPECT_TRUE(restedBetween);
  std::vector<SampleSpan> sounds = Sounds(run.samples);
  ASSERT_EQ(sounds.size(), 2u);
  // Each sound with at most its tail of silence and one rendering after it.
  EXPECT_LT(static_cast<double>(run.samples.size()) * 1000 / kCaptureRate, 2 * (54.95 + 40 + 6.25));
}

}  // namespace
}  // namespace tolv::testing
