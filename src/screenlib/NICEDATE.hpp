// NICEDATE: the system date in the short English form of the heading banner,
// a three-letter month, the day without a leading zero, a comma and the year
// ("Jun 5, 1994"). ZOQHEAD3 places it in the banner.
#pragma once

#include <string>

#include "console/console.hpp"

namespace tolv {

// Sets `result` to today's date as "Mmm d, yyyy" (11 or 12 characters); a month
// the calendar cannot name reads "***".
void NICEDATE(Console& console, std::string& result);

}  // namespace tolv
