// The checked operations: clear the exception flags, do the one operation on
// values held in volatile storage, read the flags back. The volatile operands and
// result, together with compiler barriers, keep the compiler from folding the
// operation or moving it across the flag tests.
#include "base/extended.hpp"

#include <cfenv>
#include <cmath>

#include "base/error.hpp"

namespace tolv {

namespace {

inline void CompilerBarrier() { asm volatile("" ::: "memory"); }

void ClearFlags() {
  std::feclearexcept(FE_ALL_EXCEPT);
  CompilerBarrier();
}

void RaiseOnFlags() {
  CompilerBarrier();
  const int flags = std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
  if (flags & (FE_INVALID | FE_OVERFLOW)) Raise(kErrOverflow);
  if (flags & FE_DIVBYZERO) Raise(kErrDivisionByZero);
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

Extended Checked(Operation operation, Extended a, Extended b) {
  volatile Extended left = a;
  volatile Extended right = b;
  volatile Extended result = 0;
  ClearFlags();
  switch (operation) {
    case Operation::kAdd:
      result = left + right;
      break;
    case Operation::kSubtract:
      result = left - right;
      break;
    case Operation::kMultiply:
      result = left * right;
      break;
    case Operation::kDivide:
      result = left / right;
      break;
  }
  RaiseOnFlags();
  return result;
}

}  // namespace

void ResetRealEnvironment() { std::fesetenv(FE_DFL_ENV); }

Extended ExtendedAdd(Extended a, Extended b) { return Checked(Operation::kAdd, a, b); }
Extended ExtendedSubtract(Extended a, Extended b) { return Checked(Operation::kSubtract, a, b); }
Extended ExtendedMultiply(Extended a, Extended b) { return Checked(Operation::kMultiply, a, b); }
Extended ExtendedDivide(Extended a, Extended b) { return Checked(Operation::kDivide, a, b); }

Extended ExtendedFromCount(std::int64_t count) { return static_cast<Extended>(count); }

float ExtendedToSingle(Extended x) {
  volatile Extended source = x;
  volatile float result = 0.0f;
  ClearFlags();
  result = static_cast<float>(source);
  RaiseOnFlags();
  return result;
}

Extended RoundToEven(Extended x) {
  // From 2^63 on every value of the significand is whole; infinities and NaN
  // pass through for the caller's range check.
  if (!(std::fabs(x) < 0x1p63L)) return x;
  const Extended below = std::floor(x);
  const Extended fraction = x - below;  // exact: the bits below the point
  const bool belowIsOdd = std::fmod(below, 2.0L) != 0;
  if (fraction > 0.5L || (fraction == 0.5L && belowIsOdd)) return below + 1;
  return below;
}

}  // namespace tolv
