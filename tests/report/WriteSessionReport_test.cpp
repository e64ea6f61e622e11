// The session report: byte-exact golden reports, the layout rules every
// report keeps, the end marker of each destination, and the channel closed.
#include "report/WriteSessionReport.hpp"

#include <sstream>
#include <vector>

#include "report/ReportChannel.hpp"
#include "support/golden_report.hpp"
#include "support/report_fixture.hpp"

namespace tolv::testing {
namespace {

class WriteSessionReportTest : public ReportTest {
 protected:
  // Writes the report of `figures` as the menu leaves things for it.
  std::string Report(const AccountFigures& figures, std::int16_t target) {
    WriteReportTo(state, figures, target);
    return target == kTargetPrinter ? JobBytes(devices.printerJobs.size() - 1) : FileBytes();
  }
};

// The lines of a report, each without its 13, 10; the end marker not included.
std::vector<std::string> ReportLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos && lines.size() < 25;
       start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

struct GoldenCase {
  AccountFigures (*figures)();
  const char* golden;
};

// The sample session, negative, fractional and oversized figures, and whole
// parts of every length up to the mask's seven digits.
const GoldenCase kGoldenCases[] = {{SampleSession, "report_sample.prn"},
                                   {ExtremeSession, "report_extremes.prn"},
                                   {DigitsSession, "report_digits.prn"}};

TEST_F(WriteSessionReportTest, ReportsToTheFileMatchTheirGoldenFiles) {
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.golden);
    EXPECT_TRUE(MatchesGoldenReport(Report(c.figures(), kTargetFile), c.golden));
  }
}

TEST_F(WriteSessionReportTest, EveryReportKeepsItsColumns) {
  for (const AccountFigures& figures :
       {SampleSession(), ExtremeSession(), NoCapitalSession(), DigitsSession()}) {
    SCOPED_TRACE(figures.title);
    const std::vector<std::string> lines = ReportLines(Report(figures, 3));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0].substr(0, 12), "    VARNOLIQ");
    EXPECT_EQ(lines[0].substr(59), "06-05-1994");
    EXPECT_EQ(lines[1], std::string(61, ' ') + "14:30:15");
    EXPECT_EQ(lines[4], "    TITLE:  " + figures.title);
    for (int empty : {3, 4, 6, 7, 9, 11, 13, 15, 17, 19, 20, 21, 22, 24})
      EXPECT_EQ(lines[empty - 1], "") << "line " << empty;
    for (int line : {8, 10, 12, 14, 16, 18, 23, 25}) {
      const std::string& text = lines[line - 1];
      EXPECT_EQ(text.find('>'), 51u) << "line " << line << ": the label ends in column 52";
      EXPECT_LT(text.size(), 80u) << "line " << line;
    }
  }
  // Figures that fit their masks end in column 64, the "%" in column 65.
  const std::vector<std::string> lines = ReportLines(Report(SampleSession(), 3));
  EXPECT_EQ(lines[7].substr(52), "    4,000.00");
  EXPECT_EQ(lines[9].substr(52), "    1,000.00");
  EXPECT_EQ(lines[11].substr(52), "    1,250.00");
  EXPECT_EQ(lines[13].substr(52), "       75.00");
  EXPECT_EQ(lines[15].substr(52), "    6,675.00");
  EXPECT_EQ(lines[17].substr(57), "      9");
  EXPECT_EQ(lines[22].substr(57), "  77.42%");
  EXPECT_EQ(lines[24].substr(57), " 114.78%");
}

TEST_F(WriteSessionReportTest, OversizedFiguresOnlyPushTheirPercentSign) {
  const std::vector<std::string> lines = ReportLines(Report(ExtremeSession(), 3));
  EXPECT_EQ(lines[7].substr(52), "%-1,234,567.89");
  EXPECT_EQ(lines[9].substr(52), "        0.01");
  EXPECT_EQ(lines[11].substr(52), "% 12345678.90E+03");
  EXPECT_EQ(lines[13].substr(52), "       -0.00");
  EXPECT_EQ(lines[15].substr(52), "    1,000.00");
  EXPECT_EQ(lines[17].substr(57), " -32768");
  EXPECT_EQ(lines[22].substr(57), "% 123.46E+06%");
  EXPECT_EQ(lines[24].substr(57), "  -0.50%");
}

TEST_F(WriteSessionReportTest, AResultThatDoesNotExistReadsNaInItsFieldWithoutPercentSign) {
  AccountFigures onlyAnnualized = SampleSession();
  onlyAnnualized.percentProfit.reset();
  const struct {
    AccountFigures figures;
    const char* profit;
    const char* annualized;
  } cases[] = {
      {NoCapitalSession(), "    n/a", "    n/a"},
      {onlyAnnualized, "    n/a", " 114.78%"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Report(c.figures, 3);
    const std::vector<std::string> lines = ReportLines(bytes);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[22], "                              Total percent profit >     " + std::string(c.profit));
    EXPECT_EQ(lines[24],
              "                         Annualized percent profit >     " + std::string(c.annualized));
    // The end marker follows the last line as in every report.
    EXPECT_EQ(Visible(bytes.substr(bytes.size() - 5)), "<13><10><26><13><10>");
  }
}

TEST_F(WriteSessionReportTest, PrinterAndFileGetTheSameLinesAndTheirOwnEndMarker) {
  const std::string printed = Report(SampleSession(), 2);
  const std::string filed = Report(SampleSession(), 3);
  ASSERT_GT(printed.size(), 1u);
  EXPECT_EQ(printed.substr(0, printed.size() - 1), filed.substr(0, filed.size() - 3));
  EXPECT_EQ(Visible(printed.substr(printed.size() - 3)), "<13><10><12>");
  EXPECT_EQ(Visible(filed.substr(filed.size() - 5)), "<13><10><26><13><10>");
  EXPECT_TRUE(devices.printerJobs[0]->closed);
  EXPECT_TRUE(devices.files["TOLV.PRN"]->closed);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

TEST_F(WriteSessionReportTest, NothingIsShownWhileTheReportIsWritten) {
  const std::string before = ScreenDump(console.screen.Image());
  Report(SampleSession(), 3);
  EXPECT_EQ(ScreenDump(console.screen.Image()), before);
  // Handing the job over waits on the printing system: the screen is brought
  // up to date first, and it is the screen as it was.
  EXPECT_GE(terminal.Presents(), 1);
  EXPECT_EQ(ScreenDump(terminal.LastPresented()), before);
}

TEST_F(WriteSessionReportTest, AFullDiskStopsTheReportWithItsErrorAndClosesTheChannel) {
  devices.writeLimit = 200;
  devices.writeError = 61;
  EXPECT_EQ(ErrorCodeOf([&] { Report(SampleSession(), 3); }), 61);
  EXPECT_EQ(FileBytes().size(), 200u);
  EXPECT_TRUE(devices.files["TOLV.PRN"]->released);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

TEST_F(WriteSessionReportTest, TheReportChannelRoutines) {
  EXPECT_EQ(ErrorCodeOf([&] { CloseReportChannel(state.channels); }), 0) << "closing it when not open";
  OpenReportFile(state.channels);
  state.channels.WriteText(kReportChannel, "first");
  OpenReportFile(state.channels);  // closes the channel and empties the file
  EXPECT_TRUE(state.channels.IsOpen(kReportChannel));
  EXPECT_EQ(FileBytes(), "");
  OpenPrinterChannel(state.channels);
  EXPECT_EQ(devices.printerJobs.size(), 1u);
  EXPECT_TRUE(devices.files["TOLV.PRN"]->closed);
  CloseReportChannel(state.channels);
  EXPECT_TRUE(devices.printerJobs[0]->closed);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

}  // namespace
}  // namespace tolv::testing
