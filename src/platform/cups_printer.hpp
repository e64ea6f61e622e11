// The printer "LPT1:" on the printing system: the default destination, found
// as the usual command-line tools find it (LPDEST, PRINTER, the user's
// options, the server's default), probed for its state and printed on as one
// job per report. Every exchange runs on a connection of our own with short
// time-outs, so an absent or hung server costs the probe about a second at
// most. The
// client library is loaded by the first probe or job; without it there is no
// printing system, exactly as when no server answers.
#pragma once

#include <memory>

#include "console/channels/channel_devices.hpp"

namespace tolv {

struct CupsLibrary;

// The default destination's state; kNoServer when no server answers in time
// (or `cups` is null: no client library), kNoDestination when it answers
// without a default destination.
PrinterState ProbeCupsPrinter(const CupsLibrary* cups);
// The same through the system's client library, loaded on first use.
PrinterState ProbeCupsPrinter();

// Starts one job on the default destination and Close hands it over. A
// destination that renders plain text for its printer gets the report as
// plain text, less the form feed that ends it (the end of the document ends
// the page); any other (a raw queue) gets every byte unchanged. Raises 68
// when there is no library, no server, no destination, the server wants a
// password or the job cannot be created; writes and Close raise 25, and Close
// succeeds only once the server has answered that it holds the whole
// document. A job that does not get there is cancelled. No exchange with the
// server waits more than a few seconds, and one that keeps the program
// waiting more than a moment is told to `notice`. Each failure carries its
// words (FatalError::detail), naming the queue.
std::unique_ptr<ChannelDevice> StartCupsJob(const CupsLibrary* cups, WaitNotice notice = nullptr);
std::unique_ptr<ChannelDevice> StartCupsJob(WaitNotice notice = nullptr);

}  // namespace tolv
