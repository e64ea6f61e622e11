// The colour mode of the run: the display probe's bit, and the "/B" switch
// anywhere in the command line, in either case, inside longer words too.
#include "app/SelectDisplayMode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/ProbeDisplayAdapter.hpp"
#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

struct TailCase {
  std::string tail;
  bool asksMonochrome;
};

const TailCase kTails[] = {
    {"", false},       {"/B", true},     {"/b", true},     {"X/BY", true},  {"/BW", true},
    {"  /b x ", true}, {"foo /b", true}, {"/", false},     {"B", false},    {"/ B", false},
    {"\\B", false},    {"/C", false},    {"-b", false},    {"/ /b/", true}, {"\xe9/b\xe9", true},
    {"B/", false},     {"//", false},    {"/\xe2", false},
};

using SelectDisplayModeTest = ConsoleTest;

TEST_F(SelectDisplayModeTest, ColourOnlyOnAColourDisplayWithoutTheSwitch) {
  for (bool colours : {true, false}) {
    for (const TailCase& c : kTails) {
      terminal.SetColors(colours);
      Console tailConsole(terminal, clock, tones, c.tail);
      ProgramState state(tailConsole, tones, devices);
      state.colorMode = 12345;  // neither flag value: the decision must set it
      SelectDisplayMode(state);
      const std::int16_t expected = colours && !c.asksMonochrome ? -1 : 0;
      EXPECT_EQ(state.colorMode, expected)
          << "tail \"" << c.tail << "\", " << (colours ? "colour" : "monochrome");
    }
  }
}

TEST_F(SelectDisplayModeTest, ProbeBit7MeansAColourDisplayAndNoOtherBitIsSet) {
  terminal.SetColors(true);
  EXPECT_EQ(ProbeDisplayAdapter(console.screen), 0x80);
  terminal.SetColors(false);
  EXPECT_EQ(ProbeDisplayAdapter(console.screen), 0x00);
}

}  // namespace
}  // namespace tolv::testing
