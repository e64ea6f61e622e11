// A print server that stops answering while the report is sent, in a real
// terminal: the status row says what the program waits for, so the screen
// never looks frozen, and the half-sent job is not left on the server.
#include <gtest/gtest.h>

#include "support/cups_proxy.hpp"
#include "support/private_cups_server.hpp"
#include "tmux_session.hpp"

namespace tolv::e2e {
namespace {

TEST(PrinterFaultsEndToEnd, AStalledServerIsSaidOnTheStatusRowAndKeepsNoJob) {
  if (auto why = testing::PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
  if (std::string why = testing::CupsProxy::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  testing::PrivateCupsServer cups;
  ASSERT_TRUE(cups.Running());
  testing::CupsProxy proxy(cups.Socket(), testing::CupsProxy::Fault::kStall, testing::kSendDocument);
  ASSERT_TRUE(proxy.Running());
  TmuxSession tolv({{}, {"CUPS_SERVER=" + proxy.Server(), "HOME=" + cups.Directory()}});
  tolv.WaitForText("Enter session TITLE >");
  for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Press C to continue");
  tolv.Type("p");
  const std::string notice = "Sending the report to lpt1...";
  PaneScreen screen = tolv.WaitUntil([&](const PaneScreen& s) { return Shows(s, 25, 2, notice); });
  EXPECT_TRUE(Shows(screen, 25, 2, notice)) << screen.Text(25);
  // The printing fails once the server has not answered in time.
  screen = tolv.WaitUntil([&](const PaneScreen& s) { return !Shows(s, 25, 2, notice); });
  EXPECT_FALSE(Shows(screen, 25, 2, notice)) << screen.All();
  EXPECT_EQ(cups.JobsNotCompleted(), "");
  EXPECT_EQ(cups.JobsArrived(), 0);
}

}  // namespace
}  // namespace tolv::e2e
