// Whole sessions in-process with the output menu and the report: a report to
// the file and to the printer after the sample session, a second report
// replacing the first, Esc and C without a report, and a report that meets a
// full disk ending in the fatal error report.
#include <algorithm>

#include "support/fake_channel_devices.hpp"
#include "support/golden_report.hpp"
#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

class SessionReportTest : public ::testing::Test {
 protected:
  ProgramRun run;
  FakeChannelDevices& devices = run.devices;
};

TEST_F(SessionReportTest, FileReportOfTheSampleSessionThenTheNextPass) {
  run.terminal.Type(AcceptAllDefaults() + "F");
  ASSERT_FALSE(run.Run()) << "the next pass waits at its title";
  EXPECT_TRUE(MatchesGoldenReport(devices.FileBytes("TOLV.PRN"), "report_sample.prn"));
  EXPECT_TRUE(devices.files["TOLV.PRN"]->closed) << "the report is complete before the next pass";
  EXPECT_FALSE(run.console.channels().IsOpen(4));
  EXPECT_EQ(run.state.outputTarget, 3);
  EXPECT_EQ(run.ShownRow(22), std::string(80, ' ')) << "the next pass starts on a cleared screen";
}

TEST_F(SessionReportTest, PrinterReportOfTheSampleSession) {
  run.terminal.Type(AcceptAllDefaults() + "p");
  ASSERT_FALSE(run.Run());
  ASSERT_EQ(devices.printerJobs.size(), 1u);
  const std::string printed = devices.printerJobs[0]->bytes;
  ASSERT_TRUE(devices.printerJobs[0]->closed);
  // The same lines as the file report, with the form feed for its end.
  ProgramRun filed;
  filed.terminal.Type(AcceptAllDefaults() + "f");
  ASSERT_FALSE(filed.Run());
  EXPECT_TRUE(filed.devices.printerJobs.empty());
  const std::string file = filed.devices.FileBytes("TOLV.PRN");
  EXPECT_EQ(printed, file.substr(0, file.size() - 3) + "\f");
  EXPECT_EQ(run.state.outputTarget, 2);
}

TEST_F(SessionReportTest, ASecondFileReportReplacesTheFirst) {
  run.terminal.Type(AcceptAllDefaults() + "F" + "<Enter>5000" + "<Enter><Enter><Enter><Enter><Enter><Enter>" +
                    "F");
  ASSERT_FALSE(run.Run());
  const std::string file = devices.FileBytes("TOLV.PRN");
  EXPECT_NE(file.find(">    5,000.00\r\n"), std::string::npos) << Visible(file);
  EXPECT_EQ(file.find("4,000.00"), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\x1a'), 1);
}

TEST_F(SessionReportTest, EscAndCWriteNoReport) {
  run.terminal.Type(AcceptAllDefaults() + "<Esc>" + AcceptAllDefaults() + "c" + AcceptAllDefaults() +
                    "<F10>");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(devices.files.empty());
  EXPECT_TRUE(devices.printerJobs.empty());
  EXPECT_EQ(run.ShownRow(22, 1, 13), "         done");
}

TEST_F(SessionReportTest, AFullDiskDuringTheReportEndsInTheFatalErrorReport) {
  devices.writeLimit = 300;
  devices.writeError = 61;
  run.terminal.Type(AcceptAllDefaults() + "F");
  const std::optional<int> status = run.Run();
  // The report's own key wait may find the script used up; either way the
  // program went to the fatal error report.
  EXPECT_TRUE(!status || *status == 255);
  bool reported = false;
  for (int row = 1; row <= 25; ++row) reported |= run.ShownRow(row, 1, 17) == "Error 61 occurred";
  EXPECT_TRUE(reported) << ScreenDump(run.Shown());
  EXPECT_FALSE(run.console.channels().IsOpen(4));
  EXPECT_EQ(devices.FileBytes("TOLV.PRN").size(), 300u);
}

}  // namespace
}  // namespace tolv::testing
