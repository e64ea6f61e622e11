// Whole sessions in-process with the output menu and the report: a report to
// the file and to the printer after the sample session, a second report
// replacing the first, Esc and C without a report, outputs that fail coming
// back to the menu, and the word on where a report went.
#include <algorithm>

#include "support/fake_channel_devices.hpp"
#include "support/golden_report.hpp"
#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

// Each ProgramRun runs the whole program in-process with its own fake devices, and Run ends where
// its script runs out. Steps after a failure therefore use a fresh ProgramRun with the same device
// settings and a longer script. devices is only a short name for run.devices.
class SessionReportTest : public ::testing::Test {
 protected:
  ProgramRun run;
  FakeChannelDevices& devices = run.devices;
};

TEST_F(SessionReportTest, FileReportOfTheSampleSessionThenTheNextPass) {
  // Accepting every default gives the sample session. F writes the report and the program goes on
  // to its next pass, where the script ends, so Run gives no exit status.
  run.terminal.Type(AcceptAllDefaults() + "F");
  ASSERT_FALSE(run.Run()) << "the next pass waits at its title";
  EXPECT_TRUE(MatchesGoldenReport(devices.FileBytes("TOLV.PRN"), "report_sample.prn"));
  EXPECT_TRUE(devices.files["TOLV.PRN"]->closed) << "the report is complete before the next pass";
  // Channel 4 is closed again while outputTarget keeps 3, the file.
  EXPECT_FALSE(run.state.channels.IsOpen(4));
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
  // The file ends in 13, 10, 26, 13, 10 and the print job in 13, 10, 12. Dropping the file's last
  // three bytes and adding a form feed gives the printed bytes.
  EXPECT_EQ(printed, file.substr(0, file.size() - 3) + "\f");
  EXPECT_EQ(run.state.outputTarget, 2);
}

TEST_F(SessionReportTest, ASecondFileReportReplacesTheFirst) {
  // After the first report, Enter leaves the title, 5000 goes into the next field, six Enters
  // accept the rest and F writes again. The file must then hold only the second report: 5,000.00,
  // no 4,000.00 and one 26 end marker.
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
  // After F10, Run returns the exit status 0.
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(devices.files.empty());
  EXPECT_TRUE(devices.printerJobs.empty());
  EXPECT_EQ(run.ShownRow(22, 1, 13), "         done");
}

std::string StatusText(const ProgramRun& run) {
  const std::string row = run.ShownRow(25);
  // Trailing blanks are cut. A blank row gives "" because find_last_not_of returns npos and npos +
  // 1 wraps to 0.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST_F(SessionReportTest, AFullDiskDuringTheReportComesBackToTheMenuAndThePrinterThenServes) {
  // The fake file refuses writes past 300 bytes with error 61. The file keeps those 300 bytes, and
  // the results on row 22 stay on screen under the message.
  devices.writeLimit = 300;
  devices.writeError = 61;
  run.terminal.Type(AcceptAllDefaults() + "F");
  ASSERT_FALSE(run.Run()) << "the program ended";
  EXPECT_EQ(StatusText(run), " Could not write TOLV.PRN: the disk is full - press a key");
  EXPECT_EQ(run.terminal.Bells(), 1);
  EXPECT_FALSE(run.state.channels.IsOpen(4));
  EXPECT_EQ(devices.FileBytes("TOLV.PRN").size(), 300u);
  EXPECT_EQ(run.ShownRow(22, 5, 30), "Percent Profit   =   77.42") << "the results stay";

  // A key brings the menu back; P prints the same session.
  ProgramRun again;
  again.devices.writeLimit = 300;
  again.devices.writeError = 61;
  // "Fx" shows that a key at the error message brings the menu back. "Fxp" then sends the same
  // session to the printer, and the status row names job 1 while the next pass waits on row 6.
  again.terminal.Type(AcceptAllDefaults() + "Fx");
  ASSERT_FALSE(again.Run());
  EXPECT_EQ(again.ShownRow(25, 5, 23), "Press C to continue");
  ProgramRun printed;
  printed.devices.writeLimit = 300;
  printed.devices.writeError = 61;
  printed.devices.printerWritesFail = false;
  printed.terminal.Type(AcceptAllDefaults() + "Fxp");
  ASSERT_FALSE(printed.Run());
  ASSERT_EQ(printed.devices.printerJobs.size(), 1u);
  EXPECT_TRUE(printed.devices.printerJobs[0]->closed);
  EXPECT_NE(printed.devices.printerJobs[0]->bytes.find("Sample Session"), std::string::npos);
  EXPECT_EQ(StatusText(printed), " Report sent to PRN (job 1)");
  EXPECT_EQ(printed.Shown().cursorRow, 6) << "at the next pass's title";
}

TEST_F(SessionReportTest, APrinterThatCannotBeOpenedComesBackToTheMenuAndTheFileThenServes) {
  // With openDetail set, the status row shows that text followed by " - press a key".
  devices.printerOpenError = 68;
  devices.openDetail = "Could not print to PDF: the queue is not accepting jobs";
  run.terminal.Type(AcceptAllDefaults() + "P");
  ASSERT_FALSE(run.Run());
  EXPECT_EQ(StatusText(run), " Could not print to PDF: the queue is not accepting jobs - press a key");

  // The printer is still failing; the file takes the report.
  ProgramRun filed;
  filed.devices.printerOpenError = 68;
  // P fails, Enter takes the message away, and f writes the file. The status row then gives the
  // file's full path.
  filed.terminal.Type(AcceptAllDefaults() + "P<Enter>f");
  ASSERT_FALSE(filed.Run());
  EXPECT_TRUE(filed.devices.printerJobs.empty());
  EXPECT_TRUE(MatchesGoldenReport(filed.devices.FileBytes("TOLV.PRN"), "report_sample.prn"));
  EXPECT_EQ(StatusText(filed), " Report written to /fake/folder/TOLV.PRN");
  EXPECT_EQ(filed.Shown().cursorRow, 6) << "at the next pass's title";
  // The word goes at the first key.
  ProgramRun keyed;
  // The first key after a report, here End, blanks the status row.
  keyed.terminal.Type(AcceptAllDefaults() + "f<End>");
  ASSERT_FALSE(keyed.Run());
  EXPECT_EQ(keyed.ShownRow(25), std::string(80, ' '));
}

TEST_F(SessionReportTest, AFailureWithoutWordsNamesTheOutputAndWhatTheCodeMeans) {
  const struct {
    int code;
    const char* key;
    const char* text;
  } cases[] = {
      {70, "F", " Could not write TOLV.PRN: permission denied - press a key"},
      {76, "F", " Could not write TOLV.PRN: the folder does not exist - press a key"},
      {68, "P", " Could not print the report: no printer is available - press a key"},
  };
  for (const auto& c : cases) {
    ProgramRun failing;
    (std::string(c.key) == "P" ? failing.devices.printerOpenError : failing.devices.openError) = c.code;
    failing.terminal.Type(AcceptAllDefaults() + c.key);
    ASSERT_FALSE(failing.Run()) << c.code;
    EXPECT_EQ(StatusText(failing), c.text);
  }
}

// With no printer, the key the not-ready message asks for tries to print; the
// failure brings the menu back instead of ending the program.
TEST_F(SessionReportTest, AKeyAtTheNotReadyMessageWithNoPrinterComesBackToTheMenu) {
  // With no destination and open error 68, x at the not-ready message tries to print and fails.
  // The second run shows that a further key brings back the menu instead of ending the program.
  devices.printer.reach = PrinterState::Reach::kNoDestination;
  devices.printerOpenError = 68;
  run.terminal.Type(AcceptAllDefaults() + "P" + "x");
  ASSERT_FALSE(run.Run());
  EXPECT_EQ(StatusText(run), " Could not print the report: no printer is available - press a key");
  ProgramRun back;
  back.devices.printer.reach = PrinterState::Reach::kNoDestination;
  back.devices.printerOpenError = 68;
  back.terminal.Type(AcceptAllDefaults() + "Pxx");
  ASSERT_FALSE(back.Run());
  EXPECT_EQ(back.ShownRow(25, 5, 23), "Press C to continue");
}

}  // namespace
}  // namespace tolv::testing
