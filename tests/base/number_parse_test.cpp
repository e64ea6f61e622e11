// Reading replies into numbers: blanks inside numbers, exponents, the "&H" and
// "&O" forms, type marks, the ends of the double range and correct rounding of
// long digit strings.
#include "base/number_parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "base/error.hpp"
#include "support/error_code.hpp"

namespace tolv {
namespace {

using testing::ErrorCodeOf;

struct ParseCase {
  std::string text;
  double value;
};

TEST(NumberParseTest, DecimalReplies) {
  const ParseCase cases[] = {
      {"4000", 4000},
      {"1250.5", 1250.5},
      {"-75", -75},
      {"+75", 75},
      {".25", 0.25},
      {"5.", 5},
      {"1 000", 1000},   // blanks inside a number are skipped
      {" 4000 ", 4000},  // and before and after it
      {"\t\n 12", 12},
      {"1\t2\n3\r4", 1234},  // tabs, line feeds and carriage returns inside too
      {"- 5", -5},
      {"1 . 5", 1.5},
      {"1,000", 1},  // the comma ends the number
      {"12abc", 12},
      {"1.2.3", 1.2},  // a second point ends it
      {"$1000", 0},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {".", 0},
      {"-", 0},
      {"+-5", 0},
      {"e5", 0},   // no digits where the number should start
      {"\r5", 0},  // a carriage return does not lead a number
      {"1e3", 1000},
      {"1E3", 1000},
      {"1D3", 1000},
      {"1d3", 1000},
      {"2.5e-2", 0.025},
      {"1 e 3", 1000},
      {"1e+ 2", 100},
      {"1e", 1},  // an exponent letter without digits
      {"1e-", 1},
      {"1ex", 1},
      {"0.1", 0.1},
      {"-0.00004", -0.00004},
      {"0000000000000000000000001", 1},
      {"1e-400", 0},  // below the smallest double: underflow is no error
      {"-1e-400", 0},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1.7976931348623158e308", 1.7976931348623157e308},  // still rounds down to the largest
      {"0e999999999999999999999", 0},
      {"1e-99999999999999999999", 0},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberParseTest, ResultsAreCorrectlyRounded) {
  // 2^53 + 1 is a tie between two doubles: to the even one...
  EXPECT_EQ(TextToNumber("9007199254740993"), 9007199254740992.0);
  // ...unless any digit beyond it, however far, lies above the tie.
  EXPECT_EQ(TextToNumber("9007199254740993.0000000000000000000001"), 9007199254740994.0);
  const std::string farDigit = "9007199254740993." + std::string(2000, '0') + "1";
  EXPECT_EQ(TextToNumber(farDigit), 9007199254740994.0);
  const std::string longTie = "9007199254740993" + std::string(1200, '0') + "e-1200";
  EXPECT_EQ(TextToNumber(longTie), 9007199254740992.0);
  // Thousands of digits before the point, scaled back by the exponent.
  const std::string wide = "1" + std::string(5000, '0') + "e-5000";
  EXPECT_EQ(TextToNumber(wide), 1.0);
  const std::string deep = "0." + std::string(5000, '0') + "25e5001";
  EXPECT_EQ(TextToNumber(deep), 2.5);
}

TEST(NumberParseTest, BeyondTheDoubleRangeIsErrorSix) {
  const std::string hugeDigits(400, '9');
  for (const std::string& text :
       {std::string("1e309"), std::string("-1e309"), std::string("1.7976931348623159e308"), hugeDigits,
        std::string("1e99999999999999999999"), std::string("0.0001e313")}) {
    EXPECT_EQ(ErrorCodeOf([&] { TextToNumber(text); }), kErrOverflow) << text.substr(0, 30);
  }
}

TEST(NumberParseTest, HexadecimalAndOctal) {
  const ParseCase cases[] = {
      {"&HFF", 255},
      {"&hff", 255},
      {"&H7fFf", 32767},
      {"&HFFFF", 65535},
      {"&HFFFFFFFF", 4294967295.0},
      {"&H00000000000000FF", 255},  // leading zeros are free
      {"&O17", 15},
      {"&o777", 511},
      {"&O37777777777", 4294967295.0},
      {" &H1 0", 16},
      {"&H", 0},
      {"&HG", 0},
      {"&O8", 0},
      {"&O78", 7},
      {"&H1G", 1},
      {"& H5", 0},
      {"&X5", 0},
      {"-&H5", 0},
      {"&", 0},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
  EXPECT_EQ(ErrorCodeOf([] { TextToNumber("&H100000000"); }), kErrOverflow);
  EXPECT_EQ(ErrorCodeOf([] { TextToNumber("&O40000000000"); }), kErrOverflow);
}

TEST(NumberParseTest, TypeMarksThatSuitTheNumber) {
  const ParseCase cases[] = {
      {"12%", 12},
      {"12 %", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"12&", 12},
      {"2147483647&", 2147483647.0},
      {"-2147483648&", -2147483648.0},
      {"1.5#", 1.5},
      {"1e300#", 1e300},
      {"1.5!", 1.5},
      {"1.2345@", 1.2345},
      {"922337203685477.5807@", 922337203685477.5807},
      {"12.3400000@", 12.34},
      {"1e-4@", 0.0001},
      {"&HFF%", 255},
      {"&HFFFFFFFF@", 4294967295.0},
      {"12%%", 12},
      {"12%abc", 12},
      {"%", 0},
      {"abc%", 0},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(TextToNumber(c.text), c.value) << c.text;
}

TEST(NumberParseTest, TypeMarksThatDoNotSuitAreErrorThirteen) {
  for (const char* text : {"12.5%", "12.0%", "12.%", "1e2%", "32768%", "-32769%", "100000%", "1.5&",
                           "2147483648&", "-2147483649&", "1e3&", "1.23456@", "922337203685477.5808@",
                           "-922337203685477.5809@", "1e-5@", "&HFFFF%", "&H80000000&"}) {
    EXPECT_EQ(ErrorCodeOf([text] { TextToNumber(text); }), kErrTypeMismatch) << text;
  }
}

}  // namespace
}  // namespace tolv
