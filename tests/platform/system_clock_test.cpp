// The system clock: its calendar agrees with the C library's local time, or
// with SOURCE_DATE_EPOCH in UTC, and a pause lasts at least as long as asked.
#include "platform/system_clock.hpp"

#include <gtest/gtest.h>

#include <ctime>

#include "support/scoped_env.hpp"

namespace tolv {
namespace {

TEST(SystemClock, NowIsTheLocalCalendarTime) {
  testing::ScopedEnv epoch("SOURCE_DATE_EPOCH", nullptr);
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

TEST(SystemClock, SourceDateEpochFixesTheTimeInUtc) {
  // In a zone far from UTC, so local time would show.
  testing::ScopedEnv zone("TZ", "Pacific/Auckland");
  tzset();
  {
    testing::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");  // 2023-11-14 22:13:20 UTC
    const LocalTime now = SystemClock().Now();
    EXPECT_EQ(now.year, 2023);
    EXPECT_EQ(now.month, 11);
    EXPECT_EQ(now.day, 14);
    EXPECT_EQ(now.hour, 22);
    EXPECT_EQ(now.minute, 13);
    EXPECT_EQ(now.second, 20);
    EXPECT_EQ(now.hundredths, 0);
  }
  {
    testing::ScopedEnv epoch("SOURCE_DATE_EPOCH", "soon");
    EXPECT_GE(SystemClock().Now().year, 2024) << "a value that is not a number of seconds is ignored";
  }
  tzset();
}

TEST(SystemClock, SourceDateEpochIsAWholeNumberOfSeconds) {
  struct Case {
    const char* value;
    std::optional<std::time_t> seconds;
  };
  const Case cases[] = {
      {"0", 0},
      {"1700000000", 1700000000},
      {"253402300799", 253402300799},  // 9999-12-31 23:59:59
      {"253402300800", std::nullopt},  // the year 10000
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1.5", std::nullopt},
      {"12abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceDateEpoch(c.value), c.seconds) << "'" << c.value << "'";
  EXPECT_EQ(SourceDateEpoch(nullptr), std::nullopt);
}

TEST(SystemClock, ThePauseLastsAtLeastItsDuration) {
  SystemClock clock;
  const auto start = std::chrono::steady_clock::now();
  clock.Sleep(std::chrono::milliseconds(20));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace tolv
