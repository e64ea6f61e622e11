// The SOUND routines on a recording speaker: the divisors, the gate, and the
// printer alarm's 230 sweep steps and ten notes in their order and lengths.
#include "devices/SOUND.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "console/sound/bell_speaker.hpp"
#include "support/console_fixture.hpp"
#include "support/recording_speaker.hpp"

namespace tolv::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::microseconds kTick{54945};

// The tune's notes and the divisors 1,193,180 / f rounded to the nearest.
struct Note {
  int frequency;
  std::uint16_t divisor;
};
constexpr Note kNotes[] = {{333, 3583}, {633, 1885}, {1133, 1053}, {1233, 968}, {1533, 778},
                           {1433, 833}, {1233, 968}, {1133, 1053}, {533, 2239}, {233, 5121}};

// The divisors of every sweep pitch, 150 to 640 Hz.
const std::map<int, std::uint16_t> kSweepDivisors = {
    {150, 7955}, {160, 7457}, {170, 7019}, {180, 6629}, {190, 6280}, {200, 5966}, {210, 5682}, {220, 5424},
    {230, 5188}, {240, 4972}, {250, 4773}, {260, 4589}, {270, 4419}, {280, 4261}, {290, 4114}, {300, 3977},
    {310, 3849}, {320, 3729}, {330, 3616}, {340, 3509}, {350, 3409}, {360, 3314}, {370, 3225}, {380, 3140},
    {390, 3059}, {400, 2983}, {410, 2910}, {420, 2841}, {430, 2775}, {440, 2712}, {450, 2652}, {460, 2594},
    {470, 2539}, {480, 2486}, {490, 2435}, {500, 2386}, {510, 2340}, {520, 2295}, {530, 2251}, {540, 2210},
    {550, 2169}, {560, 2131}, {570, 2093}, {580, 2057}, {590, 2022}, {600, 1989}, {610, 1956}, {620, 1924},
    {630, 1894}, {640, 1864}};

// The sweep pitches as the alarm is described: pass i (1 to 10) falls from
// 140 + 50i to 140 + 10i Hz in steps of 10.
std::vector<int> SweepPitches() {
  std::vector<int> pitches;
  for (int pass = 1; pass <= 10; ++pass)
    for (int k = 140 + 50 * pass; k >= 140 + 10 * pass; k -= 10) pitches.push_back(k);
  return pitches;
}

class SoundTest : public ::testing::Test {
 protected:
  RecordingSpeaker speaker;
  ManualSoundClock clock;
  Tones tones{speaker, clock};
  const SoundTime start = clock.now;
};

TEST_F(SoundTest, SetSpeakerFrequencyLoadsTheNearestDivisorAndNothingElse) {
  struct Case {
    float frequency;
    std::uint16_t divisor;
  };
  for (Case c : {Case{150, 0x1F13}, Case{640, 0x0748}, Case{190, 6280}, Case{1000, 1193}}) {
    speaker.commands.clear();
    SetSpeakerFrequency(tones, c.frequency);
    ASSERT_EQ(speaker.commands.size(), 1u) << c.frequency;
    EXPECT_EQ(speaker.commands[0].kind, SpeakerCommand::kDivisor);
    EXPECT_EQ(speaker.commands[0].divisor, c.divisor) << c.frequency;
  }
  EXPECT_FALSE(tones.SpeakerIsOn());
}

TEST_F(SoundTest, SetSpeakerFrequencyOfZeroDoesNothing) {
  const float zero = 0;
  SetSpeakerFrequency(tones, zero);
  EXPECT_TRUE(speaker.commands.empty());
}

TEST_F(SoundTest, SpeakerOnAndOffWorkTheGate) {
  SpeakerOn(tones);
  EXPECT_TRUE(tones.SpeakerIsOn());
  SpeakerOff(tones);
  EXPECT_FALSE(tones.SpeakerIsOn());
  ASSERT_EQ(speaker.commands.size(), 2u);
  EXPECT_EQ(speaker.commands[0].kind, SpeakerCommand::kGateOn);
  EXPECT_EQ(speaker.commands[1].kind, SpeakerCommand::kGateOff);
}

TEST_F(SoundTest, AlarmSweepsAllTwoHundredThirtyPitchesInOrder) {
  PrinterAlarm(tones);

  std::vector<std::uint16_t> expected;
  for (int pitch : SweepPitches()) expected.push_back(kSweepDivisors.at(pitch));
  ASSERT_EQ(expected.size(), 230u);
  std::vector<std::uint16_t> loaded;
  for (const SpeakerCommand& command : speaker.Commands(SpeakerCommand::kDivisor))
    loaded.push_back(command.divisor);
  EXPECT_EQ(loaded, expected);
  // 190 Hz first, 640 Hz opens the last pass, 240 Hz ends it.
  EXPECT_EQ(loaded.front(), 6280);
  EXPECT_EQ(loaded[230 - 41], 0x0748);
  EXPECT_EQ(loaded.back(), 4972);
}

TEST_F(SoundTest, EachSweepIsOneContinuousRunOfTwoMillisecondPitchesEndingSilent) {
  PrinterAlarm(tones);

  // Ten times: the gate opens, 4i + 1 pitches, the gate closes; then the notes.
  std::vector<SpeakerCommand::Kind> expectedKinds;
  for (int pass = 1; pass <= 10; ++pass) {
    expectedKinds.push_back(SpeakerCommand::kGateOn);
    expectedKinds.insert(expectedKinds.end(), 4 * pass + 1, SpeakerCommand::kDivisor);
    expectedKinds.push_back(SpeakerCommand::kGateOff);
  }
  expectedKinds.insert(expectedKinds.end(), 10, SpeakerCommand::kTone);
  std::vector<SpeakerCommand::Kind> kinds;
  for (const SpeakerCommand& command : speaker.SoundCommands()) kinds.push_back(command.kind);
  EXPECT_EQ(kinds, expectedKinds);

  std::vector<PlayedStretch> played = speaker.Played(clock.now + 1'000'000us);
  ASSERT_EQ(played.size(), 240u);
  for (std::size_t i = 0; i < 230; ++i) {
    EXPECT_EQ(played[i].from, start + 2000us * static_cast<int>(i)) << "step " << i;
    EXPECT_EQ(played[i].to - played[i].from, 2000us) << "step " << i;
  }
  // The speaker connected by the sweeps is off once they are done.
  EXPECT_FALSE(tones.SpeakerIsOn());
}

TEST_F(SoundTest, AlarmNotesPlayOneTickEachBackToBackAndTheLastStillSoundsOnReturn) {
  PrinterAlarm(tones);

  std::vector<SpeakerCommand> notes = speaker.Commands(SpeakerCommand::kTone);
  ASSERT_EQ(notes.size(), 10u);
  SoundTime sweepsEnd = start + 460'000us;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].divisor, kNotes[i].divisor) << "note " << kNotes[i].frequency;
    EXPECT_EQ(notes[i].length, kTick) << "note " << i;
    EXPECT_EQ(notes[i].at, sweepsEnd + kTick * static_cast<int>(i)) << "note " << i;
  }
  EXPECT_EQ(clock.now, notes.back().at);
  EXPECT_LT(clock.now, tones.ToneEnd());
}

TEST_F(SoundTest, AlarmIsOneSound) {
  PrinterAlarm(tones);
  EXPECT_EQ(speaker.commands.front().kind, SpeakerCommand::kBeginSound);
  EXPECT_EQ(speaker.commands.back().kind, SpeakerCommand::kEndSound);

  // On the bell: one ring and one wait, as long as the sweeps and all the
  // notes but the last, which still sounds on return as on the sound card.
  ScriptedTerminal terminal;
  BellSpeaker bell{terminal};
  ManualSoundClock bellClock;
  Tones bellTones{bell, bellClock};
  const SoundTime bellStart = bellClock.now;
  PrinterAlarm(bellTones);
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(bellClock.pauses, std::vector<SoundTime>{460'000us + 9 * kTick});
  EXPECT_EQ(bellClock.now, bellStart + 460'000us + 9 * kTick);
  EXPECT_EQ(bellTones.ToneEnd(), bellClock.now + kTick);
}

class SoundOnConsoleTest : public ConsoleTest {
 protected:
  SoundOnConsoleTest() : ConsoleTest(speaker) {}
  RecordingSpeaker speaker;
};

TEST_F(SoundOnConsoleTest, TheConsolesRoutinesReachItsToneService) {
  SpeakerOn(tones);
  const float frequency = 150;
  SetSpeakerFrequency(tones, frequency);
  SpeakerOff(tones);
  PrinterAlarm(console.screen, tones);

  EXPECT_EQ(speaker.Commands(SpeakerCommand::kGateOn).size(), 11u);
  EXPECT_EQ(speaker.Commands(SpeakerCommand::kDivisor).front().divisor, 0x1F13);
  EXPECT_EQ(speaker.Commands(SpeakerCommand::kTone).size(), 10u);
  EXPECT_EQ(terminal.Bells(), 0);
}

using SoundOnBellConsoleTest = ConsoleTest;

TEST_F(SoundOnBellConsoleTest, TheAlarmRingsTheBellOnce) {
  PrinterAlarm(console.screen, tones);
  EXPECT_EQ(terminal.Bells(), 1);
}

}  // namespace
}  // namespace tolv::testing
