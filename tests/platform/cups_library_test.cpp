// The client library loaded on first use: what counts as loaded, and a
// library that cannot be loaded answering exactly as a missing server does,
// even while a server is there to answer.
#include "platform/cups_library.hpp"

#include <gtest/gtest.h>

#include "devices/LPTSTAT.hpp"
#include "platform/cups_printer.hpp"
#include "support/error_code.hpp"
#include "support/private_cups_server.hpp"

namespace tolv::testing {
namespace {

TEST(CupsLibrary, LoadsOnlyALibraryWithEveryFunction) {
  const struct {
    const char* soname;
    bool loads;
  } cases[] = {
      {kCupsSoname, true},
      {"libtolv-absent.so.2", false},
      // Present, but without the printing functions.
      {"libm.so.6", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadCupsLibrary(c.soname).has_value(), c.loads) << c.soname;
}

TEST(CupsLibrary, AMissingLibraryIsNoPrintingSystem) {
  if (auto why = PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
  PrivateCupsServer server;
  ASSERT_TRUE(server.Running()) << "logs in " << server.Directory();
  const std::optional<CupsLibrary> missing = LoadCupsLibrary("libtolv-absent.so.2");
  ASSERT_FALSE(missing.has_value());
  const CupsLibrary* cups = missing ? &*missing : nullptr;

  const PrinterState state = ProbeCupsPrinter(cups);
  EXPECT_EQ(state.reach, PrinterState::Reach::kNoServer);
  EXPECT_EQ(LptStatusOf(state), 2);
  EXPECT_EQ(ErrorCodeOf([cups] { StartCupsJob(cups); }), 68);
  // The same server through the system's library is a ready printer.
  EXPECT_EQ(LptStatusOf(ProbeCupsPrinter()), 0x10);
  EXPECT_EQ(server.JobsArrived(), 0);
}

}  // namespace
}  // namespace tolv::testing
