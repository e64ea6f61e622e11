// The heading banner: every block of row 1 at its columns in its colours, in
// colour and in monochrome, for one- and two-digit days; the rules on rows 2
// and 24; the notice's centring by length; what the banner leaves in force.
#include "screenlib/ZOQHEAD3.hpp"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

const std::string kNotice = "Rate of return on a fund account";  // 32 characters
const std::string kRule = " " + std::string(78, static_cast<char>(196)) + " ";

// Attributes of a row given as runs of (cell count, attribute), as RowAttributes writes them.
std::string Runs(const std::vector<std::pair<int, int>>& runs) {
  std::string text;
  char hex[3];
  for (auto [count, attr] : runs)
    for (int i = 0; i < count; ++i) {
      std::snprintf(hex, sizeof hex, "%02X", attr);
      text += hex;
    }
  return text;
}

struct BannerCase {
  const char* name;
  std::int16_t colorMode;
  int day;
  std::string date;
  int noticeColumn;  // where the notice starts: the date's length + 4 + 10
};

class BannerFixture : public ConsoleTest {
 protected:
  void Draw(const std::string& notice, std::int16_t colorMode) {
    // Whatever an earlier screen left, and a window that excludes row 1.
    MarkRows(1, 25);
    console.screen.SetTextWindow(4, 20);
    console.screen.SetColors(7, 0);
    ZOQHEAD3(console, notice, "Ver. 1.1", colorMode);
  }
};

class BannerTest : public BannerFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, HeadingRowAndRulesAtTheirColumnsInTheirColours) {
  const BannerCase& c = GetParam();
  clock.now = LocalTime{1994, 6, c.day, 9, 0, 0, 0};
  Draw(kNotice, c.colorMode);

  const int dateEnd = static_cast<int>(c.date.size()) + 3;
  const int noticeEnd = c.noticeColumn + static_cast<int>(kNotice.size()) - 1;
  std::string row1 = " " + (" " + c.date + " ") + std::string(c.noticeColumn - dateEnd - 1, ' ') + kNotice;
  row1 += std::string(69 - noticeEnd, ' ') + " Ver. 1.1  ";
  EXPECT_EQ(Row(1), row1);

  const bool colour = c.colorMode != 0;
  const int block = colour ? 0x1F : 0x07;
  const int notice = colour ? 0x0A : 0x07;
  const int rule = colour ? 0x0D : 0x07;
  EXPECT_EQ(RowAttributes(Screen(), 1), Runs({{1, 0x07},
                                              {dateEnd - 1, block},
                                              {noticeEnd - dateEnd, notice},
                                              {69 - noticeEnd, 0x07},
                                              {10, block},
                                              {1, 0x07}}));
  for (int row : {2, 24}) {
    EXPECT_EQ(Row(row), kRule) << "row " << row;
    EXPECT_EQ(RowAttributes(Screen(), row), Runs({{80, rule}})) << "row " << row;
  }
  // Rows between the rules are the caller's and stay as they were.
  EXPECT_EQ(Row(3), std::string(80, 'C'));
  EXPECT_EQ(Row(23), std::string(80, 'W'));
  EXPECT_EQ(Row(25), std::string(80, 'Y'));
}

TEST_P(BannerTest, LeavesTheWholeScreenWindowWhiteOnBlackAndTheCursorPastRow24) {
  const BannerCase& c = GetParam();
  clock.now = LocalTime{1994, 6, c.day, 9, 0, 0, 0};
  Draw(kNotice, c.colorMode);
  EXPECT_EQ(Screen().windowTop, 1);
  EXPECT_EQ(Screen().windowBottom, 25);
  EXPECT_EQ(Screen().attribute, 0x07);
  EXPECT_TRUE(Screen().LineEndPending());
  EXPECT_EQ(console.screen.CursorRow(), 25);
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerTest,
                         ::testing::Values(BannerCase{"ColourDay5", -1, 5, "Jun 5, 1994", 25},
                                           BannerCase{"ColourDay25", -1, 25, "Jun 25, 1994", 26},
                                           BannerCase{"MonochromeDay5", 0, 5, "Jun 5, 1994", 25},
                                           BannerCase{"MonochromeDay25", 0, 25, "Jun 25, 1994", 26}),
                         [](const ::testing::TestParamInfo<BannerCase>& test) {
                           return std::string(test.param.name);
                         });

using NoticeCentringTest = BannerFixture;

// Where the notice starts on row 1, looking past the date block.
int NoticeColumn(const ScreenImage& screen, const std::string& notice) {
  return static_cast<int>(RowText(screen, 1).find(notice, 14)) + 1;
}

TEST_F(NoticeCentringTest, HalfTheLengthRoundedUpDecidesTheStart) {
  clock.now = LocalTime{1994, 6, 5, 9, 0, 0, 0};
  const std::pair<std::string, int> cases[] = {
      // An even length L and L - 1 start at the same column; L + 1 one further left.
      {"ABCDEF", 38},
      {"ABCDE", 38},
      {"ABCDEFG", 37},
      {"A", 40},
      {"", 40},
      // A notice of 52 characters needs no blanks before it; a longer one gets none.
      {std::string(52, 'N'), 15},
      {std::string(54, 'N'), 15},
  };
  for (const auto& [notice, column] : cases) {
    Draw(notice, -1);
    if (notice.empty()) {
      EXPECT_EQ(Row(1, 15, 69), std::string(55, ' '));
      continue;
    }
    EXPECT_EQ(NoticeColumn(Screen(), notice), column) << notice.size() << " characters";
  }
}

}  // namespace
}  // namespace tolv::testing
