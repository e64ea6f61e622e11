// The report channel: channel 4, opened on the printer "LPT1:" or on the report
// file "TOLV.PRN" of the working directory, and closed again. Each opening
// closes the channel first; a report file is emptied by its opening, so every
// report to the file replaces the one before.
#pragma once

#include <string_view>

#include "console/channels/channels.hpp"

namespace tolv {

inline constexpr int kReportChannel = 4;
inline constexpr int kReportWidth = 80;
inline constexpr std::string_view kReportFileName = "TOLV.PRN";

// Channel 4 open on the printer; device errors go to the fatal error report.
void OpenPrinterChannel(Channels& channels);
// Channel 4 open on the emptied report file; file errors likewise.
void OpenReportFile(Channels& channels);
// Channel 4 closed; nothing happens when it is not open.
void CloseReportChannel(Channels& channels);

}  // namespace tolv
