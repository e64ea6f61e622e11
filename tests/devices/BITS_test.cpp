// The bit test of the printer prompt.
#include "devices/BITS.hpp"

#include <gtest/gtest.h>

namespace tolv {
namespace {

TEST(TestBit, AnswersMinusOneForASetBitAndZeroOtherwise) {
  struct Case {
    std::int16_t value, n, expected;
  };
  // Besides bits 0 to 15, the cases fix the answers for bit numbers out of range: at 40 the answer
  // follows the sign (-32768 set, 0x4000 clear), and at -2 the value 0x0001 counts as set.
  const Case cases[] = {
      {0x0001, 0, -1},  {0x0001, 1, 0},  {0x0080, 7, -1},  {0x0080, 6, 0},  {0x00B0, 5, -1}, {0x00B0, 3, 0},
      {-32768, 15, -1}, {-32768, 14, 0}, {-32768, 40, -1}, {0x4000, 40, 0}, {-1, 15, -1},    {0x0001, -2, -1},
  };
  for (const Case& test : cases)
    EXPECT_EQ(TestBit(test.value, test.n), test.expected) << "value " << test.value << " bit " << test.n;
}

}  // namespace
}  // namespace tolv
