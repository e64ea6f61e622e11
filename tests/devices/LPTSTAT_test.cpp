// The printer status bits: the table from the printing system's state, and the
// probe through the console's devices.
#include "devices/LPTSTAT.hpp"

#include <gtest/gtest.h>

#include "support/console_fixture.hpp"
#include "support/fake_channel_devices.hpp"

namespace tolv::testing {
namespace {

using Reach = PrinterState::Reach;

// The cases give the order of the rows. A missing server or destination gives 2, paper out gives
// 0x30, and stopped, not accepting, offline or shut down gives 0x80. Any other error gives 0x18,
// and anything else, warnings and reports included, gives 0x10.
TEST(LptStatusOf, FollowsTheFirstRowThatHolds) {
  struct Case {
    const char* what;
    // The fields are the reach, the printer-state number (3 idle, 4 processing, 5 stopped,
    // matching the case names), whether jobs are accepted, and the state reasons.
    PrinterState state;
    std::int16_t expected;
  };
  // The precedence cases: "media-empty-error" with "paused" at state 5 still gives 0x30 because
  // paper is tested before stopped. "door-open-error" with "offline-report" gives 0x80 because
  // offline is tested before other errors.
  const Case cases[] = {
      {"no server", {Reach::kNoServer, 3, true, {}}, 2},
      {"no default destination", {Reach::kNoDestination, 3, true, {}}, 2},
      {"idle", {Reach::kReachable, 3, true, {"none"}}, 0x10},
      {"processing", {Reach::kReachable, 4, true, {"none"}}, 0x10},
      {"media empty", {Reach::kReachable, 3, true, {"media-empty-error"}}, 0x30},
      {"media needed", {Reach::kReachable, 4, true, {"media-needed-warning"}}, 0x30},
      {"out of paper wins over stopped", {Reach::kReachable, 5, true, {"media-empty-error", "paused"}}, 0x30},
      {"stopped", {Reach::kReachable, 5, true, {"paused"}}, 0x80},
      {"stopped without a reason", {Reach::kReachable, 5, true, {"none"}}, 0x80},
      {"not accepting jobs", {Reach::kReachable, 3, false, {"none"}}, 0x80},
      {"offline", {Reach::kReachable, 4, true, {"offline-report"}}, 0x80},
      {"shut down", {Reach::kReachable, 3, true, {"shutdown"}}, 0x80},
      {"offline wins over another error",
       {Reach::kReachable, 3, true, {"door-open-error", "offline-report"}},
       0x80},
      {"another error", {Reach::kReachable, 3, true, {"toner-empty-error"}}, 0x18},
      {"a jam", {Reach::kReachable, 4, true, {"media-jam-error"}}, 0x18},
      {"a warning only", {Reach::kReachable, 3, true, {"toner-low-warning"}}, 0x10},
      {"media low is not empty", {Reach::kReachable, 3, true, {"media-low-report"}}, 0x10},
  };
  for (const Case& test : cases) EXPECT_EQ(LptStatusOf(test.state), test.expected) << test.what;
}

using LptstatTest = ConsoleTest;

// Only port 1 calls ProbePrinter. Ports 2 and 3 answer 2 without touching the devices, so the
// probe count stays at 1.
TEST_F(LptstatTest, ProbesOnlyTheFirstPort) {
  devices.printer = {Reach::kReachable, 3, true, {"media-empty-error"}};
  EXPECT_EQ(LPTSTAT(console.screen, devices, 1), 0x30);
  EXPECT_EQ(devices.probes, 1);
  EXPECT_EQ(LPTSTAT(console.screen, devices, 2), 2);
  EXPECT_EQ(LPTSTAT(console.screen, devices, 3), 2);
  EXPECT_EQ(devices.probes, 1);
}

}  // namespace
}  // namespace tolv::testing
