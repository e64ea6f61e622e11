// The output menu in a real terminal: the report written to TOLV.PRN, printed
// through a private CUPS server, and the printer-ready prompt when there is
// no server at all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/private_cups_server.hpp"
#include "tmux_session.hpp"

namespace tolv::e2e {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Enter at the title and the six prompts, then waits for the menu.
void SampleSessionToMenu(TmuxSession& tolv) {
  tolv.WaitForText("Enter session TITLE >");
  for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Press C to continue");
}

void ExpectSampleReport(const std::string& bytes) {
  ASSERT_GE(bytes.size(), 100u);
  EXPECT_NE(bytes.find("    VARNOLIQ"), std::string::npos);
  EXPECT_NE(bytes.find("    TITLE:  Sample Session\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("   INITIAL account balance (or initial investment) >    4,000.00\r\n"),
            std::string::npos);
  EXPECT_NE(bytes.find("Total percent profit >       77.42%\r\n"), std::string::npos);
}

TEST(ReportEndToEnd, FWritesTheReportFileAndTheMenuComesBack) {
  TmuxSession tolv({});
  SampleSessionToMenu(tolv);
  // An earlier report with permissions of its own, which the new one keeps.
  const std::filesystem::path file = tolv.Workdir() / "TOLV.PRN";
  std::ofstream(file) << "an earlier report";
  const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::others_read;
  std::filesystem::permissions(file, mode);
  tolv.Type("f");
  // The next session starts once the report is written.
  tolv.WaitUntil([](const PaneScreen& s) { return s.Text(22).find("Percent") == std::string::npos; });
  const std::string report = ReadFile(file);
  ExpectSampleReport(report);
  EXPECT_EQ(report.substr(report.size() - 3), std::string("\x1a\r\n"));
  EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
  tolv.Keys({"Escape"});  // Esc in the title field ends the program
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

// Bought and sold the same amount from nothing: no average capital, so both
// results read n/a, with no "%", on the screen and in the report file.
TEST(ReportEndToEnd, NoAverageCapitalReadsNaOnScreenAndInTheReportFile) {
  TmuxSession tolv({});
  tolv.WaitForText("Enter session TITLE >");
  tolv.Keys({"Enter"});
  for (const char* reply : {"0", "5", "5", "0", "10", "6"}) {
    tolv.Type(reply);
    tolv.Keys({"Enter"});
  }
  PaneScreen screen = tolv.WaitForText("Press C to continue");
  EXPECT_TRUE(Shows(screen, 22, 5, "Percent Profit   =     n/a ")) << screen.Text(22);
  EXPECT_TRUE(Shows(screen, 23, 5, "    Annualized   =     n/a ")) << screen.Text(23);
  tolv.Type("f");
  tolv.WaitUntil([](const PaneScreen& s) { return s.Text(22).find("Percent") == std::string::npos; });
  const std::string report = ReadFile(tolv.Workdir() / "TOLV.PRN");
  EXPECT_NE(report.find("\r\n                              Total percent profit >         n/a\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\n                         Annualized percent profit >         n/a\r\n"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find('%'), std::string::npos);
  tolv.Keys({"Escape"});
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

TEST(ReportEndToEnd, PPrintsOneRawJobOnAPrivateCupsServer) {
  if (auto why = testing::PrivateCupsServer::WhyUnavailable()) GTEST_SKIP() << *why;
  testing::PrivateCupsServer cups;
  ASSERT_TRUE(cups.Running());
  TmuxSession tolv({{}, {"CUPS_SERVER=" + cups.Directory() + "/run/cups.sock", "HOME=" + cups.Directory()}});
  SampleSessionToMenu(tolv);
  tolv.Type("p");
  std::optional<std::string> job = cups.WaitForJob(1);
  ASSERT_TRUE(job.has_value()) << tolv.Screen().All();
  ExpectSampleReport(*job);
  EXPECT_EQ(job->back(), '\f');
  // The same session to the file: identical up to the end marker.
  tolv.WaitForText("Enter session TITLE >");
  for (int i = 0; i < 7; ++i) tolv.Keys({"Enter"});
  tolv.WaitForText("Press C to continue");
  tolv.Type("f");
  tolv.WaitUntil([](const PaneScreen& s) { return s.Text(22).find("Percent") == std::string::npos; });
  const std::string file = ReadFile(tolv.Workdir() / "TOLV.PRN");
  ASSERT_GE(file.size(), 3u);
  // Only the time line may differ if the clock's second turned between the two.
  EXPECT_EQ(job->size() - 1, file.size() - 3);
}

TEST(ReportEndToEnd, PWithoutAServerShowsUnavailableThenPreparePrinter) {
  std::filesystem::path nowhere = std::filesystem::temp_directory_path() / "tolv-no-cups.sock";
  TmuxSession tolv({{}, {"CUPS_SERVER=" + nowhere.string()}});
  SampleSessionToMenu(tolv);
  tolv.Type("p");
  PaneScreen screen = tolv.WaitForText("Printer is unavailable");
  EXPECT_TRUE(Shows(screen, 25, 2, " Printer is unavailable - please fix it and press a key! (E=exit) "))
      << screen.Text(25);
  tolv.Type("e");
  screen = tolv.WaitForText("PREPARE PRINTER AND PRESS A KEY");
  EXPECT_TRUE(Shows(screen, 25, 18, "PREPARE PRINTER AND PRESS A KEY (<ESC> to exit)")) << screen.Text(25);
  tolv.Type("x");
  screen = tolv.WaitForText("Press C to continue");
  EXPECT_TRUE(
      Shows(screen, 25, 5, "Press C to continue, P print to printer, F print to file, <F10> to quit:"));
  EXPECT_TRUE(Shows(screen, 22, 5, "Percent Profit   =   77.42%"));
  tolv.Keys({"F10"});
  EXPECT_EQ(tolv.WaitForExit(), 0);
}

}  // namespace
}  // namespace tolv::e2e
