// The printing-system side of the printer: a bounded connection to the server
// the environment names, the default destination looked up over it, its state
// read from the destination's attributes, and the raw job written through the
// destination API on the same connection.
#include "platform/cups_printer.hpp"

#include <cups/cups.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/error.hpp"

namespace tolv {

namespace {

// A server that accepts and never answers costs the I/O time-out plus about
// a second of the library's own before it gives up.
constexpr int kConnectMilliseconds = 500;
constexpr double kProbeSeconds = 0.5;
// Sending a report is a few kilobytes to a local spool.
constexpr double kJobSeconds = 5.0;

struct HttpCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFreer>;

struct InfoFreer {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestinationInfo = std::unique_ptr<cups_dinfo_t, InfoFreer>;

Connection Connect(double ioSeconds) {
  // The server is looked up afresh each time (CUPS_SERVER, client.conf), not
  // kept from the first use.
  cupsSetServer(nullptr);
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectMilliseconds, nullptr);
  if (http != nullptr) httpSetTimeout(http, ioSeconds, nullptr, nullptr);
  return Connection(http);
}

std::string_view OptionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value != nullptr ? value : "";
}

std::vector<std::string> SplitReasons(std::string_view list) {
  std::vector<std::string> reasons;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view reason = list.substr(0, comma);
    if (!reason.empty()) reasons.emplace_back(reason);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return reasons;
}

PrinterState StateOf(const cups_dest_t& dest) {
  PrinterState state;
  state.reach = PrinterState::Reach::kReachable;
  std::string_view printerState = OptionOf(dest, "printer-state");
  if (!printerState.empty()) state.state = std::atoi(std::string(printerState).c_str());
  state.accepting = OptionOf(dest, "printer-is-accepting-jobs") != "false";
  state.reasons = SplitReasons(OptionOf(dest, "printer-state-reasons"));
  return state;
}

// One raw job, open from its creation until Close hands it over.
class CupsJob : public ChannelDevice {
 public:
  CupsJob(Connection http, Destination dest, DestinationInfo info, int jobId)
      : http_(std::move(http)), dest_(std::move(dest)), info_(std::move(info)), jobId_(jobId) {}

  ~CupsJob() override {
    if (finished_) return;
    // Abandoned half-way: the document request cannot be ended cleanly, so
    // the connection is dropped and the job cancelled over a fresh one.
    http_.reset();
    if (Connection http = Connect(kProbeSeconds)) cupsCancelDestJob(http.get(), dest_.get(), jobId_);
  }

  void Write(std::string_view bytes) override {
    if (cupsWriteRequestData(http_.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
      Raise(kErrDeviceFault);
  }

  void Close() override {
    finished_ = true;
    if (cupsFinishDestDocument(http_.get(), dest_.get(), info_.get()) != IPP_STATUS_OK)
      Raise(kErrDeviceFault);
  }

 private:
  Connection http_;
  Destination dest_;
  DestinationInfo info_;
  int jobId_;
  bool finished_ = false;
};

}  // namespace

PrinterState ProbeCupsPrinter() {
  PrinterState state;
  Connection http = Connect(kProbeSeconds);
  if (!http) return state;
  Destination dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
  if (!dest) {
    // The library answers "not found" both ways; only the connection knows
    // whether the server spoke at all.
    if (httpError(http.get()) == 0) state.reach = PrinterState::Reach::kNoDestination;
    return state;
  }
  return StateOf(*dest);
}

std::unique_ptr<ChannelDevice> StartCupsJob() {
  Connection http = Connect(kJobSeconds);
  if (!http) Raise(kErrDeviceUnavailable);
  Destination dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
  if (!dest) Raise(kErrDeviceUnavailable);
  DestinationInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) Raise(kErrDeviceUnavailable);
  int jobId = 0;
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, "tolv report", 0, nullptr) !=
      IPP_STATUS_OK)
    Raise(kErrDeviceUnavailable);
  if (cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, "report", CUPS_FORMAT_RAW, 0, nullptr,
                            1) != HTTP_STATUS_CONTINUE) {
    cupsCancelDestJob(http.get(), dest.get(), jobId);
    Raise(kErrDeviceUnavailable);
  }
  return std::make_unique<CupsJob>(std::move(http), std::move(dest), std::move(info), jobId);
}

}  // namespace tolv
