// Golden screen files: one file per screen, "<name>.screen" in the golden
// directory, with three sections so a reviewer can read each on its own.
#include "support/golden_screen.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/golden_switch.hpp"
#include "support/screen_text.hpp"

namespace tolv::testing {

namespace {

// The words the cursor line of a golden file uses for each look; "?" is returned for a value the
// switch does not name.
const char* CursorLookName(std::uint16_t shape) {
  switch (LookOfCursorShape(shape)) {
    case CursorLook::kHidden:
      return "hidden";
    case CursorLook::kBlock:
      return "block";
    case CursorLook::kUnderline:
      return "underline";
  }
  return "?";
}

// getline drops each line end, and a text ending in one gives no empty last line, so "a\n" and "a"
// both split into one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Numbered "-expected" / "+actual" pairs for every line that differs, the
// first dozen of them; enough to see what moved without flooding the log.
std::string LineDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = Lines(expected), got = Lines(actual);
  std::ostringstream out;
  int shown = 0, differing = 0;
  // Walks to the longer of the two, so a line present on one side only shows as just its - or +
  // line.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string* w = i < want.size() ? &want[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w && g && *w == *g) continue;
    ++differing;
    // Only the first twelve differing lines are printed with their numbers.
    if (shown++ >= 12) continue;
    out << "@@ line " << i + 1 << "\n";
    if (w) out << "-" << *w << "\n";
    if (g) out << "+" << *g << "\n";
  }
  if (differing > shown) out << "... " << differing - 12 << " more differing lines\n";
  return out.str();
}

}  // namespace

// The file text: the screen dump, then the attribute dump and the cursor line, each under a marker
// line, with the cursor written as "row R column C look" and its line end.
std::string GoldenText(const ScreenImage& image) {
  char cursor[96];
  std::snprintf(cursor, sizeof cursor, "row %d column %d %s\n", image.cursorRow, image.cursorColumn,
                CursorLookName(image.cursorShape));
  return ScreenDump(image) + "-- attributes --\n" + AttributeDump(image) + "-- cursor --\n" + cursor;
}

::testing::AssertionResult MatchesGoldenScreen(const ScreenImage& image, const std::string& name) {
  const std::string path = std::string(TOLV_GOLDEN_DIR) + "/" + name + ".screen";
  const std::string actual = GoldenText(image);
  if (RewritingGoldenFiles()) {
    // trunc empties an older file first, and the stream is checked after writing so a file that
    // cannot be written fails the test instead of passing as rewritten.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "no golden file " << path << " (run with TOLV_UPDATE_GOLDEN=1 to create it)";
  std::ostringstream expected;
  expected << in.rdbuf();
  // The whole file text must equal GoldenText exactly; the read is binary so line ends are
  // compared as stored.
  if (expected.str() == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "screen differs from " << path << " (TOLV_UPDATE_GOLDEN=1 rewrites it)\n"
         << LineDiff(expected.str(), actual);
}

}  // namespace tolv::testing
