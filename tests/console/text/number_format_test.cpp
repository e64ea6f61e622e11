// Numbers through format masks and as plain default texts: the mask shapes the
// program uses, the "%" forms for values too wide, the exponent form, rounding
// from the exact value and the refused masks.
#include "console/text/number_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

using testing::ErrorCodeOf;

// Money written as its count of ten-thousandths.
struct MoneyCase {
  const char* mask;
  std::int64_t count;
  const char* text;
};

TEST(NumberFormatTest, MoneyThroughMasks) {
  const MoneyCase cases[] = {
      {"####.##", 123'450, "  12.35"},
      {"####.##", 5'000, "   0.50"},
      {"####.##", -5'000, "  -0.50"},
      {"####.##", 40, "   0.00"},
      {"####.##", 99'999'950, "%10000.00"},  // rounding adds a digit
      {"####.##", -12'345'000, "%-1234.50"},
      {"####.##", 999'999'990'000, "%99999999.00"},    // four places too wide: still all digits
      {"####.##", 1'234'567'890'000, "% 123.46E+06"},  // five: the exponent form
      {"####.##", -123'456'789'000, "%-123.46E+05"},
      {"####.##", 9'999'950'000'000, "% 100.00E+07"},  // the rounding carries into the exponent
      {"####.##", 0, "   0.00"},
      {"####.##", 99'999'940, "9999.99"},
      {"#,###,###.##", 40'000'000, "    4,000.00"},
      {"#,###,###.##", 12'345'678'910, "1,234,567.89"},  // exactly fills the mask
      {"#,###,###.##", -12'345'678'900, "%-1,234,567.89"},
      {"#,###,###.##", 12'345'678'900'000, "%1,234,567,890.00"},
      {"#,###,###.##", 123'456'789'015'000, "% 12345678.90E+03"},
      {"#,###,###.##", -40, "       -0.00"},  // a negative value keeps its sign at zero
      {"#,###,###.##", 9'999'950, "    1,000.00"},
      {"#,###,###.##", 10'000, "        1.00"},
      {"#,###,###.##", -9'999'999'999'900, "%-999,999,999.99"},
      {"#,###,###.##", INT64_MAX, "% 92233720.37E+07"},
      {"#,###,###.##", INT64_MIN, "%-92233720.37E+07"},
      {"#######", 90'000, "      9"},
      {"#######", -5'000, "     -1"},  // -0.5 rounds away from zero
      {"#######", 4'000, "      0"},
      {"###.", 1'234'000, "123."},     // a point without decimals
      {"###.", 12'345'000, "%1235."},  // one place too wide
      {".##", 5'000, ".50"},           // no integer place: no room for the 0
      {".##", 15'000, "%1.50"},
      {"#", 5'000'000, "%500"},
      {"#", 5'000'000'000, "% 5E+05"},  // no point in the mask: none in the exponent form
  };
  for (const MoneyCase& c : cases)
    EXPECT_EQ(FormatThroughMask(c.mask, Currency{c.count}), c.text) << c.mask << " " << c.count;
}

TEST(NumberFormatTest, ResultsAndMonthsThroughMasks) {
  // The results are singles, formatted from the exact value each one holds.
  struct SingleCase {
    float value;
    const char* text;
  };
  const SingleCase singles[] = {
      {19.512195587158203f, "  19.51"},
      {77.4193573f, "  77.42"},
      {114.78f, " 114.78"},
      {-100.0f, "-100.00"},
      {10.0f, "  10.00"},
      {0.0f, "   0.00"},
      {-0.0f, "   0.00"},   // a negative zero is no negative value
      {2.675f, "   2.67"},  // holds 2.67499995...
      {0.125f, "   0.13"},  // an exact half: away from zero
      {-0.125f, "  -0.13"},
      {0.005f, "   0.00"},  // holds 0.00499999...
      {-0.001f, "  -0.00"},
      {9999.995f, "%10000.00"},  // holds 9999.9951171875
      {9999.994f, "9999.99"},
      {std::numeric_limits<float>::denorm_min(), "   0.00"},
      {FLT_MAX, "% 340.28E+36"},
      {-FLT_MAX, "%-340.28E+36"},
      {12345.678f, "%12345.68"},
  };
  for (const SingleCase& c : singles) EXPECT_EQ(FormatThroughMask("####.##", c.value), c.text) << c.value;

  struct MonthsCase {
    std::int16_t value;
    const char* text;
  };
  const MonthsCase months[] = {
      {9, "      9"}, {-32768, " -32768"}, {32767, "  32767"}, {0, "      0"}, {-1, "     -1"}};
  for (const MonthsCase& c : months) EXPECT_EQ(FormatThroughMask("#######", c.value), c.text) << c.value;
}

TEST(NumberFormatTest, MaskPlaceLimitAndShapes) {
  // 24 places are allowed, 25 are not; commas count as places.
  const std::string widest = std::string(23, '#') + ".#";
  EXPECT_EQ(FormatThroughMask(widest, Currency{-15'000}), std::string(21, ' ') + "-1.5");
  EXPECT_EQ(ErrorCodeOf([] { FormatThroughMask(std::string(24, '#') + ".#", Currency{}); }), kErrOutOfRange);
  EXPECT_EQ(ErrorCodeOf([] { FormatThroughMask(std::string(25, '#'), std::int16_t{1}); }), kErrOutOfRange);
  EXPECT_EQ(ErrorCodeOf([] { FormatThroughMask(std::string(20, ',') + "#####", 1.0f); }), kErrOutOfRange);
  for (const char* mask : {"", ".", ",", ",.", "##.#.#", "#.#,#", "#x#", "$##.##", "## "}) {
    EXPECT_EQ(ErrorCodeOf([mask] { FormatThroughMask(mask, Currency{1}); }), kErrOutOfRange)
        << '"' << mask << '"';
    EXPECT_EQ(ErrorCodeOf([mask] { FormatThroughMask(mask, 1.0f); }), kErrOutOfRange) << '"' << mask << '"';
  }
  EXPECT_EQ(ErrorCodeOf([] { FormatThroughMask("####.##", std::numeric_limits<float>::infinity()); }),
            kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { FormatThroughMask("####.##", std::numeric_limits<float>::quiet_NaN()); }),
            kErrOverflow);
}

TEST(NumberFormatTest, NumberToTextOfMoney) {
  struct Case {
    std::int64_t count;
    const char* text;
  };
  const Case cases[] = {
      {40'000'000, " 4000"},
      {12'505'000, " 1250.5"},
      {2'500, " .25"},
      {5'000, " .5"},
      {-751'234, "-75.1234"},
      {-750'000, "-75"},
      {0, " 0"},
      {-1, "-.0001"},
      {10'000, " 1"},
      {100'010'000, " 10001"},
      {INT64_MAX, " 922337203685477.5807"},
      {INT64_MIN, "-922337203685477.5808"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberToText(Currency{c.count}), c.text) << c.count;
}

TEST(NumberFormatTest, NumberToTextOfIntegers) {
  EXPECT_EQ(NumberToText(std::int16_t{9}), " 9");
  EXPECT_EQ(NumberToText(std::int16_t{0}), " 0");
  EXPECT_EQ(NumberToText(std::int16_t{-3}), "-3");
  EXPECT_EQ(NumberToText(std::int16_t{-32768}), "-32768");
  EXPECT_EQ(NumberToText(std::int16_t{32767}), " 32767");
}

}  // namespace
}  // namespace tolv
