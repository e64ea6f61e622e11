// The capture reader's edges: a span that reaches past a capture cut short.
#include "support/capture_analysis.hpp"

#include <gtest/gtest.h>

namespace tolv::testing {
namespace {

TEST(ZeroCrossings, ASpanPastTheEndOfTheCaptureCountsOnlyItsSamples) {
  const std::vector<std::int16_t> samples = {100, -100, 100, -100};
  EXPECT_EQ(ZeroCrossings(samples, {0, 1u << 20}), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_TRUE(ZeroCrossings(samples, {10, 20}).empty());
}

}  // namespace
}  // namespace tolv::testing
