// The tone service on a recording speaker and a hand-moved clock: PlayTone's
// errors and waiting rules, the divisors, the editor beep, and the timeline
// that keeps lengths exact when the program wakes late.
#include "console/sound/tones.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/console_fixture.hpp"
#include "support/recording_speaker.hpp"

namespace tolv::testing {
namespace {

using std::chrono::microseconds;
using namespace std::chrono_literals;

constexpr microseconds kTick{54945};

class TonesTest : public ::testing::Test {
 protected:
  RecordingSpeaker speaker;
  ManualSoundClock clock;
  Tones tones{speaker, clock};
  const SoundTime start = clock.now;

  // The stretches played so far, their moments counted from the test's start.
  std::vector<PlayedStretch> PlayedSinceStart(SoundTime until) const {
    std::vector<PlayedStretch> played = speaker.Played(start + until);
    for (PlayedStretch& stretch : played) {
      stretch.from -= start;
      stretch.to -= start;
    }
    return played;
  }
};

struct ToneRequest {
  int frequency;
  double ticks;
  bool accepted;
};

class ToneRequestTest : public TonesTest, public ::testing::WithParamInterface<ToneRequest> {};

TEST_P(ToneRequestTest, OutOfRangeIsErrorFiveBeforeAnythingHappens) {
  // A tone is sounding, so a refused request must neither wait for it nor stop it.
  tones.PlayTone(440, 3);
  std::size_t commandsBefore = speaker.commands.size();
  const ToneRequest& request = GetParam();

  int code = ErrorCodeOf([&] { tones.PlayTone(request.frequency, request.ticks); });

  if (request.accepted) {
    EXPECT_EQ(code, 0);
  } else {
    EXPECT_EQ(code, kErrOutOfRange);
    EXPECT_EQ(speaker.commands.size(), commandsBefore);
    EXPECT_EQ(clock.now, start);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToneRequestTest,
    ::testing::Values(ToneRequest{440, -1, false}, ToneRequest{440, -0.001, false},
                      ToneRequest{440, 65536, false}, ToneRequest{440, 70000, false},
                      ToneRequest{440, 65535.99, true}, ToneRequest{440, 0.001, true},
                      ToneRequest{1, 1, false}, ToneRequest{36, 1, false}, ToneRequest{37, 1, true},
                      ToneRequest{-1, 1, false}, ToneRequest{-440, 1, false}, ToneRequest{32767, 1, true},
                      ToneRequest{32768, 1, false}, ToneRequest{0, 1, true}, ToneRequest{440, 0, true},
                      // No length stops the tone before any frequency is looked at.
                      ToneRequest{20, 0, true}, ToneRequest{-440, 0, true}, ToneRequest{40000, 0, true},
                      ToneRequest{20, -1, false}, ToneRequest{20, 65536, false}));

// One PlayTone call of a sequence: the program's own time spent before it,
// the request, and how long the call must keep its caller.
struct ToneStep {
  microseconds busyBefore;
  int frequency;
  double ticks;
  microseconds expectedWait;
};

struct ToneSequence {
  const char* name;
  std::vector<ToneStep> steps;
  std::vector<PlayedStretch> expectedPlayed;  // counted from the first call
};

class ToneSequenceTest : public TonesTest, public ::testing::WithParamInterface<ToneSequence> {};

TEST_P(ToneSequenceTest, WaitsForTheToneBeforeAndReturnsWhileItsOwnSounds) {
  const ToneSequence& sequence = GetParam();
  for (const ToneStep& step : sequence.steps) {
    clock.Advance(step.busyBefore);
    SoundTime called = clock.now;
    tones.PlayTone(step.frequency, step.ticks);
    EXPECT_EQ(clock.now - called, step.expectedWait) << "the call of " << step.frequency << " Hz";
  }
  EXPECT_EQ(PlayedSinceStart(microseconds{10'000'000}), sequence.expectedPlayed);
}

// 440 Hz is divisor 2712, 880 Hz 1356.
INSTANTIATE_TEST_SUITE_P(
    Table, ToneSequenceTest,
    ::testing::Values(ToneSequence{"one after the other without a gap",
                                   {{0us, 440, 1, 0us}, {0us, 880, 2, kTick}},
                                   {{0us, kTick, 2712}, {kTick, kTick + 2 * kTick, 1356}}},
                      ToneSequence{"the program's own time shortens the wait",
                                   {{0us, 440, 1, 0us}, {20000us, 880, 1, kTick - 20000us}},
                                   {{0us, kTick, 2712}, {kTick, 2 * kTick, 1356}}},
                      ToneSequence{"a call after the tone has ended starts at once",
                                   {{0us, 440, 1, 0us}, {100000us, 880, 1, 0us}},
                                   {{0us, kTick, 2712}, {100000us, 100000us + kTick, 1356}}},
                      ToneSequence{"silence takes its time too",
                                   {{0us, 0, 1, 0us}, {0us, 440, 1, kTick}},
                                   {{kTick, 2 * kTick, 2712}}},
                      ToneSequence{"zero ticks stops the tone at once and frees the next",
                                   {{0us, 440, 5, 0us}, {10000us, 440, 0, 0us}, {0us, 880, 1, 0us}},
                                   {{0us, 10000us, 2712}, {10000us, 10000us + kTick, 1356}}},
                      ToneSequence{"zero ticks stops the tone whatever the frequency",
                                   {{0us, 440, 5, 0us}, {10000us, 20, 0, 0us}, {5000us, -1, 0, 0us}},
                                   {{0us, 10000us, 2712}}},
                      ToneSequence{"zero ticks with nothing sounding changes nothing",
                                   {{0us, 440, 1, 0us}, {60000us, 880, 0, 0us}},
                                   {{0us, kTick, 2712}}},
                      ToneSequence{"fractional ticks",
                                   {{0us, 440, 0.5, 0us}, {0us, 440, 2.25, 27473us}},
                                   {{0us, 27473us, 2712}, {27473us, 27473us + 123626us, 2712}}}),
    [](const auto& instance) {
      std::string name = instance.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(DivisorOfFrequencyTest, NearestWholeNumberOfTheTimerClock) {
  struct Case {
    double frequency;
    std::uint16_t divisor;
  };
  for (Case c : {Case{150, 0x1F13}, Case{640, 0x0748}, Case{37, 32248}, Case{32767, 36}, Case{896, 1332},
                 Case{1000, 1193}, Case{233, 5121},
                 // 1,193,180 / 477,272 is exactly 2.5: halves go to the even neighbour.
                 Case{477272, 2}, Case{-150, static_cast<std::uint16_t>(-7955)}})
    EXPECT_EQ(DivisorOfFrequency(c.frequency), c.divisor) << c.frequency << " Hz";
}

TEST(TicksToTimeTest, ATickIsOneEighteenPointTwoThOfASecond) {
  EXPECT_EQ(TicksToTime(1), kTick);
  EXPECT_EQ(TicksToTime(18.2), microseconds{1'000'000});
  EXPECT_EQ(TicksToTime(65535), microseconds{3'600'824'176});
}

TEST_F(TonesTest, ATonesPitchIsTheTimerClockOverItsDivisor) {
  tones.PlayTone(1000, 1);
  ASSERT_EQ(speaker.Commands(SpeakerCommand::kTone).size(), 1u);
  EXPECT_NEAR(PitchOfDivisor(speaker.Commands(SpeakerCommand::kTone)[0].divisor), 1000.151, 0.001);
}

TEST_F(TonesTest, EditorBeepIsTwoFallingTonesTheSecondThirteenNinthsAsLong) {
  tones.EditorBeep();

  std::vector<PlayedStretch> played = PlayedSinceStart(microseconds{1'000'000});
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].divisor, 1331);
  EXPECT_EQ(played[1].divisor, 1587);
  EXPECT_EQ(played[0].from, 0us);
  EXPECT_EQ(played[0].to, played[1].from);
  microseconds first = played[0].to - played[0].from;
  microseconds second = played[1].to - played[1].from;
  EXPECT_EQ(second.count() * 9, first.count() * 13);
  EXPECT_GE(first + second, 80000us);
  EXPECT_LE(first + second, 120000us);
  // The caller is kept until the beep has sounded, and the speaker is off again.
  EXPECT_EQ(clock.now - start, first + second);
  EXPECT_FALSE(tones.SpeakerIsOn());
}

TEST_F(TonesTest, EditorBeepLeavesAConnectedSpeakerConnected) {
  tones.SpeakerOn();
  tones.EditorBeep();
  EXPECT_TRUE(tones.SpeakerIsOn());
  EXPECT_TRUE(speaker.Commands(SpeakerCommand::kGateOff).empty());
  // Still sounding (now at the beep's second pitch) long after the beep.
  EXPECT_EQ(PlayedSinceStart(microseconds{500'000}).back().to, microseconds{500'000});
}

// A clock whose pauses overshoot, as a busy machine's do.
class LateClock : public ManualSoundClock {
 public:
  explicit LateClock(microseconds late = 700us) : late_(late) {}
  void SleepUntil(SoundTime moment) override { ManualSoundClock::SleepUntil(moment + late_); }

 private:
  microseconds late_;
};

class LateWakingTest : public ::testing::TestWithParam<microseconds> {};

TEST_P(LateWakingTest, StretchesNothingAndKeepsEveryMoment) {
  RecordingSpeaker speaker;
  LateClock clock{GetParam()};
  Tones tones{speaker, clock};
  SoundTime start = clock.now;

  tones.EditorBeep();
  tones.SpeakerOn();
  tones.SetDivisor(2000);
  tones.Hold(2000us);
  tones.SetDivisor(1000);
  tones.Hold(2000us);
  tones.SpeakerOff();
  tones.PlayTone(440, 1);
  tones.PlayTone(880, 1);
  tones.PlayTone(0, 1);
  tones.PlayTone(660, 2);

  // Every moment where it would be had the pauses ended on time.
  EXPECT_EQ(speaker.Played(start + 10'000'000us),
            (std::vector<PlayedStretch>{{start, start + 40500us, 1331},
                                        {start + 40500us, start + 99000us, 1587},
                                        {start + 99000us, start + 101000us, 2000},
                                        {start + 101000us, start + 103000us, 1000},
                                        {start + 103000us, start + 103000us + kTick, 2712},
                                        {start + 103000us + kTick, start + 103000us + 2 * kTick, 1356},
                                        {start + 103000us + 3 * kTick, start + 103000us + 5 * kTick, 1808}}));
}

INSTANTIATE_TEST_SUITE_P(Table, LateWakingTest,
                         ::testing::Values(0us, 700us, 2000us, 20000us, 50000us, 80000us),
                         [](const auto& instance) { return std::to_string(instance.param.count()) + "us"; });

TEST(TonesTimelineTest, TimeSoonAfterAWakeIsLatenessAndLongerIsTheProgramsOwn) {
  // After waking (late), the thread does not get to its next command for a
  // while: kept from a processor, it loses up to 50 ms without a sound being
  // stretched; beyond that the program was busy with something else, and the
  // speaker sounded all along.
  struct Case {
    microseconds busy;
    microseconds firstPitch;
  };
  for (Case c : {Case{0us, 2000us}, Case{5000us, 2000us}, Case{49000us, 2000us}, Case{80000us, 82000us}}) {
    RecordingSpeaker speaker;
    LateClock clock;
    Tones tones{speaker, clock};
    SoundTime start = clock.now;

    tones.SpeakerOn();
    tones.SetDivisor(2000);
    tones.Hold(2000us);
    clock.Advance(c.busy);
    tones.SetDivisor(1000);
    tones.Hold(2000us);
    tones.SpeakerOff();

    EXPECT_EQ(speaker.Played(start + 1'000'000us),
              (std::vector<PlayedStretch>{{start, start + c.firstPitch, 2000},
                                          {start + c.firstPitch, start + c.firstPitch + 2000us, 1000}}))
        << c.busy.count() << " us";
  }
}

TEST_F(TonesTest, EveryPauseAnnouncesTheMomentOfTheNextCommand) {
  // A speaker that renders ahead learns where to wait for the command that
  // ends the pause, so a late wake does not stretch what it plays.
  tones.SpeakerOn();
  tones.Hold(2000us);
  tones.SpeakerOff();
  tones.PlayTone(440, 1);
  tones.PlayTone(880, 1);

  std::vector<SpeakerCommand::Kind> kinds;
  std::vector<SoundTime> moments;
  for (const SpeakerCommand& command : speaker.commands) {
    if (command.kind == SpeakerCommand::kBeginSound || command.kind == SpeakerCommand::kEndSound) continue;
    kinds.push_back(command.kind);
    moments.push_back(command.at - start);
  }
  using K = SpeakerCommand;
  EXPECT_EQ(kinds, (std::vector<SpeakerCommand::Kind>{K::kGateOn, K::kAwait, K::kGateOff, K::kTone, K::kAwait,
                                                      K::kTone}));
  EXPECT_EQ(moments, (std::vector<SoundTime>{0us, 2000us, 2000us, 2000us, 2000us + kTick, 2000us + kTick}));
}

TEST_F(TonesTest, StopSilencesTheSoundingToneAndTheNextToneDoesNotWait) {
  tones.PlayTone(440, 100);
  clock.Advance(10000us);
  tones.Stop();
  SoundTime stopped = clock.now;
  tones.PlayTone(880, 1);

  EXPECT_EQ(clock.now, stopped);
  EXPECT_EQ(PlayedSinceStart(10'000'000us),
            (std::vector<PlayedStretch>{{0us, 10000us, 2712}, {10000us, 10000us + kTick, 1356}}));
}

TEST_F(TonesTest, StopDisconnectsADirectlyDrivenSpeaker) {
  tones.SpeakerOn();
  clock.Advance(30000us);
  tones.Stop();
  EXPECT_FALSE(tones.SpeakerIsOn());
  EXPECT_EQ(PlayedSinceStart(1'000'000us).back().to, 30000us);
}

TEST_F(TonesTest, EachToneAndTheBeepAreOneSoundAndSilenceIsNone) {
  tones.PlayTone(0, 1);
  tones.PlayTone(440, 1);
  tones.EditorBeep();

  std::vector<SpeakerCommand::Kind> kinds;
  for (const SpeakerCommand& command : speaker.commands)
    if (command.kind != SpeakerCommand::kAwait) kinds.push_back(command.kind);
  using K = SpeakerCommand;
  EXPECT_EQ(kinds, (std::vector<SpeakerCommand::Kind>{K::kBeginSound, K::kTone, K::kEndSound, K::kBeginSound,
                                                      K::kDivisor, K::kGateOn, K::kDivisor, K::kGateOff,
                                                      K::kEndSound}));
}

}  // namespace
}  // namespace tolv::testing
