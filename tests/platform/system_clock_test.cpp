// The system clock: its calendar agrees with the C library's local time, and a
// pause lasts at least as long as asked.
#include "platform/system_clock.hpp"

#include <gtest/gtest.h>

#include <ctime>

namespace tolv {
namespace {

TEST(SystemClock, NowIsTheLocalCalendarTime) {
  SystemClock clock;
  // Read the C library's time on both sides, so a second boundary between the
  // readings cannot make the test fail.
  const std::time_t before = std::time(nullptr);
  const LocalTime now = clock.Now();
  const std::time_t after = std::time(nullptr);
  bool matched = false;
  for (std::time_t t : {before, after}) {
    std::tm local{};
    localtime_r(&t, &local);
    matched = matched || (now.year == local.tm_year + 1900 && now.month == local.tm_mon + 1 &&
                          now.day == local.tm_mday && now.hour == local.tm_hour &&
                          now.minute == local.tm_min && now.second == local.tm_sec);
  }
  EXPECT_TRUE(matched) << now.year << "-" << now.month << "-" << now.day << " " << now.hour << ":"
                       << now.minute << ":" << now.second;
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
}

TEST(SystemClock, ThePauseLastsAtLeastItsDuration) {
  SystemClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Sleep(std::chrono::milliseconds(20));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace tolv
