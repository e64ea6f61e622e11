// Golden report files: "<name>" in the golden directory, kept as the raw bytes
// the channel wrote (line ends 13, 10 and the end marker included).
#include "support/golden_report.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/golden_switch.hpp"

namespace tolv::testing {

namespace {

// The directory comes from the build as TOLV_GOLDEN_DIR; the name is used as given, with no
// extension added.
std::string GoldenPath(const std::string& name) { return std::string(TOLV_GOLDEN_DIR) + "/" + name; }

// The line (ended by 10) that holds byte `offset`, and its number from 1.
std::string LineAround(const std::string& bytes, std::size_t offset, int* number) {
  std::size_t start = offset == 0 ? 0 : bytes.rfind('\n', offset - 1);
  start = start == std::string::npos ? 0 : start + 1;
  *number = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(start), '\n'));
  std::size_t end = bytes.find('\n', start);
  // The line keeps its closing 10, so Visible shows it as <10>; a last line without one runs to
  // the end of the bytes.
  return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

}  // namespace

std::string Visible(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 126) {
      text += c;
    } else {
      text += "<" + std::to_string(code) + ">";
    }
  }
  return text;
}

::testing::AssertionResult MatchesGoldenReport(const std::string& bytes, const std::string& name) {
  const std::string path = GoldenPath(name);
  // When rewriting, the bytes are written and the assertion succeeds without any comparison.
  if (RewritingGoldenFiles()) {
    std::ofstream(path, std::ios::binary) << bytes;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return ::testing::AssertionFailure()
           << "no golden report " << path << " (TOLV_UPDATE_GOLDEN=1 writes it)";
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (expected == bytes) return ::testing::AssertionSuccess();
  // offset stops at the first byte that differs, or at the length of the shorter text when one is
  // a prefix of the other; the two lines shown both surround it.
  std::size_t offset = 0;
  while (offset < expected.size() && offset < bytes.size() && expected[offset] == bytes[offset]) ++offset;
  int expectedLine = 0, actualLine = 0;
  std::ostringstream message;
  message << name << " differs from byte " << offset << " (expected " << expected.size() << " bytes, got "
          << bytes.size() << ")\n";
  message << "-" << Visible(LineAround(expected, offset, &expectedLine)) << "  (line " << expectedLine
          << ")\n";
  message << "+" << Visible(LineAround(bytes, offset, &actualLine)) << "  (line " << actualLine << ")\n";
  return ::testing::AssertionFailure() << message.str();
}

}  // namespace tolv::testing
