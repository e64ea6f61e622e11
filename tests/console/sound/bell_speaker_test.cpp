// The bell speaker: one terminal bell for each sound the user would hear as a
// whole, however many speaker commands make it up.
#include "console/sound/bell_speaker.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "console/sound/tones.hpp"
#include "support/recording_speaker.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {
namespace {

using namespace std::chrono_literals;

// `play` drives the Tones under test, and `bells` is the number of terminal bells it must cause.
struct BellCase {
  const char* name;
  std::function<void(Tones&)> play;
  int bells;
};

class BellSpeakerTest : public ::testing::TestWithParam<BellCase> {};

// BellSpeaker turns speaker commands into bells on the scripted terminal, and Tones drives that
// speaker against the clock. The terminal's bell count is read after `play` has run.
TEST_P(BellSpeakerTest, RingsOncePerSound) {
  ScriptedTerminal terminal;
  BellSpeaker speaker{terminal};
  ManualSoundClock clock;
  Tones tones{speaker, clock};

  GetParam().play(tones);

  EXPECT_EQ(terminal.Bells(), GetParam().bells);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BellSpeakerTest,
    ::testing::Values(BellCase{"editor_beep", [](Tones& tones) { tones.EditorBeep(); }, 1},
                      BellCase{"one_tone", [](Tones& tones) { tones.PlayTone(440, 1); }, 1},
                      BellCase{"two_tones",
                               [](Tones& tones) {
                                 tones.PlayTone(440, 1);
                                 tones.PlayTone(880, 1);
                               },
                               2},
                      BellCase{"silence", [](Tones& tones) { tones.PlayTone(0, 3); }, 0},
                      BellCase{"stop", [](Tones& tones) { tones.PlayTone(440, 0); }, 0},
                      BellCase{"tones_inside_one_sound",
                               [](Tones& tones) {
                                 // While `whole` is alive, the raw speaker switching and both
                                 // tones count as one sound. It ends when the lambda returns, and
                                 // the bell rings once.
                                 Tones::Sound whole(tones);
                                 tones.SpeakerOn();
                                 tones.Hold(2000us);
                                 tones.SpeakerOff();
                                 tones.PlayTone(440, 1);
                                 tones.PlayTone(880, 1);
                               },
                               1},
                      BellCase{"speaker_switched_on_twice",
                               [](Tones& tones) {
                                 // Without a Sound around them, each switch-on is a sound of its
                                 // own, so there are two bells.
                                 tones.SpeakerOn();
                                 tones.SpeakerOff();
                                 tones.SpeakerOn();
                               },
                               2}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolv::testing
