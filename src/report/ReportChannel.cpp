/*
 * Each open closes channel 4 first, so it can be reopened whether or not an earlier report left it
 * open.
 */
#include "report/ReportChannel.hpp"

namespace tolv {

void OpenPrinterChannel(Channels& channels) {
  channels.Close(kReportChannel);
  channels.Open(kPrinterName, kReportChannel);
}

void OpenReportFile(Channels& channels) {
  channels.Close(kReportChannel);
  channels.Open(kReportFileName, kReportChannel);
}

void CloseReportChannel(Channels& channels) { channels.Close(kReportChannel); }

}  // namespace tolv
