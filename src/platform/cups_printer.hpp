// The printer "LPT1:" on the printing system: the default destination, found
// as the usual command-line tools find it (LPDEST, PRINTER, the user's
// options, the server's default), probed for its state and printed on as one
// raw job per report. Every exchange runs on a connection of our own with
// short time-outs, so an absent or hung server costs about a second at most.
#pragma once

#include <memory>

#include "console/channel_devices.hpp"

namespace tolv {

// The default destination's state; kNoServer when no server answers in time,
// kNoDestination when it answers without a default destination.
PrinterState ProbeCupsPrinter();

// Starts one raw job on the default destination; bytes written to it pass
// unchanged and Close hands the job over. Raises 68 when there is no server,
// no destination or the job cannot be created; writes and Close raise 25.
std::unique_ptr<ChannelDevice> StartCupsJob();

}  // namespace tolv
