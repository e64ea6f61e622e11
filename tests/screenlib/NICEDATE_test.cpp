// The banner's date text from the system date: month names, the day without a
// leading zero (a zero in the second digit stays), and the fallback for a month
// the calendar cannot name.
#include "screenlib/NICEDATE.hpp"

#include <string>

#include "support/console_fixture.hpp"

namespace tolv::testing {
namespace {

struct DateCase {
  int year, month, day;
  std::string text;
};

using NiceDateTest = ConsoleTest;

TEST_F(NiceDateTest, ShortEnglishFormOfTheSystemDate) {
  const DateCase cases[] = {
      {1994, 6, 5, "Jun 5, 1994"},
      {1994, 12, 25, "Dec 25, 1994"},
      {1994, 10, 10, "Oct 10, 1994"},
      {1994, 1, 1, "Jan 1, 1994"},
      {2026, 2, 28, "Feb 28, 2026"},
      {2000, 3, 20, "Mar 20, 2000"},
      {1999, 4, 30, "Apr 30, 1999"},
      {1999, 5, 9, "May 9, 1999"},
      {1999, 7, 4, "Jul 4, 1999"},
      {1999, 8, 31, "Aug 31, 1999"},
      {1999, 9, 1, "Sep 1, 1999"},
      {1999, 11, 11, "Nov 11, 1999"},
      // Months the table has no name for.
      {1994, 13, 5, "*** 5, 1994"},
      {1994, 0, 5, "*** 5, 1994"},
  };
  for (const DateCase& c : cases) {
    clock.now = LocalTime{c.year, c.month, c.day, 12, 0, 0, 0};
    std::string text = "left over";
    NICEDATE(console, text);
    EXPECT_EQ(text, c.text) << console.DateText();
  }
}

}  // namespace
}  // namespace tolv::testing
