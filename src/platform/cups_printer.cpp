// The printing-system side of the printer: a bounded connection to the server
// the environment names, the default destination looked up over it, its state
// read from the destination's attributes, and the job written through the
// destination API on the same connection. Every call goes through the client
// library loaded on first use (cups_library.hpp).
#include "platform/cups_printer.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/cups_library.hpp"

namespace tolv {

namespace {

// A server that accepts and never answers costs the I/O time-out plus about
// a second of the library's own before it gives up.
constexpr int kConnectMilliseconds = 500;
constexpr double kProbeSeconds = 0.5;
// Sending a report is a few kilobytes to a local spool.
constexpr double kJobSeconds = 5.0;

constexpr char kFormFeed = '\f';

struct HttpCloser {
  const CupsLibrary* cups;
  void operator()(http_t* http) const { cups->httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

struct DestFreer {
  const CupsLibrary* cups;
  void operator()(cups_dest_t* dest) const { cups->cupsFreeDests(1, dest); }
};
using CupsDestination = std::unique_ptr<cups_dest_t, DestFreer>;

struct InfoFreer {
  const CupsLibrary* cups;
  void operator()(cups_dinfo_t* info) const { cups->cupsFreeDestInfo(info); }
};
using DestinationInfo = std::unique_ptr<cups_dinfo_t, InfoFreer>;

struct IppFreer {
  const CupsLibrary* cups;
  void operator()(ipp_t* ipp) const { cups->ippDelete(ipp); }
};
using IppMessage = std::unique_ptr<ipp_t, IppFreer>;

Connection Connect(const CupsLibrary& cups, double ioSeconds) {
  // The server is looked up afresh each time (CUPS_SERVER, client.conf), not
  // kept from the first use.
  cups.cupsSetServer(nullptr);
  http_t* http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                   cups.cupsEncryption(), 1, kConnectMilliseconds, nullptr);
  if (http != nullptr) cups.httpSetTimeout(http, ioSeconds, nullptr, nullptr);
  return Connection(http, HttpCloser{&cups});
}

std::string_view OptionOf(const CupsLibrary& cups, const cups_dest_t& dest, const char* name) {
  const char* value = cups.cupsGetOption(name, dest.num_options, dest.options);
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

PrinterState StateOf(const CupsLibrary& cups, const cups_dest_t& dest) {
  PrinterState state;
  state.reach = PrinterState::Reach::kReachable;
  std::string_view printerState = OptionOf(cups, dest, "printer-state");
  if (!printerState.empty()) state.state = std::atoi(std::string(printerState).c_str());
  state.accepting = OptionOf(cups, dest, "printer-is-accepting-jobs") != "false";
  state.reasons = SplitReasons(OptionOf(cups, dest, "printer-state-reasons"));
  return state;
}

// Whether the destination renders plain text for its printer. It must list
// text/plain among its formats; a raw queue lists every format there is
// (it passes them all through untouched) but, rendering nothing, prefers
// none, so a destination must also name a preferred format. One that
// answers nothing about formats gets the bytes raw.
bool RendersPlainText(const CupsLibrary& cups, http_t* http, const cups_dest_t& dest) {
  const std::string uri(OptionOf(cups, dest, "printer-uri-supported"));
  if (uri.empty()) return false;
  static const char* const kWanted[] = {"document-format-supported", "document-format-preferred"};
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  cups.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                     kWanted);
  // The library frees the request.
  IppMessage answer(cups.cupsDoRequest(http, request, "/"), IppFreer{&cups});
  if (!answer) return false;
  ipp_attribute_t* supported =
      cups.ippFindAttribute(answer.get(), "document-format-supported", IPP_TAG_MIMETYPE);
  ipp_attribute_t* preferred =
      cups.ippFindAttribute(answer.get(), "document-format-preferred", IPP_TAG_MIMETYPE);
  return supported != nullptr && preferred != nullptr && cups.ippContainsString(supported, "text/plain") != 0;
}

// One job, open from its creation until Close hands it over.
class CupsJob : public ChannelDevice {
 public:
  CupsJob(const CupsLibrary& cups, Connection http, CupsDestination dest, DestinationInfo info, int jobId,
          bool rendered)
      : cups_(cups),
        http_(std::move(http)),
        dest_(std::move(dest)),
        info_(std::move(info)),
        jobId_(jobId),
        rendered_(rendered) {}

  ~CupsJob() override {
    if (finished_) return;
    // Abandoned half-way: the document request cannot be ended cleanly, so
    // the connection is dropped and the job cancelled over a fresh one.
    http_.reset();
    if (Connection http = Connect(cups_, kProbeSeconds))
      cups_.cupsCancelDestJob(http.get(), dest_.get(), jobId_);
  }

  void Write(std::string_view bytes) override {
    if (bytes.empty()) return;
    // A rendered document's last form feed would only eject an empty page
    // when its text ends exactly at the foot of one, so a form feed is held
    // until something follows it, and a form feed that ends the document is
    // left out.
    if (heldFormFeed_) {
      Send(std::string_view(&kFormFeed, 1));
      heldFormFeed_ = false;
    }
    if (rendered_ && bytes.back() == kFormFeed) {
      bytes.remove_suffix(1);
      heldFormFeed_ = true;
    }
    if (!bytes.empty()) Send(bytes);
  }

  void Close() override {
    finished_ = true;
    if (cups_.cupsFinishDestDocument(http_.get(), dest_.get(), info_.get()) != IPP_STATUS_OK)
      Raise(kErrDeviceFault);
  }

 private:
  void Send(std::string_view bytes) {
    if (cups_.cupsWriteRequestData(http_.get(), bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE)
      Raise(kErrDeviceFault);
  }

  const CupsLibrary& cups_;
  Connection http_;
  CupsDestination dest_;
  DestinationInfo info_;
  int jobId_;
  bool rendered_;
  bool heldFormFeed_ = false;
  bool finished_ = false;
};

}  // namespace

PrinterState ProbeCupsPrinter(const CupsLibrary* cups) {
  PrinterState state;
  if (cups == nullptr) return state;
  Connection http = Connect(*cups, kProbeSeconds);
  if (!http) return state;
  CupsDestination dest(cups->cupsGetNamedDest(http.get(), nullptr, nullptr), DestFreer{cups});
  if (!dest) {
    // The library answers "not found" both ways; only the connection knows
    // whether the server spoke at all.
    if (cups->httpError(http.get()) == 0) state.reach = PrinterState::Reach::kNoDestination;
    return state;
  }
  return StateOf(*cups, *dest);
}

PrinterState ProbeCupsPrinter() { return ProbeCupsPrinter(SystemCupsLibrary()); }

std::unique_ptr<ChannelDevice> StartCupsJob(const CupsLibrary* cups) {
  if (cups == nullptr) Raise(kErrDeviceUnavailable);
  Connection http = Connect(*cups, kJobSeconds);
  if (!http) Raise(kErrDeviceUnavailable);
  CupsDestination dest(cups->cupsGetNamedDest(http.get(), nullptr, nullptr), DestFreer{cups});
  if (!dest) Raise(kErrDeviceUnavailable);
  DestinationInfo info(cups->cupsCopyDestInfo(http.get(), dest.get()), InfoFreer{cups});
  if (!info) Raise(kErrDeviceUnavailable);
  // Chosen afresh for every job: the default destination may have changed.
  const bool rendered = RendersPlainText(*cups, http.get(), *dest);
  const char* format = rendered ? "text/plain" : CUPS_FORMAT_RAW;
  int jobId = 0;
  if (cups->cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, "tolv report", 0, nullptr) !=
      IPP_STATUS_OK)
    Raise(kErrDeviceUnavailable);
  if (cups->cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, "report", format, 0, nullptr,
                                  1) != HTTP_STATUS_CONTINUE) {
    cups->cupsCancelDestJob(http.get(), dest.get(), jobId);
    Raise(kErrDeviceUnavailable);
  }
  return std::make_unique<CupsJob>(*cups, std::move(http), std::move(dest), std::move(info), jobId, rendered);
}

std::unique_ptr<ChannelDevice> StartCupsJob() { return StartCupsJob(SystemCupsLibrary()); }

}  // namespace tolv
