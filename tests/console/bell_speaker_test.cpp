// The bell speaker: one terminal bell for each sound the user would hear as a
// whole, however many speaker commands make it up.
#include "console/bell_speaker.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "console/tones.hpp"
#include "support/recording_speaker.hpp"
#include "support/scripted_terminal.hpp"

namespace tolv::testing {
namespace {

using namespace std::chrono_literals;

// One table row: the name also names the test instance, play is the script run against a fresh
// Tones, and bells is how many terminal bells that script must cause.
struct BellCase {
  const char* name;
  // Takes the Tones by reference, so the script drives the same object the test built and whose
  // speaker rings the counted terminal.
  std::function<void(Tones&)> play;
  int bells;
};

class BellSpeakerTest : public ::testing::TestWithParam<BellCase> {};

// Every case builds its own terminal, speaker, clock and Tones, so the bell count starts at zero
// and holds only what that case's script caused.
TEST_P(BellSpeakerTest, RingsOncePerSound) {
  ScriptedTerminal terminal;
  BellSpeaker speaker{terminal};
  ManualSoundClock clock;
  Tones tones{speaker, clock};

  GetParam().play(tones);

  // The expected counts are whole sounds, not speaker commands: a burst of on, hold and off plus
  // two tones can still be one bell.
  EXPECT_EQ(terminal.Bells(), GetParam().bells);
}

// The last argument names each instance after its case, so a failure reads as
// Table/BellSpeakerTest.RingsOncePerSound/two_tones. A frequency of 0 ("silence") and a length of
// 0 ("stop") are both expected to ring nothing.
INSTANTIATE_TEST_SUITE_P(Table, BellSpeakerTest,
                         ::testing::Values(BellCase{"editor_beep", [](Tones& t) { t.EditorBeep(); }, 1},
                                           BellCase{"one_tone", [](Tones& t) { t.PlayTone(440, 1); }, 1},
                                           BellCase{"two_tones",
                                                    [](Tones& t) {
                                                      // Two separate tones with nothing grouping them
                                                      // count as two sounds, so this case expects 2.
                                                      t.PlayTone(440, 1);
                                                      t.PlayTone(880, 1);
                                                    },
                                                    2},
                                           BellCase{"silence", [](Tones& t) { t.PlayTone(0, 3); }, 0},
                                           BellCase{"stop", [](Tones& t) { t.PlayTone(440, 0); }, 0},
                                           BellCase{"tones_inside_one_sound",
                                                    [](Tones& t) {
                                                      // The Sound object lives until the end of the
                                                      // lambda, and everything played while it exists
                                                      // counts as one sound. The speaker burst and both
                                                      // tones below therefore expect a single bell.
                                                      Tones::Sound whole(t);
                                                      t.SpeakerOn();
                                                      // The hold runs on the manual clock, so the test
                                                      // passes no real time.
                                                      t.Hold(2000us);
                                                      t.SpeakerOff();
                                                      t.PlayTone(440, 1);
                                                      t.PlayTone(880, 1);
                                                    },
                                                    1},
                                           BellCase{"speaker_switched_on_twice",
                                                    [](Tones& t) {
                                                      // With no Sound around them, each switch-on is a new
                                                      // sound: on, off, on gives 2 bells, and the final on
                                                      // still rings even though it is never switched off.
                                                      t.SpeakerOn();
                                                      t.SpeakerOff();
                                                      t.SpeakerOn();
                                                    },
                                                    2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolv::testing
