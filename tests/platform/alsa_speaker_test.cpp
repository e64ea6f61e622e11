// The sound card speaker, heard through ALSA's file plugin: the default PCM is
// a capture file (a config of the test's own, standalone, so nothing of the
// machine's setup takes part), and the pitches, order and lengths of what the
// program played are measured back from the samples.
#include "platform/alsa_speaker.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/sound/tones.hpp"
#include "devices/SOUND.hpp"
#include "platform/speaker_choice.hpp"
#include "platform/steady_sound_clock.hpp"
#include "support/capture_analysis.hpp"
#include "support/recording_speaker.hpp"
#include "support/scoped_env.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kNotes[] = {333, 633, 1133, 1233, 1533, 1433, 1233, 1133, 533, 233};
constexpr double kTickMs = 1000.0 / 18.2;

void ExpectPitches(const std::vector<PitchSegment>& segments, const std::vector<double>& expected) {
  ASSERT_EQ(segments.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(segments[i].frequency, expected[i], expected[i] * 0.02) << "segment " << i;
}

class AlsaCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tolv-sound-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    capture_ = dir_ / "capture.raw";
    std::ofstream(dir_ / "asound.conf") << "pcm.!default {\n"
                                           "  type file\n"
                                           "  slave.pcm { type null }\n"
                                           "  file \""
                                        << capture_.string()
                                        << "\"\n"
                                           "  format \"raw\"\n"
                                           "  truncate true\n"
                                           "}\n";
    config_.emplace("ALSA_CONFIG_PATH", (dir_ / "asound.conf").c_str());
  }
  void TearDown() override {
    config_.reset();
    fs::remove_all(dir_);
  }

  // Plays `play` through a freshly opened sound card speaker, the program's
  // pauses on `clock`, and answers the samples the device received.
  std::vector<std::int16_t> Capture(const std::function<void(Tones&)>& play, SoundClock& clock) {
    std::unique_ptr<AlsaSpeaker> speaker = AlsaSpeaker::Open();
    EXPECT_NE(speaker, nullptr) << "the capture device did not open";
    if (!speaker) return {};
    Tones tones{*speaker, clock};
    play(tones);
    speaker->WaitUntilQuiet();
    speaker.reset();
    return ReadCapture(capture_.string());
  }
  std::vector<std::int16_t> Capture(const std::function<void(Tones&)>& play) {
    SteadySoundClock clock;
    return Capture(play, clock);
  }

  fs::path dir_;
  fs::path capture_;
  std::optional<ScopedEnv> config_;
};

TEST_F(AlsaCaptureTest, EditorBeepIsTwoFallingPitchesTheSecondThirteenNinthsAsLong) {
  std::vector<std::int16_t> samples = Capture([](Tones& tones) { tones.EditorBeep(); });

  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u);
  const SampleSpan sound = sounds[0];
  std::vector<PitchSegment> segments = PitchSegments(samples, sound);
  ExpectPitches(segments, {1193180.0 / 1331, 1193180.0 / 1587});
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_NEAR(segments[1].Milliseconds() / segments[0].Milliseconds(), 13.0 / 9.0, 13.0 / 9.0 * 0.02);
  EXPECT_NEAR(sound.Milliseconds(), 99.0, 1.0);
}

TEST_F(AlsaCaptureTest, TenNotesPlayInOrderOneTickEachWithoutGaps) {
  std::vector<std::int16_t> samples = Capture([](Tones& tones) {
    for (int note : kNotes) tones.PlayTone(note, 1);
  });

  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u);
  const SampleSpan sound = sounds[0];
  std::vector<PitchSegment> segments = PitchSegments(samples, sound);
  ExpectPitches(segments, std::vector<double>(std::begin(kNotes), std::end(kNotes)));
  for (const PitchSegment& segment : segments) EXPECT_NEAR(segment.Milliseconds(), kTickMs, 2.0);
  EXPECT_NEAR(sound.Milliseconds(), 10 * kTickMs, 1.0);
}

// Half a period of `frequency`, in samples.
double HalfPeriod(double frequency) { return kCaptureRate / frequency / 2; }

TEST_F(AlsaCaptureTest, ASweepBendsOneContinuousWave) {
  // The alarm's first sweep, each pitch held a tick so that it can be measured.
  std::vector<std::int16_t> samples = Capture([](Tones& tones) {
    SpeakerOn(tones);
    for (int k = 190; k >= 150; k -= 10) {
      const float frequency = static_cast<float>(k);
      SetSpeakerFrequency(tones, frequency);
      tones.Hold(TicksToTime(1));
    }
    SpeakerOff(tones);
  });

  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u);
  const SampleSpan sound = sounds[0];
  ExpectPitches(PitchSegments(samples, sound), {190, 180, 170, 160, 150});
  // A wave restarted at a pitch change would show a half period shorter than
  // the highest pitch's or longer than the lowest's.
  std::vector<double> crossings = ZeroCrossings(samples, sound);
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    EXPECT_GE(crossings[i] - crossings[i - 1], HalfPeriod(190) - 1.5) << "at sample " << crossings[i];
    EXPECT_LE(crossings[i] - crossings[i - 1], HalfPeriod(150) + 1.5) << "at sample " << crossings[i];
  }
}

// The printer alarm as captured: one sound of 230 pitches of 2 ms, then ten
// ticks, with nothing lost, cut or stretched.
void ExpectWholeAlarm(const std::vector<std::int16_t>& samples) {
  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u) << "a gap inside the alarm";
  const SampleSpan sound = sounds[0];
  const double tuneMs = 10 * kTickMs;
  ASSERT_NEAR(sound.Milliseconds(), 460.0 + tuneMs, 3.0);
  const auto at = [&](double milliseconds) {
    return sound.begin + static_cast<std::size_t>(milliseconds * kCaptureRate / 1000);
  };
  // The sweeps run from 190 down to 640 Hz at most and 150 at least. Within a
  // pass the wave bends without a break, so every half period lies between
  // those of the extreme pitches; only where a pass starts afresh may one
  // fall outside. A wave restarted at every 2 ms pitch would stay high for
  // whole passes instead.
  std::vector<double> crossings = ZeroCrossings(samples, {sound.begin, at(455)});
  int outside = 0;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    double half = crossings[i] - crossings[i - 1];
    if (half < HalfPeriod(640) - 1.5 || half > HalfPeriod(150) + 1.5) ++outside;
    EXPECT_LE(half, 2 * HalfPeriod(150)) << "at sample " << crossings[i];
  }
  EXPECT_LE(outside, 9);
  EXPECT_GT(crossings.size(), 300u);
  // Then the ten notes, straight after the sweeps, one tick each.
  std::vector<PitchSegment> notes = PitchSegments(samples, {at(460), sound.end});
  ExpectPitches(notes, std::vector<double>(std::begin(kNotes), std::end(kNotes)));
  for (std::size_t i = 0; i + 1 < notes.size(); ++i)
    EXPECT_NEAR(notes[i].Milliseconds(), kTickMs, 1.0) << "note " << i;
}

TEST_F(AlsaCaptureTest, PrinterAlarmSweepsAsContinuousWavesThenPlaysItsTune) {
  ExpectWholeAlarm(Capture([](Tones& tones) { PrinterAlarm(tones); }));
}

// The steady clock, with the program's thread waking from some of its pauses
// 30 ms late, on top of whatever lateness the machine adds of its own.
class OversleepingClock : public SteadySoundClock {
 public:
  explicit OversleepingClock(std::function<bool(int)> late) : late_(std::move(late)) {}
  void SleepUntil(SoundTime moment) override {
    SteadySoundClock::SleepUntil(late_(pauses_++) ? moment + std::chrono::milliseconds(30) : moment);
  }

 private:
  std::function<bool(int)> late_;
  int pauses_ = 0;
};

TEST_F(AlsaCaptureTest, TheAlarmLosesNothingWhenTheProgramWakesLate) {
  // Late at the first sweep step, at every 37th, at the end of the sweeps and
  // at the waits for the notes.
  OversleepingClock clock([](int pause) { return pause == 0 || pause % 37 == 0 || pause >= 229; });
  ExpectWholeAlarm(Capture([](Tones& tones) { PrinterAlarm(tones); }, clock));
}

TEST_F(AlsaCaptureTest, NothingIsWrittenWhileNothingSounds) {
  std::vector<std::int16_t> samples = Capture([](Tones& tones) {
    tones.PlayTone(440, 1);
    tones.PlayTone(0, 9);  // half a second of the program's own silence
    tones.PlayTone(880, 1);
  });
  // Two sounds, and far fewer samples than the half second between them.
  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 2u);
  ExpectPitches(PitchSegments(samples, sounds[0]), {440});
  ExpectPitches(PitchSegments(samples, sounds[1]), {880});
  EXPECT_LT(static_cast<double>(samples.size()), 0.3 * kCaptureRate);
}

TEST_F(AlsaCaptureTest, TheDeviceIsOpenedOnTheFirstSound) {
  ScopedEnv ssh{"SSH_CONNECTION", nullptr};
  ScopedEnv sshTty{"SSH_TTY", nullptr};
  ScriptedTerminal terminal;
  std::unique_ptr<Speaker> speaker = OpenSpeaker(terminal);
  EXPECT_FALSE(fs::exists(capture_)) << "opened before anything sounded";
  {
    SteadySoundClock clock;
    Tones tones{*speaker, clock};
    tones.PlayTone(440, 1);
    EXPECT_TRUE(fs::exists(capture_));
  }
  auto* audio = dynamic_cast<AlsaSpeaker*>(dynamic_cast<SpeakerOnFirstSound&>(*speaker).Made());
  ASSERT_NE(audio, nullptr) << "the sound card, not the bell";
  audio->WaitUntilQuiet();
  speaker.reset();
  std::vector<std::int16_t> samples = ReadCapture(capture_.string());
  std::vector<SampleSpan> sounds = Sounds(samples);
  ASSERT_EQ(sounds.size(), 1u);
  ExpectPitches(PitchSegments(samples, sounds[0]), {440});
  EXPECT_EQ(terminal.Bells(), 0);
}

TEST_F(AlsaCaptureTest, OverSshTheDeviceIsNotOpenedAndSoundsRingTheBell) {
  ScopedEnv ssh{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"};
  ScriptedTerminal terminal;
  std::unique_ptr<Speaker> speaker = OpenSpeaker(terminal);
  ManualSoundClock clock;
  Tones tones{*speaker, clock};

  PrinterAlarm(tones);
  tones.EditorBeep();

  EXPECT_EQ(terminal.Bells(), 2);
  EXPECT_FALSE(fs::exists(capture_));
}

}  // namespace
}  // namespace tolv::testing
