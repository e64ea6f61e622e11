// A console with in-memory report devices and the program-wide state, for the
// report and menu tests; the sample session's figures, a session whose
// figures stretch every mask and one without results.
#pragma once

#include <string>

#include "calc/rate_of_return.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"
#include "session/program_state.hpp"
#include "support/console_fixture.hpp"
#include "support/fake_channel_devices.hpp"

namespace tolv::testing {

inline Currency Money(std::int64_t tenThousandths) { return Currency{tenThousandths}; }

// 4000, 1000, 1250, 75, 6675 over 9 months, with its results computed.
inline AccountFigures SampleSession() {
  AccountFigures figures;
  figures.title = "Sample Session";
  figures.initialBalance = Money(4000'0000);
  figures.purchases = Money(1000'0000);
  figures.redemptions = Money(1250'0000);
  figures.distributions = Money(75'0000);
  figures.currentValue = Money(6675'0000);
  figures.monthsHeld = 9;
  ComputeRateOfReturn(figures);
  return figures;
}

// Negative, fractional and oversized figures and results, and a full title.
inline AccountFigures ExtremeSession() {
  AccountFigures figures;
  figures.title = std::string(44, 'T') + "!";
  figures.initialBalance = Money(-1234567'8900);
  figures.purchases = Money(50);  // 0.005
  figures.redemptions = Money(12345678901'5000);
  figures.distributions = Money(-40);  // -0.004
  figures.currentValue = Money(999'9950);
  figures.monthsHeld = -32768;
  figures.percentProfit = 123456789.0f;
  figures.annualized = -0.5f;
  return figures;
}

// Whole parts of 7, 3, 4, 1 and 6 digits: thousands separators at every
// place a figure can have them, and none before the first digit.
inline AccountFigures DigitsSession() {
  AccountFigures figures;
  figures.title = "Digits";
  figures.initialBalance = Money(1234567'0000);
  figures.purchases = Money(100'0000);
  figures.redemptions = Money(1234'0000);
  figures.distributions = Money(5'0000);
  figures.currentValue = Money(100000'0000);
  figures.monthsHeld = 12;
  ComputeRateOfReturn(figures);
  return figures;
}

// Bought and sold the same amount from nothing: no average capital, so neither
// result exists.
inline AccountFigures NoCapitalSession() {
  AccountFigures figures;
  figures.title = "No capital";
  figures.purchases = Money(5'0000);
  figures.redemptions = Money(5'0000);
  figures.currentValue = Money(10'0000);
  figures.monthsHeld = 6;
  ComputeRateOfReturn(figures);
  return figures;
}

// Writes the report of `figures` to the printer (target 2) or the report file
// (target 3), opening the channel as the output menu leaves it for the report.
inline void WriteReportTo(ProgramState& state, const AccountFigures& figures, std::int16_t target) {
  state.figures = figures;
  state.outputTarget = target;
  if (target == 2) {
    OpenPrinterChannel(state.channels);
  } else {
    OpenReportFile(state.channels);
  }
  state.channels.SetWidth(kReportChannel, kReportWidth);
  WriteSessionReport(state);
}

class ReportTest : public ConsoleTest {
 protected:
  ProgramState state{console, tones, devices};

  void SetUp() override { state.formFeedText = std::string(1, '\f'); }
  // The bytes of the report file and of the n-th print job (from 0).
  std::string FileBytes() const { return devices.FileBytes("TOLV.PRN"); }
  std::string JobBytes(std::size_t n) const {
    return n < devices.printerJobs.size() ? devices.printerJobs[n]->bytes : "(no job)";
  }
};

}  // namespace tolv::testing
