// A print server that stops answering while the report is sent, in a real
// terminal: the status row says what the program waits for, so the screen
// never looks frozen, and the half-sent job is not left on the server. A
// failed output returns to the menu, and the other output then works.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

  // The failure is told, the menu comes back after a key, and the report
  // goes to the file instead.
  screen = tolv.WaitForText("stopped answering");
  EXPECT_NE(screen.Text(25).find("lpt1"), std::string::npos) << screen.Text(25);
  tolv.Type(" ");
  tolv.WaitForText("Press C to continue");
  tolv.Type("f");
  screen = tolv.WaitForText("Report written to");
  EXPECT_NE(screen.Text(25).find((tolv.Workdir() / "TOLV.PRN").string()), std::string::npos)
      << screen.Text(25);
  EXPECT_TRUE(std::filesystem::is_regular_file(tolv.Workdir() / "TOLV.PRN"));
}

TEST(PrinterFaultsEndToEnd, AReportFileThatCannotBeWrittenLeavesThePrinter) {
  if (auto why = testing::PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
  testing::PrivateCupsServer cups;
  ASSERT_TRUE(cups.Running());
  TmuxSession tolv({{}, {"CUPS_SERVER=" + cups.Socket(), "HOME=" + cups.Directory()}});
  // A FIFO nobody reads is no place for a report (and root may write anywhere).
  ASSERT_EQ(mkfifo((tolv.Workdir() / "TOLV.PRN").c_str(), 0666), 0);
  tolv.WaitForText("Enter session TITLE >");
  for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Press C to continue");
  tolv.Type("f");
  PaneScreen screen = tolv.WaitForText("press a key");
  EXPECT_NE(screen.Text(25).find("TOLV.PRN"), std::string::npos) << screen.Text(25);
  tolv.Type(" ");
  tolv.WaitForText("Press C to continue");
  tolv.Type("p");
  screen = tolv.WaitForText("Report sent to lpt1 (job 1)");
  const std::optional<std::string> job = cups.WaitForJob(1);
  ASSERT_TRUE(job.has_value());
  EXPECT_NE(job->find("Sample Session"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_fifo(tolv.Workdir() / "TOLV.PRN"));
}

}  // namespace
}  // namespace tolv::e2e
