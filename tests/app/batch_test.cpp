// The batch mode in-process: replies as text in, reports as text out, exit
// statuses and messages; and a property test that the batch and the screen,
// given the same replies, write the same report file bytes.
#include "app/batch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/fake_clock.hpp"
#include "support/golden_report.hpp"
#include "support/session_fixture.hpp"

namespace tolv::testing {
namespace {

// Captures one in-process run whole (exit status plus everything written to each stream) so the
// tests compare complete outputs rather than pieces.
struct BatchOutcome {
  int status;
  std::string out;
  std::string err;
};

// Runs `tolv <arguments>` in-process on `input`, at the fake clock's time
// (06-05-1994 14:30:15).
BatchOutcome Batch(const std::string& input, std::vector<std::string_view> arguments = {"--batch"}) {
  // A fresh clock and fresh string streams on each call, so no two runs in a test share input,
  // output or time.
  FakeClock clock;
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunBatchCommand(arguments, clock, in, out, err);
  return {status, out.str(), err.str()};
}

// Each JSON report is a single line, so counting lines with Lines below counts reports.
BatchOutcome Json(const std::string& input) { return Batch(input, {"--batch", "--format=json"}); }

// std::getline drops each '\n' and yields no empty element after a final newline, so "a\nb\n"
// gives two lines, as does "a\nb"; a '\r' would stay at the end of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The JSON report of a pass whose replies all take their defaults: money figures are strings
// holding the exact value, and the two rates are numbers with two decimals.
constexpr const char* kSampleJson =
    R"({"title":"Sample Session","initialBalance":"4000","purchases":"1000","redemptions":"1250",)"
    R"("distributions":"75","currentValue":"6675","monthsHeld":9,"percentProfit":77.42,"annualized":114.78})";

// ---- The three formats -----------------------------------------------------

TEST(BatchFormats, TextIsTheReportInUtf8LinesWithoutFormFeedOrEndMark) {
  // The text report as lines with '\n' ends; the form-feed test below relies on it having 25
  // lines.
  const std::string expected =
      "    VARNOLIQ                                               06-05-1994\n"
      "                                                             14:30:15\n"
      "\n"
      "\n"
      "    TITLE:  Sample Session\n"
      "\n"
      "\n"
      "   INITIAL account balance (or initial investment) >    4,000.00\n"
      "\n"
      "      Total PURCHASES of shares made during period >    1,000.00\n"
      "\n"
      "         Total amount of REDEMPTIONS during period >    1,250.00\n"
      "\n"
      "            Total amount of DISTRIBUTIONS received >       75.00\n"
      "\n"
      "         CURRENT VALUE of account at end of period >    6,675.00\n"
      "\n"
      "        Number of MONTHS (period) account was HELD >           9\n"
      "\n"
      "\n"
      "\n"
      "\n"
      "                              Total percent profit >       77.42%\n"
      "\n"
      "                         Annualized percent profit >      114.78%\n";
  // Text is the format when none is named, and the order of --batch and --format does not matter;
  // each order must give the same bytes.
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {"--batch"}, {"--batch", "--format=text"}, {"--format=text", "--batch"}}) {
    // Empty input is one pass in which every reply takes its default.
    const BatchOutcome run = Batch("", arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
  }
}

TEST(BatchFormats, RawIsTheReportFileOfEachPassConcatenated) {
  const BatchOutcome one = Batch("", {"--batch", "--format=raw"});
  EXPECT_EQ(one.status, 0);
  EXPECT_TRUE(MatchesGoldenReport(one.out, "report_sample.prn"));
  // Seven empty lines are the same pass; seven more a second, equal one.
  const BatchOutcome two = Batch(std::string(14, '\n'), {"--batch", "--format=raw"});
  EXPECT_EQ(two.out, one.out + one.out);
}

TEST(BatchFormats, TextReportsAreSeparatedByAFormFeedLine) {
  // "First" and six empty lines fill one pass; "Second" opens a second pass whose missing figures
  // take the defaults.
  const BatchOutcome run = Batch("First\n\n\n\n\n\n\nSecond\n");
  EXPECT_EQ(run.status, 0);
  const std::size_t split = run.out.find("\n\f\n");
  ASSERT_NE(split, std::string::npos) << run.out;
  // split + 1 keeps the first report's final newline; split + 3 skips the whole "\n\f\n"
  // separator.
  const std::string first = run.out.substr(0, split + 1), second = run.out.substr(split + 3);
  EXPECT_EQ(Lines(first).size(), 25u);
  EXPECT_EQ(Lines(second).size(), 25u);
  EXPECT_EQ(Lines(first)[4], "    TITLE:  First");
  EXPECT_EQ(Lines(second)[4], "    TITLE:  Second");
  // Only one separator: no form feed follows the last report.
  EXPECT_EQ(run.out.find('\f', split + 2), std::string::npos);
}

TEST(BatchFormats, JsonLinesHoldTheExactMoneyAndTheRoundedRates) {
  struct Case {
    const char* input;
    const char* json;
  };
  // A null json entry means the loop checks only the status; that title is checked after the loop
  // in both JSON and raw form.
  const Case cases[] = {
      {"", kSampleJson},
      // 93.6001 / 1240.9679 - 1 = -92.4575...%; no months to scale by.
      {"Fractions\n1234.5679\n0.5\n-12.3\n0.0001\n100\n-3\n",
       R"({"title":"Fractions","initialBalance":"1234.5679","purchases":"0.5","redemptions":"-12.3",)"
       R"("distributions":"0.0001","currentValue":"100","monthsHeld":-3,"percentProfit":-92.46,)"
       R"("annualized":-92.46})"},
      // Bought and sold the same amount from nothing: no average capital.
      {"No capital\n0\n5\n5\n0\n10\n6\n",
       R"({"title":"No capital","initialBalance":"0","purchases":"5","redemptions":"5","distributions":"0",)"
       R"("currentValue":"10","monthsHeld":6,"percentProfit":null,"annualized":null})"},
      // 1000 to 1100 in a year: 10%.
      {"Say \"hi\" \\ now\n1000\n0\n0\n0\n1100\n12\n",
       R"({"title":"Say \"hi\" \\ now","initialBalance":"1000","purchases":"0","redemptions":"0",)"
       R"("distributions":"0","currentValue":"1100","monthsHeld":12,"percentProfit":10.00,"annualized":10.00})"},
      // The title in the PC character set and back: a character it cannot
      // show is dropped, as the keyboard drops it.
      {"Café ✓ naïve £\n", nullptr},
  };
  for (const Case& c : cases) {
    const BatchOutcome run = Json(c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    if (c.json != nullptr) {
      EXPECT_EQ(run.out, std::string(c.json) + "\n") << c.input;
    }
  }
  // The check mark has no PC character, so it vanishes and leaves the two spaces around it.
  EXPECT_NE(Json("Café ✓ naïve £\n").out.find(R"("title":"Café  naïve £")"), std::string::npos);
  const std::string raw = Batch("Café ✓ naïve £\n", {"--batch", "--format=raw"}).out;
  // The raw report is in the PC character set with CRLF line ends; Visible makes its bytes
  // readable in the failure message.
  EXPECT_NE(raw.find("TITLE:  Caf\x82  na\x8bve \x9c\r\n"), std::string::npos) << Visible(raw);
}

TEST(BatchFormats, NoAverageCapitalReadsNaInTheReports) {
  const std::string text = Batch("No capital\n0\n5\n5\n0\n10\n6\n").out;
  EXPECT_NE(text.find("\n                              Total percent profit >         n/a\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n                         Annualized percent profit >         n/a\n"),
            std::string::npos);
  // With no average capital, neither rate line carries a percent sign.
  EXPECT_EQ(text.find('%'), std::string::npos);
}

// ---- Passes and defaults ---------------------------------------------------

TEST(BatchPasses, ALaterPassTakesTheFiguresBeforeItAsDefaults) {
  // A figure of 0 offers its sample value again, as on the screen.
  const BatchOutcome run = Json("First\n1000\n50\n0\n10\n200\n12\n\n\n\n\n\n300\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[1], R"({"title":"First","initialBalance":"1000","purchases":"50","redemptions":"1250",)"
                      R"("distributions":"10","currentValue":"300","monthsHeld":12,"percentProfit":127.50,)"
                      R"("annualized":127.50})");
}

TEST(BatchPasses, LinesAreReadAlikeWhateverTheirEnds) {
  const std::string lf = "First\n100\n50\n0\n10\n200\n12\nSecond\n7";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The CRLF input and the LF input with a final newline must both give the same two reports as
  // the LF input whose last line, "7", has no end.
  const BatchOutcome a = Json(lf), b = Json(crlf + "\r\n"), c = Json(lf + "\n");
  EXPECT_EQ(Lines(a.out).size(), 2u);
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.out, c.out);
}

TEST(BatchPasses, AShortLastPassTakesTheDefaultsForTheRest) {
  // Only the prefix through monthsHeld is compared, since the rates depend on the figure typed.
  EXPECT_TRUE(Json("Short\n100\n")
                  .out.starts_with(
                      R"({"title":"Short","initialBalance":"100","purchases":"1000","redemptions":"1250",)"
                      R"("distributions":"75","currentValue":"6675","monthsHeld":9,)"));
  EXPECT_EQ(Json("").out, std::string(kSampleJson) + "\n");
}

TEST(BatchPasses, TheTitleIsTrimmedAndCutToItsField) {
  // The field takes the first 45 characters typed, the leading blanks too.
  const std::string title = "  " + std::string(40, 'x') + " abcdefgh  ";
  const std::string json = Json(title + "\n").out;
  EXPECT_NE(json.find("\"title\":\"" + std::string(40, 'x') + " ab\""), std::string::npos) << json;
  EXPECT_NE(Json("   Fund   \n").out.find(R"("title":"Fund")"), std::string::npos);
  // The second pass's title line holds only blanks, so after trimming it is empty and keeps
  // "First".
  const std::string blanks = Json("First\n\n\n\n\n\n\n   \n").out;
  EXPECT_EQ(Lines(blanks).size(), 2u);
  EXPECT_NE(Lines(blanks)[1].find(R"("title":"First")"), std::string::npos)
      << "an empty title keeps the default";
}

TEST(BatchPasses, EEndsTheRunWithoutTheReportOfItsPass) {
  struct Case {
    const char* input;
    std::size_t reports;
  };
  // E is read without regard to case or surrounding blanks, at any reply; the last case reaches it
  // at the second pass's current value, after one whole report.
  const Case cases[] = {
      {"E\n", 0},
      {"e\n", 0},
      {"  e  \n", 0},
      {"T\n1\n2\nE\n", 0},
      {"\n\n\n\n\n\n\nSecond\n1\n2\n3\n4\n e\n", 1},
  };
  for (const Case& c : cases) {
    const BatchOutcome run = Json(c.input);
    EXPECT_EQ(run.status, 0) << c.input;
    EXPECT_EQ(Lines(run.out).size(), c.reports) << c.input;
    EXPECT_EQ(run.err, "") << c.input;
  }
}

// ---- Failures ----------------------------------------------------------------

TEST(BatchFailures, EachStopsWithItsMessageAfterTheWholeReportsBeforeIt) {
  // Seven lines that make one pass of defaults, titled Fine.
  const std::string pass = "Fine\n\n\n\n\n\n\n";
  struct Case {
    std::string input;
    std::string message;
    std::size_t reports;
  };
  const std::vector<Case> cases = {
      {"T\n\xff\n", "line 2: not UTF-8 text (byte 1)", 0},
      {"T\n1\n2\n3\nab\xc3\n", "line 5: not UTF-8 text (byte 3)", 0},
      {pass + "\xe2\x82\n", "line 8: not UTF-8 text (byte 1)", 1},
      {pass + "A\n\xed\xa0\x80\n", "line 9: not UTF-8 text (byte 1)", 1},  // a surrogate
      {pass + "Big\n0\n0\n0\n900000000000000\n900000000000000\n1\n",
       "line 14: a sum of this pass's figures is beyond the money range, so there is no rate", 1},
      // The messages of the screen's status row.
      {pass + pass + "T\n1\n1e300\n",
       "line 17: 1e300 is out of range: -922,337,203,685,477 to 922,337,203,685,477", 2},
      {"T\n1\n2\n3\n4\n5\n99999\n", "line 7: 99999 is out of range: months run from -32,768 to 32,767", 0},
      {"T\n$1000\n", "line 2: $1000 is not a number: type digits, a point and commas, like 12,500.50", 0},
      {pass + "T\n1,0000\n", "line 9: 1,0000 is not a number: commas split digits in threes, like 12,500.50",
       1},
      {"T\n1\n2\n3\n4\n5\n9 months\n", "line 7: 9 months is not a number: type digits, like 9", 0},
  };
  for (const Case& c : cases) {
    const BatchOutcome run = Json(c.input);
    // Status 1 marks a failure of the input or of writing; usage errors below give 2.
    EXPECT_EQ(run.status, 1) << c.input;
    EXPECT_EQ(run.err, "tolv: " + c.message + "\n") << c.input;
    EXPECT_EQ(Lines(run.out).size(), c.reports) << c.input;
    // Whatever was written before the failure ends with a newline, so no report is cut off midway.
    EXPECT_TRUE(run.out.empty() || run.out.back() == '\n');
  }
}

TEST(BatchFailures, UsageErrorsExitWithStatus2AndTheUsageLine) {
  struct Case {
    std::vector<std::string_view> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--batch", "--format=xml"}, "unknown format 'xml' (text, raw or json)"},
      {{"--batch", "--format="}, "unknown format '' (text, raw or json)"},
      {{"--batch", "--format=raw", "--format=json"}, "unexpected argument '--format=json'"},
      {{"--batch", "-v"}, "unexpected argument '-v'"},
      {{"/B", "--batch"}, "unexpected argument '/B'"},
  };
  for (const Case& c : cases) {
    const BatchOutcome run = Batch("", c.arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    // The message is followed on the next line by the batch usage text, and nothing goes to
    // standard output.
    EXPECT_EQ(run.err, "tolv: " + std::string(c.message) + "\n" + std::string(kBatchUsage) + "\n");
    EXPECT_EQ(run.out, "");
  }
}

// Takes `room` bytes, then fails every write as a full disk would.
class FullDisk : public std::streambuf {
 public:
  // room is the total number of bytes ever accepted across all writes.
  explicit FullDisk(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  // Takes as many bytes as still fit and returns that count, so the stream sees a short write;
  // taken never grows past room_, which keeps the subtraction from wrapping. With room 0, fits is
  // 0 at once.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t fits = std::min(room_ - taken.size(), static_cast<std::size_t>(n));
    taken.append(s, fits);
    if (fits < static_cast<std::size_t>(n)) errno = ENOSPC;
    return static_cast<std::streamsize>(fits);
  }
  // The single-character path is refused outright, setting the same error.
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }

 private:
  std::size_t room_;
};

TEST(BatchFailures, AFailedWriteStopsTheRunWithItsReason) {
  // One JSON report's length: room of 0 fails the first write, and oneReport + 10 lets the first
  // report through and fails partway into the second.
  const std::size_t oneReport = Json("").out.size();
  for (std::size_t room : {std::size_t{0}, oneReport + 10}) {
    FullDisk disk(room);
    std::ostream out(&disk);
    // 21 empty lines are three passes of defaults, more than either room holds.
    std::istringstream in(std::string(7 * 3, '\n'));
    std::ostringstream err;
    FakeClock clock;
    // RunBatch is given the format directly, bypassing argument parsing.
    EXPECT_EQ(RunBatch(BatchFormat::kJson, clock, in, out, err), 1);
    EXPECT_EQ(err.str(), "tolv: writing the reports: No space left on device\n");
    // The disk filled to exactly its room, so the batch kept writing until a write came up short.
    EXPECT_EQ(disk.taken.size(), room);
  }
}

// ---- The batch and the screen agree ------------------------------------------

// One random session of one to three passes: the replies as batch lines, and
// the keys that type them at the screen, each pass ended with F.
struct RandomSession {
  // The replies one per line, as the batch reads them.
  std::string lines;
  // The same replies as screen keys, each pass ended with F, and Esc after the last.
  std::string keys;
  int passes = 0;
};

// Draws every choice from the one generator, so a seed always rebuilds the same session.
RandomSession MakeSession(std::mt19937& random) {
  // Both bounds are inclusive.
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // Whole digits with a comma between groups of three, as the report writes them.
  auto grouped = [](std::string digits) {
    // Inserting from the right leaves the earlier positions unmoved: "1234567" becomes "1234,567"
    // at 4, then "1,234,567" at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
  };
  auto money = [&]() -> std::string {
    // An empty reply (take the default), zero (offer the sample again), a whole number possibly
    // negative, grouped digits with a fraction, or plain digits with up to four fraction digits
    // and sometimes a minus sign.
    switch (pick(0, 6)) {
      case 0:
        return "";
      case 1:
        return "0";
      case 2:
        return std::to_string(pick(-5000, 5000));
      case 3:
        return grouped(std::to_string(pick(0, 2'000'000))) + "." + std::to_string(pick(0, 99));
      default: {
        std::string text = std::to_string(pick(0, 2'000'000)) + "." + std::to_string(pick(0, 9999));
        return pick(0, 4) == 0 ? "-" + text : text;
      }
    }
  };
  const std::vector<std::string> words = {"Fund", "Café", "growth", "£ share", "A", "  padded  ", "x"};
  RandomSession session;
  session.passes = pick(1, 3);
  for (int pass = 0; pass < session.passes; ++pass) {
    std::string title;
    // Two passes in three get a title of 1 to 12 words, each followed by a blank, so titles may
    // exceed 45 characters and be cut; the rest keep the default.
    if (pick(0, 2) != 0) {
      for (int n = pick(1, 12); n > 0; --n) title += words[pick(0, static_cast<int>(words.size()) - 1)] + " ";
    }
    session.lines += title + "\n";
    // Del, from the field's first column, empties the title field before the
    // new title is typed.
    std::string clear;
    // 45 presses of Del match the title field's width.
    for (int n = 0; n < 45; ++n) clear += "<Del>";
    session.keys += title.empty() ? "<Enter>" : clear + title + "<Enter>";
    for (int figure = 0; figure < 6; ++figure) {
      // The sixth reply is the months: empty one time in four, otherwise from -2 to 240.
      const std::string reply = figure < 5 ? money() : (pick(0, 3) == 0 ? "" : std::to_string(pick(-2, 240)));
      session.lines += reply + "\n";
      session.keys += reply + "<Enter>";
    }
    session.keys += "F";
  }
  session.keys += "<Esc>";
  return session;
}

TEST(BatchAndScreen, TheSameRepliesWriteTheSameReportFiles) {
  // Forty fixed seeds keep the property test repeatable; each failure reports its seed.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    const RandomSession session = MakeSession(random);
    ProgramRun screen;
    std::string screenReports;
    // Appends the report file's bytes at each close, so screenReports holds one report per pass in
    // order, as the raw format concatenates them.
    screen.devices.onClose = [&] { screenReports += screen.devices.FileBytes("TOLV.PRN"); };
    screen.terminal.Type(session.keys);
    ASSERT_EQ(screen.Run(), 0) << "seed " << seed << ": " << session.keys << "\n"
                               << ScreenDump(screen.Shown());
    const BatchOutcome batch = Batch(session.lines, {"--batch", "--format=raw"});
    ASSERT_EQ(batch.status, 0) << "seed " << seed << ": " << batch.err;
    // Each raw report holds one end-mark byte, so their count equals the number of passes.
    EXPECT_EQ(std::count(batch.out.begin(), batch.out.end(), '\x1a'), session.passes);
    EXPECT_EQ(batch.out, screenReports) << "seed " << seed << "\n"
                                        << session.lines << "\n"
                                        << Visible(batch.out) << "\n"
                                        << Visible(screenReports);
  }
}

}  // namespace
}  // namespace tolv::testing
