#include "report/ReportChannel.hpp"

namespace tolv {

void OpenPrinterChannel(Console& console) {
  console.CloseChannel(kReportChannel);
  console.OpenChannel(kPrinterName, kReportChannel);
}

void OpenReportFile(Console& console) {
  console.CloseChannel(kReportChannel);
  console.OpenChannel(kReportFileName, kReportChannel);
}

void CloseReportChannel(Console& console) { console.CloseChannel(kReportChannel); }

}  // namespace tolv
