// A print server that misbehaves while a report is printed, through a proxy
// on 127.0.0.1 in front of a private server: one that stops answering or
// cuts the connection at a chosen request, one that never answers at all,
// and one that wants a password. A report counts as printed only when the
// server has it whole; anything else is a printing failure that names the
// queue, leaves no job behind on the server, and is told to the screen while
// the program waits. No password is ever asked for on the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "platform/cups_printer.hpp"
#include "support/cups_proxy.hpp"
#include "support/private_cups_server.hpp"
#include "support/scoped_env.hpp"

namespace tolv::testing {
namespace {

// What one print came to.
struct Outcome {
  int code = 0;  // the error raised, 0 for none
  std::string detail;
  std::vector<std::string> notices;  // what the screen was told while waiting
  std::string destination;           // where the report went, once printed
};

// Prints a report of 25 lines on the default destination of `server` (a
// value of CUPS_SERVER).
Outcome Print(const std::string& server) {
  ScopedEnv reach("CUPS_SERVER", server.c_str());
  Outcome outcome;
  try {
    std::unique_ptr<ChannelDevice> job =
        StartCupsJob([&](const std::string& text) { outcome.notices.push_back(text); });
    for (int line = 1; line <= 25; ++line) job->Write("report line " + std::to_string(line) + "\r\n");
    job->Write("\f");
    job->Close();
    outcome.destination = job->Destination();
  } catch (const FatalError& error) {
    outcome.code = error.code();
    outcome.detail = error.detail();
  }
  return outcome;
}

class CupsFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
    if (std::string why = CupsProxy::WhyUnavailable(); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_F(CupsFaultTest, AReportTheServerDoesNotTakeWholeIsAPrintingFailureAndLeavesNoJob) {
  PrivateCupsServer server;
  ASSERT_TRUE(server.Running()) << "logs in " << server.Directory();
  const struct {
    const char* what;
    CupsProxy::Fault fault;
    int operation;
    std::vector<int> codes;
    const char* detail;  // how it begins
    const char* notice;  // empty: no notice is needed, the failure comes at once
  } cases[] = {
      {"a server that stalls while the report is sent",
       CupsProxy::Fault::kStall,
       kSendDocument,
       {25, 68},
       "Printer lpt1 stopped answering while the ",
       "Sending the report to lpt1..."},
      {"a connection cut while the report is sent",
       CupsProxy::Fault::kCut,
       kSendDocument,
       {25, 68},
       "Printer lpt1 ",
       ""},
      {"a server that stalls when the job is created",
       CupsProxy::Fault::kStall,
       kCreateJob,
       {68},
       "Printer lpt1 stopped answering while the job was created",
       "Sending the report to lpt1..."},
      {"a server that takes connections and never answers",
       CupsProxy::Fault::kStall,
       0,
       {68},
       "The print server 127.0.0.1:",
       "Sending the report to the printer..."},
  };
  for (const auto& c : cases) {
    CupsProxy proxy(server.Socket(), c.fault, c.operation);
    ASSERT_TRUE(proxy.Running()) << c.what;
    const Outcome outcome = Print(proxy.Server());
    EXPECT_NE(std::find(c.codes.begin(), c.codes.end(), outcome.code), c.codes.end())
        << c.what << ": code " << outcome.code << ", " << outcome.detail;
    EXPECT_EQ(outcome.detail.rfind(c.detail, 0), 0u) << c.what << ": " << outcome.detail;
    if (*c.notice != '\0') {
      EXPECT_EQ(outcome.notices, std::vector<std::string>{c.notice}) << c.what;
    }
    EXPECT_EQ(server.JobsNotCompleted(), "") << c.what << ": a job is left on the server";
    EXPECT_EQ(server.JobsArrived(), 0) << c.what;
  }
  // The same server, through a proxy that passes everything, prints.
  CupsProxy passing(server.Socket(), CupsProxy::Fault::kNone, 0);
  const Outcome printed = Print(passing.Server());
  EXPECT_EQ(printed.code, 0) << printed.detail;
  EXPECT_TRUE(printed.notices.empty());
  ASSERT_EQ(printed.destination.rfind("lpt1 (job ", 0), 0u) << printed.destination;
  const int job = std::atoi(printed.destination.c_str() + 10);
  const std::optional<std::string> bytes = server.WaitForJob(job);
  ASSERT_TRUE(bytes.has_value()) << printed.destination;
  EXPECT_EQ(bytes->substr(0, 15), "report line 1\r\n");
  EXPECT_EQ(server.JobsNotCompleted(), "");
}

// A server that wants a password for a job, reached over the network: the
// library asks the program, which has none and never asks the user, so the
// printer is unavailable and says why. The same server reached through its
// socket knows the user by the socket's peer credentials and prints.
TEST_F(CupsFaultTest, APrinterThatWantsAPasswordIsUnavailableAndSaysSo) {
  PrivateCupsServer server(PrivateCupsServer::Options{.passwordForJobs = true});
  ASSERT_TRUE(server.Running()) << "logs in " << server.Directory();
  CupsProxy network(server.Socket(), CupsProxy::Fault::kNone, 0);
  ASSERT_TRUE(network.Running());
  const Outcome refused = Print(network.Server());
  EXPECT_EQ(refused.code, 68);
  EXPECT_EQ(refused.detail, "Printer lpt1 needs a password");
  EXPECT_EQ(server.JobsArrived(), 0);
  EXPECT_EQ(server.JobsNotCompleted(), "");

  const Outcome printed = Print(server.Socket());
  EXPECT_EQ(printed.code, 0) << printed.detail;
  EXPECT_EQ(printed.destination.rfind("lpt1 (job ", 0), 0u) << printed.destination;
  EXPECT_TRUE(server.WaitForJob(1).has_value());
}

}  // namespace
}  // namespace tolv::testing
