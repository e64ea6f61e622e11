// WriteSessionReport: every label ends with ">" in column 52, so the figures,
// written last on their lines through their masks, all end in column 64 and an
// oversized one only pushes the "%" after it. No line comes near column 80.
#include "report/WriteSessionReport.hpp"

#include <optional>
#include <string_view>

#include "console/write_formatted.hpp"
#include "report/ReportChannel.hpp"

namespace tolv {

namespace {

// Figure fields ending in column 64: a money label from column 4 is 49 characters, so its ">"
// lands in column 52 and the 12-character mask fills 53 to 64; months and percent labels add five
// spaces, so their 7-character masks fill 58 to 64.
constexpr std::string_view kMoneyMask = "#,###,###.##";
constexpr std::string_view kMonthsMask = "#######";
constexpr std::string_view kPercentMask = "####.##";
// ASCII 26 (Ctrl+Z), written as a line of its own at the end of a report file.
constexpr char kEndOfFile = 26;

// Writes each figure line as a label after a tab, the masked value, then the line end, all on
// channel 4.
class ReportWriter {
 public:
  explicit ReportWriter(Channels& channels) : channels_(channels) {}

  void EmptyLines(int count) {
    for (int i = 0; i < count; ++i) channels_.WriteLine(kReportChannel);
  }
  void Label(int column, std::string_view text) {
    channels_.TabTo(kReportChannel, column);
    channels_.WriteText(kReportChannel, text);
  }
  void Money(int column, std::string_view label, Currency value) {
    Label(column, label);
    WriteFormatted(channels_, kReportChannel, kMoneyMask, value);
    channels_.WriteLine(kReportChannel);
  }
  void Months(std::string_view label, std::int16_t value) {
    Label(5, label);
    WriteFormatted(channels_, kReportChannel, kMonthsMask, value);
    channels_.WriteLine(kReportChannel);
  }
  // A figure that does not exist reads "n/a" in the figure's field, with no "%".
  void Percent(std::string_view label, std::optional<float> value) {
    Label(5, label);
    WriteFigure(channels_, kReportChannel, kPercentMask, value, "%");
    channels_.WriteLine(kReportChannel);
  }

 private:
  Channels& channels_;
};

// Writes seven lines: the name and date, the time, two empty lines, the title line, then two more
// empty lines.
void WriteHeading(Console& console, Channels& channels, const std::string& title) {
  ReportWriter report(channels);
  report.Label(5, "VARNOLIQ");
  channels.TabTo(kReportChannel, 60);
  // This WriteLine ends the first line, so the date shares it with "VARNOLIQ" and the time goes on
  // the second.
  channels.WriteLine(kReportChannel, console.DateText());
  channels.TabTo(kReportChannel, 62);
  channels.WriteLine(kReportChannel, console.TimeText());
  report.EmptyLines(2);
  report.Label(5, "TITLE:  ");
  channels.WriteLine(kReportChannel, title);
  report.EmptyLines(2);
}

// Writes eighteen lines, which with the heading's seven make the report's 25.
void WriteFigures(Channels& channels, const AccountFigures& figures) {
  ReportWriter report(channels);
  report.Money(4, "INITIAL account balance (or initial investment) >", figures.initialBalance);
  report.EmptyLines(1);
  report.Money(5, "  Total PURCHASES of shares made during period >", figures.purchases);
  report.EmptyLines(1);
  report.Money(5, "     Total amount of REDEMPTIONS during period >", figures.redemptions);
  report.EmptyLines(1);
  report.Money(5, "        Total amount of DISTRIBUTIONS received >", figures.distributions);
  report.EmptyLines(1);
  report.Money(5, "     CURRENT VALUE of account at end of period >", figures.currentValue);
  report.EmptyLines(1);
  report.Months("    Number of MONTHS (period) account was HELD >     ", figures.monthsHeld);
  report.EmptyLines(4);
  report.Percent("                          Total percent profit >     ", figures.percentProfit);
  report.EmptyLines(1);
  report.Percent("                     Annualized percent profit >     ", figures.annualized);
}

}  // namespace

void WriteSessionReport(ProgramState& state) {
  WriteHeading(state.console, state.channels, state.figures.title);
  WriteFigures(state.channels, state.figures);
  // The end marker must go out before the channel closes; a target that is neither printer nor
  // file gets no marker, only the close.
  if (state.outputTarget == kTargetPrinter) state.channels.WriteText(kReportChannel, state.formFeedText);
  if (state.outputTarget == kTargetFile)
    state.channels.WriteLine(kReportChannel, std::string_view(&kEndOfFile, 1));
  CloseReportChannel(state.channels);
}

}  // namespace tolv
