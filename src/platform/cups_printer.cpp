// The printing-system side of the printer: a bounded connection to the server
// the environment names, the default destination looked up over it, its state
// read from the destination's attributes, and the job written through the
// destination API on the same connection. Every call goes through the client
// library loaded on first use (cups_library.hpp). The library is never left
// to decide on its own: every wait on the server is bounded by a deadline of
// ours, a password is never asked for on the terminal, and a document counts
// as printed only on the server's own answer to it.
#include "platform/cups_printer.hpp"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "platform/cups_library.hpp"

namespace tolv {

namespace {

using WaitClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A server that accepts and never answers costs the probe's I/O time-out plus
// about a second of the library's own before it gives up.
constexpr int kConnectMilliseconds = 500;
constexpr double kProbeSeconds = 0.5;
// The most one exchange of a print (the job created, a piece of the report
// sent, the server's answer to the whole document) may wait on the server;
// a report is a few kilobytes to a local spool.
constexpr auto kExchangeBudget = 5s;
// A job that failed is cancelled within this, or left to the server.
constexpr auto kCancelBudget = 1s;
// How long a print may keep the program waiting before the screen says so.
constexpr auto kNoticeAfter = 300ms;
// How often the library, waiting on the server, asks whether to go on.
constexpr double kWaitSliceSeconds = 0.1;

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

// The waits of one print on its server. The library calls OnWait after every
// slice of silence: past the deadline of the exchange under way it gives up
// (and the exchange fails, whatever the library then reports); after a
// moment the screen is told what the program waits for. A server that asks
// for a password gets none: the library would otherwise prompt on the
// terminal and read the keyboard itself.
class ServerWaits {
 public:
  ServerWaits(const CupsLibrary& cups, WaitNotice notice) : cups_(cups), notice_(std::move(notice)) {
    cups_.cupsSetPasswordCB2(NoPassword, this);
  }
  ~ServerWaits() { cups_.cupsSetPasswordCB2(NoPassword, nullptr); }
  ServerWaits(const ServerWaits&) = delete;
  ServerWaits& operator=(const ServerWaits&) = delete;

  // Starts an exchange that may last `budget`.
  void Begin(WaitClock::duration budget) {
    const auto now = WaitClock::now();
    if (!busySince_) busySince_ = now;
    deadline_ = now + budget;
    timedOut_ = false;
  }
  // The exchange is over: the next one starts its own count to the notice.
  void End() { busySince_.reset(); }

  void Watch(http_t* http) { cups_.httpSetTimeout(http, kWaitSliceSeconds, OnWait, this); }

  bool TimedOut() const { return timedOut_; }
  bool PasswordWanted() const { return passwordWanted_; }
  // Names the queue in the notice once it is known.
  void SetQueue(std::string queue) { queue_ = std::move(queue); }
  const std::string& Queue() const { return queue_; }

 private:
  static int OnWait(http_t*, void* data) {
    auto& waits = *static_cast<ServerWaits*>(data);
    const auto now = WaitClock::now();
    if (!waits.noticed_ && waits.notice_ && waits.busySince_ && now - *waits.busySince_ >= kNoticeAfter) {
      waits.noticed_ = true;
      waits.notice_("Sending the report to " + (waits.queue_.empty() ? "the printer" : waits.queue_) + "...");
    }
    if (now < waits.deadline_) return 1;
    waits.timedOut_ = true;
    return 0;
  }

  static const char* NoPassword(const char*, http_t*, const char*, const char*, void* data) {
    if (data != nullptr) static_cast<ServerWaits*>(data)->passwordWanted_ = true;
    return nullptr;
  }

  const CupsLibrary& cups_;
  WaitNotice notice_;
  std::string queue_;
  std::optional<WaitClock::time_point> busySince_;
  WaitClock::time_point deadline_{};
  bool timedOut_ = false;
  bool noticed_ = false;
  bool passwordWanted_ = false;
};

Connection Connect(const CupsLibrary& cups) {
  // The server is looked up afresh each time (CUPS_SERVER, client.conf), not
  // kept from the first use.
  cups.cupsSetServer(nullptr);
  http_t* http = cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr, AF_UNSPEC,
                                   cups.cupsEncryption(), 1, kConnectMilliseconds, nullptr);
  return Connection(http, HttpCloser{&cups});
}

// The server as the user would name it: a socket's path, or host and port.
std::string ServerName(const CupsLibrary& cups) {
  std::string name = cups.cupsServer();
  if (!name.empty() && name[0] != '/') name += ":" + std::to_string(cups.ippPort());
  return name;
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

// Why there is no destination to print on, as far as the environment tells.
std::string NoDestination(const CupsLibrary& cups) {
  const char* named = std::getenv("LPDEST");
  if (named == nullptr || *named == '\0') named = std::getenv("PRINTER");
  if (named != nullptr && *named != '\0')
    return std::string("Printer ") + named + " does not exist on the print server " + ServerName(cups);
  return "The print server " + ServerName(cups) + " has no default printer";
}

// Cancels job `jobId` over a connection of its own: the one the job went on
// may be cut or stalled half-way through a request.
void CancelOnFreshConnection(const CupsLibrary& cups, ServerWaits& waits, cups_dest_t& dest, int jobId) {
  Connection http = Connect(cups);
  if (!http) return;
  waits.Watch(http.get());
  waits.Begin(kCancelBudget);
  cups.cupsCancelDestJob(http.get(), &dest, jobId);
  waits.End();
}

// One job, open from its creation until Close hands it over.
class CupsJob : public ChannelDevice {
 public:
  CupsJob(const CupsLibrary& cups, std::unique_ptr<ServerWaits> waits, Connection http, CupsDestination dest,
          DestinationInfo info, int jobId, bool rendered)
      : cups_(cups),
        waits_(std::move(waits)),
        http_(std::move(http)),
        dest_(std::move(dest)),
        info_(std::move(info)),
        jobId_(jobId),
        rendered_(rendered) {}

  ~CupsJob() override {
    if (printed_) return;
    // Abandoned or failed half-way: the document request cannot be ended
    // cleanly, so the connection is dropped and the job cancelled over a
    // fresh one, leaving nothing half-sent in the queue.
    http_.reset();
    CancelOnFreshConnection(cups_, *waits_, *dest_, jobId_);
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

  // The document counts as printed only on the server's own answer to it,
  // read on this connection within the deadline. (The library's
  // cupsFinishDestDocument reports the job's creation, which succeeded, when
  // that answer never comes.)
  void Close() override {
    waits_->Begin(kExchangeBudget);
    IppMessage answer(cups_.cupsGetResponse(http_.get(), "/"), IppFreer{&cups_});
    waits_->End();
    if (waits_->TimedOut()) Fail("stopped answering while the report was sent");
    if (!answer) Fail("was cut off while the report was sent");
    const ipp_status_t status = cups_.ippGetStatusCode(answer.get());
    if (status > IPP_STATUS_OK_CONFLICTING) {
      if (waits_->PasswordWanted()) Fail("needs a password");
      Fail(std::string("refused the report: ") + cups_.cupsLastErrorString());
    }
    printed_ = true;
  }

  std::string Destination() const override {
    return waits_->Queue() + " (job " + std::to_string(jobId_) + ")";
  }

 private:
  void Send(std::string_view bytes) {
    waits_->Begin(kExchangeBudget);
    const http_status_t status = cups_.cupsWriteRequestData(http_.get(), bytes.data(), bytes.size());
    waits_->End();
    if (waits_->TimedOut()) Fail("stopped answering while the report was sent");
    if (status != HTTP_STATUS_CONTINUE) Fail("was cut off while the report was sent");
  }

  [[noreturn]] void Fail(const std::string& what) const {
    RaiseWithDetail(kErrDeviceFault, "Printer " + waits_->Queue() + " " + what);
  }

  const CupsLibrary& cups_;
  std::unique_ptr<ServerWaits> waits_;
  Connection http_;
  CupsDestination dest_;
  DestinationInfo info_;
  int jobId_;
  bool rendered_;
  bool heldFormFeed_ = false;
  bool printed_ = false;
};

}  // namespace

PrinterState ProbeCupsPrinter(const CupsLibrary* cups) {
  PrinterState state;
  if (cups == nullptr) return state;
  ServerWaits waits(*cups, nullptr);
  Connection http = Connect(*cups);
  if (!http) return state;
  cups->httpSetTimeout(http.get(), kProbeSeconds, nullptr, nullptr);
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

std::unique_ptr<ChannelDevice> StartCupsJob(const CupsLibrary* cups, WaitNotice notice) {
  if (cups == nullptr)
    RaiseWithDetail(kErrDeviceUnavailable, "No printing system: the printing library (libcups2) is missing");
  auto waits = std::make_unique<ServerWaits>(*cups, std::move(notice));
  waits->Begin(kExchangeBudget);
  Connection http = Connect(*cups);
  if (!http) RaiseWithDetail(kErrDeviceUnavailable, "No print server answers at " + ServerName(*cups));
  waits->Watch(http.get());
  // Unavailable: no job is left behind, since none was made.
  auto unavailable = [&](const std::string& what) {
    if (waits->TimedOut()) {
      RaiseWithDetail(kErrDeviceUnavailable, (waits->Queue().empty() ? "The print server " + ServerName(*cups)
                                                                     : "Printer " + waits->Queue()) +
                                                 " stopped answering while the job was created");
    }
    if (waits->PasswordWanted())
      RaiseWithDetail(kErrDeviceUnavailable, "Printer " + waits->Queue() + " needs a password");
    RaiseWithDetail(kErrDeviceUnavailable, what);
  };
  CupsDestination dest(cups->cupsGetNamedDest(http.get(), nullptr, nullptr), DestFreer{cups});
  if (!dest) unavailable(NoDestination(*cups));
  waits->SetQueue(dest->name);
  DestinationInfo info(cups->cupsCopyDestInfo(http.get(), dest.get()), InfoFreer{cups});
  if (!info) unavailable("Printer " + waits->Queue() + " does not describe itself");
  // Chosen afresh for every job: the default destination may have changed.
  const bool rendered = RendersPlainText(*cups, http.get(), *dest);
  const char* format = rendered ? "text/plain" : CUPS_FORMAT_RAW;
  int jobId = 0;
  if (cups->cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, "tolv report", 0, nullptr) !=
      IPP_STATUS_OK)
    unavailable("Printer " + waits->Queue() + " refused the job: " + cups->cupsLastErrorString());
  if (cups->cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, "report", format, 0, nullptr,
                                  1) != HTTP_STATUS_CONTINUE) {
    const bool timedOut = waits->TimedOut();
    const bool passwordWanted = waits->PasswordWanted();
    http.reset();
    CancelOnFreshConnection(*cups, *waits, *dest, jobId);
    const std::string queue = waits->Queue();
    if (timedOut)
      RaiseWithDetail(kErrDeviceUnavailable,
                      "Printer " + queue + " stopped answering while the job was created");
    if (passwordWanted) RaiseWithDetail(kErrDeviceUnavailable, "Printer " + queue + " needs a password");
    RaiseWithDetail(kErrDeviceUnavailable, "Printer " + queue + " refused the report");
  }
  waits->End();
  return std::make_unique<CupsJob>(*cups, std::move(waits), std::move(http), std::move(dest), std::move(info),
                                   jobId, rendered);
}

std::unique_ptr<ChannelDevice> StartCupsJob(WaitNotice notice) {
  return StartCupsJob(SystemCupsLibrary(), std::move(notice));
}

}  // namespace tolv
