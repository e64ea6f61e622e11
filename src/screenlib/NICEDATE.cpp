// NICEDATE: built from the console's mm-dd-yyyy date text, as the banner
// expects.
#include "screenlib/NICEDATE.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/number_parse.hpp"

namespace tolv {

namespace {

// Four characters each: three letters and the blank before the day.
constexpr std::array<std::string_view, 12> kMonthTexts = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                                          "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
constexpr std::string_view kUnknownMonth = "*** ";

std::string_view MonthText(std::string_view monthDigits) {
  // The two characters read as a number; a month outside 1 to 12 (a clock
  // gone wrong) gets the unknown month's text rather than a failure.
  long month = std::lround(TextToNumber(monthDigits));
  if (month < 1 || month > 12) return kUnknownMonth;
  return kMonthTexts[static_cast<std::size_t>(month - 1)];
}

}  // namespace

void NICEDATE(Console& console, std::string& result) {
  const std::string date = console.DateText();
  const std::string_view text = date;
  std::string_view day = text.substr(std::min<std::size_t>(3, text.size()), 2);
  if (day.size() == 2 && day[0] == '0') day.remove_prefix(1);
  const std::string_view year = text.size() >= 4 ? text.substr(text.size() - 4) : text;
  result = std::string(MonthText(text.substr(0, 2)));
  result += day;
  result += ", ";
  result += year;
}

}  // namespace tolv
