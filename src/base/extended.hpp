// Extended-precision real arithmetic: a binary float with a 64-bit significand,
// each operation rounded once to nearest, ties to even. An invalid operation or
// an overflow raises error 6, a division by zero error 11; underflow and loss of
// precision are no errors. Money and the calculation build on these operations;
// what they compute is theirs.
#pragma once

#include <cfloat>
#include <cstdint>

namespace tolv {

using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "the money arithmetic needs a 64-bit significand (x87 extended)");

// Puts the floating-point environment in the state the arithmetic relies on:
// round to nearest, extended precision, no trapping.
void ResetRealEnvironment();

// a + b, rounded once; error 6 on overflow or an invalid operation.
Extended ExtendedAdd(Extended a, Extended b);
// a - b, rounded once; error 6 on overflow or an invalid operation.
Extended ExtendedSubtract(Extended a, Extended b);
// a x b, rounded once; error 6 on overflow or an invalid operation.
Extended ExtendedMultiply(Extended a, Extended b);
// a / b, rounded once; error 11 for a finite non-zero a over zero, error 6 for
// 0 / 0, other invalid operations and overflow.
Extended ExtendedDivide(Extended a, Extended b);
// The count as a real; exact, since every 64-bit integer fits the significand.
Extended ExtendedFromCount(std::int64_t count);
// x rounded once to single precision; error 6 when it overflows.
float ExtendedToSingle(Extended x);
// x rounded to the nearest whole number, exactly halfway to the even one; the
// rounding is explicit, so it does not depend on the environment's mode.
Extended RoundToEven(Extended x);

}  // namespace tolv
