// The printer on a private printing server started by the test: the report
// printed as one raw job equal to the file report up to its end marker, the
// report rendered by a driver queue into a one-page PDF, the printer's states
// as the status bits show them, a job refused, a server lost while printing,
// and the answers without a destination or a server.
#include "platform/cups_printer.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/LPTSTAT.hpp"
#include "platform/system_channel_devices.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"
#include "support/fake_channel_devices.hpp"
#include "support/private_cups_server.hpp"
#include "support/report_fixture.hpp"
#include "support/scoped_env.hpp"

namespace tolv::testing {
namespace {

constexpr const char* kRawFormat = "application/vnd.cups-raw";

// What `command` prints on standard output (empty when it cannot run).
std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

// The page count of the PDF at `path` as pdfinfo reads it; -1 when it reads none.
int PdfPages(const std::string& path) {
  const std::string info = OutputOf("pdfinfo '" + path + "' 2>/dev/null");
  const std::size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 6);
}

// Writes one document as one job on the default destination, piece by piece.
void PrintDocument(const std::vector<std::string>& pieces) {
  std::unique_ptr<ChannelDevice> job = StartCupsJob();
  for (const std::string& piece : pieces) job->Write(piece);
  job->Close();
}

// `count` numbered lines, each ended by CR LF.
std::string Lines(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\r\n";
  return text;
}

class CupsPrinterTest : public ConsoleTest {
 protected:
  static void SetUpTestSuite() {
    if (PrivateCupsServer::WhyUnavailable()) return;
    server_ = new PrivateCupsServer();
    pdfQueue_ = server_->Running() && !PrivateCupsServer::WhyNoPdfQueue() && server_->AddPdfQueue();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (auto why = PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
    ASSERT_TRUE(server_->Running()) << "the private server did not start; logs in " << server_->Directory();
    ASSERT_TRUE(server_->SetPrinter("ready"));
    state.formFeedText = std::string(1, '\f');
  }

  // Writes the sample session's report as the output menu leaves things for it.
  void Report(std::int16_t target) { WriteReportTo(state, SampleSession(), target); }

  static PrivateCupsServer* server_;
  // Whether the server also has the queue "pdf" on the generic PDF driver.
  static bool pdfQueue_;
  SystemChannelDevices systemDevices;
  ProgramState state{console, tones, systemDevices};
};

PrivateCupsServer* CupsPrinterTest::server_ = nullptr;
bool CupsPrinterTest::pdfQueue_ = false;

TEST_F(CupsPrinterTest, TheReportPrintsAsOneRawJobLikeTheFileReport) {
  const int jobsBefore = server_->JobsArrived();
  Report(2);
  std::optional<std::string> printed = server_->WaitForJob(jobsBefore + 1);
  ASSERT_TRUE(printed) << "no job arrived in " << server_->Directory();

  // The same report through the in-memory file device.
  Console memoryConsole{terminal, clock, tones};
  ProgramState memoryState{memoryConsole, tones, devices};
  memoryState.formFeedText = state.formFeedText;
  WriteReportTo(memoryState, SampleSession(), 3);
  const std::string filed = devices.FileBytes("TOLV.PRN");
  ASSERT_GT(printed->size(), 1u);
  EXPECT_EQ(printed->substr(0, printed->size() - 1), filed.substr(0, filed.size() - 3));
  EXPECT_EQ(printed->back(), '\f');
  EXPECT_EQ(server_->JobsArrived(), jobsBefore + 1) << "one job per report";
  EXPECT_EQ(server_->JobType(jobsBefore + 1), kRawFormat);
}

TEST_F(CupsPrinterTest, ARawQueueGetsEveryFormFeedAndByteUnchanged) {
  const std::vector<std::string> pieces = {Lines(60), "\f", "page two\r\n\f\x1a\x80\xff\0\f"};
  const int job = server_->JobsArrived() + 1;
  PrintDocument(pieces);
  std::optional<std::string> printed = server_->WaitForJob(job);
  ASSERT_TRUE(printed) << "no job arrived in " << server_->Directory();
  EXPECT_EQ(*printed, pieces[0] + pieces[1] + pieces[2]);
  EXPECT_EQ(server_->JobType(job), kRawFormat);
}

TEST_F(CupsPrinterTest, TheStatusBitsFollowThePrinterState) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {"ready", 0x10},
      {"reasons media-empty-error", 0x30},
      {"reasons media-needed", 0x30},
      {"reasons offline-report", 0x80},
      {"reasons door-open-error", 0x18},
      {"reasons toner-low-warning", 0x10},
      {"stopped", 0x80},
      {"ready", 0x10},
      {"rejecting", 0x80},
  };
  for (const auto& [how, status] : cases) {
    ASSERT_TRUE(server_->SetPrinter(how)) << how;
    EXPECT_EQ(LPTSTAT(console.screen, systemDevices, 1), status) << how;
  }
}

TEST_F(CupsPrinterTest, AJobTheServerRefusesCannotBeOpened) {
  ASSERT_TRUE(server_->SetPrinter("rejecting"));
  EXPECT_EQ(ErrorCodeOf([&] { OpenPrinterChannel(state.channels); }), 68);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

TEST_F(CupsPrinterTest, ADestinationThatDoesNotExistIsNoPrinter) {
  setenv("LPDEST", "nosuch", 1);
  const std::int16_t status = LPTSTAT(console.screen, systemDevices, 1);
  const int code = ErrorCodeOf([&] { OpenPrinterChannel(state.channels); });
  unsetenv("LPDEST");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(code, 68);
  EXPECT_EQ(LPTSTAT(console.screen, systemDevices, 1), 0x10) << "the default destination again";
}

// The same server's queue on a PDF printer's driver as the default
// destination: what the printer gets is PDF rendered from the report's text.
class CupsDriverQueueTest : public CupsPrinterTest {
 protected:
  void SetUp() override {
    if (auto why = PrivateCupsServer::WhyNoPdfQueue()) GTEST_SKIP() << *why;
    CupsPrinterTest::SetUp();
    ASSERT_TRUE(pdfQueue_) << "the PDF queue was not added; logs in " << server_->Directory();
  }

  // Waits for job `job` and returns its page count as a PDF.
  int PagesOfJob(int job) {
    if (!server_->WaitForJob(job, std::chrono::seconds(30))) return -1;
    return PdfPages(server_->JobPath(job));
  }

  ScopedEnv destination{"LPDEST", "pdf"};
};

TEST_F(CupsDriverQueueTest, TheReportGoesAsPlainTextAndPrintsOnOnePage) {
  const int job = server_->JobsArrived() + 1;
  Report(2);
  EXPECT_EQ(PagesOfJob(job), 1) << "job " << job << " in " << server_->Directory();
  EXPECT_EQ(server_->JobType(job), "text/plain");
}

// A Letter page of the renderer holds 60 lines, and a form feed met after the
// 60th starts an empty page. A form feed that ends the document must not
// start one; a form feed between pages still breaks the page.
TEST_F(CupsDriverQueueTest, AFormFeedBreaksThePageButNeverAddsAnEmptyOne) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    int pages;
  } cases[] = {
      {"a full page, then a form feed on its own", {Lines(60), "\f"}, 1},
      {"a short page and a form feed in one piece", {Lines(3) + "\f"}, 1},
      {"two pages, each ended by a form feed", {"page one\r\n\fpage two\r\n\f"}, 2},
      {"a short page, a form feed on its own, then more text", {Lines(3), "\f", "page two\r\n"}, 2},
  };
  for (const auto& c : cases) {
    const int job = server_->JobsArrived() + 1;
    PrintDocument(c.pieces);
    EXPECT_EQ(PagesOfJob(job), c.pages) << c.what << ": job " << job << " in " << server_->Directory();
  }
}

// A server of its own, for the cases that take the server away.
class CupsServerLostTest : public ConsoleTest {
 protected:
  void SetUp() override {
    if (auto why = PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
    server.emplace();
    ASSERT_TRUE(server->Running());
  }
  std::optional<PrivateCupsServer> server;
  SystemChannelDevices systemDevices;
  ProgramState state{console, tones, systemDevices};
};

TEST_F(CupsServerLostTest, AServerLostWhilePrintingIsADeviceFault) {
  OpenPrinterChannel(state.channels);
  state.channels.WriteLine(kReportChannel, "the first line of a report");
  server->Stop();
  // More than the connection buffers hold, so the loss is met while writing.
  const int code = ErrorCodeOf([&] {
    for (int line = 0; line < 2000; ++line) state.channels.WriteLine(kReportChannel, std::string(70, 'x'));
    CloseReportChannel(state.channels);
  });
  EXPECT_EQ(code, 25);
  EXPECT_FALSE(state.channels.IsOpen(kReportChannel));
}

TEST_F(CupsServerLostTest, WithoutAServerThereIsNoPrinter) {
  server->Stop();
  EXPECT_EQ(LPTSTAT(console.screen, systemDevices, 1), 2);
  EXPECT_EQ(ErrorCodeOf([&] { OpenPrinterChannel(state.channels); }), 68);
}

// A server that takes connections and never answers: the probe gives up on
// it by its own time-outs and reports no printer.
TEST(CupsHungServer, IsNoPrinter) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string server = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  const char* saved = std::getenv("CUPS_SERVER");
  const std::string savedServer = saved ? saved : "";
  setenv("CUPS_SERVER", server.c_str(), 1);

  SystemChannelDevices devices;
  const PrinterState state = devices.ProbePrinter();

  if (saved) {
    setenv("CUPS_SERVER", savedServer.c_str(), 1);
  } else {
    unsetenv("CUPS_SERVER");
  }
  close(listener);
  EXPECT_EQ(state.reach, PrinterState::Reach::kNoServer);
  EXPECT_EQ(LptStatusOf(state), 2);
}

}  // namespace
}  // namespace tolv::testing
