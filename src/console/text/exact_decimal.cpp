// Exact decimal expansion. A single real is m x 2^e with m below 2^24 and e from
// -149 to 104; its expansion is m x 2^e for e >= 0 and m x 5^-e / 10^-e below,
// built on a little-endian digit string by repeated small multiplications.
#include "console/text/exact_decimal.hpp"

#include <bit>
#include <cmath>

#include "base/error.hpp"

namespace tolv {

namespace {

// Multiplies a little-endian decimal digit string (digits as 0..9) in place.
void MultiplyDigits(std::string& littleEndian, unsigned factor) {
  unsigned carry = 0;
  for (char& digit : littleEndian) {
    const unsigned product = static_cast<unsigned>(digit) * factor + carry;
    digit = static_cast<char>(product % 10);
    carry = product / 10;
  }
  for (; carry > 0; carry /= 10) littleEndian += static_cast<char>(carry % 10);
}

ExactDecimal FromMagnitude(bool negative, std::uint64_t magnitude, int fractionDigits) {
  ExactDecimal result;
  result.negative = negative && magnitude != 0;
  result.digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
  result.fractionDigits = fractionDigits;
  return result;
}

// The string of a little-endian digit string, most significant first, as text.
std::string ToText(const std::string& littleEndian) {
  std::string text(littleEndian.rbegin(), littleEndian.rend());
  for (char& digit : text) digit = static_cast<char>('0' + digit);
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Increments a decimal digit text (most significant first) by one unit in its last place.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

ExactDecimal ExactDecimalOf(Currency value) {
  // The magnitude of the most negative count is 2^63, which still fits unsigned.
  const std::uint64_t magnitude =
      value.count < 0 ? 0 - static_cast<std::uint64_t>(value.count) : static_cast<std::uint64_t>(value.count);
  return FromMagnitude(value.count < 0, magnitude, 4);
}

ExactDecimal ExactDecimalOf(std::int16_t value) {
  return FromMagnitude(value < 0, static_cast<std::uint64_t>(value < 0 ? -value : value), 0);
}

ExactDecimal ExactDecimalOf(float value) {
  if (!std::isfinite(value)) Raise(kErrOverflow);
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const unsigned biased = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  // Normal numbers carry the hidden bit; subnormals share the lowest exponent.
  const std::uint32_t mantissa = biased == 0 ? fraction : fraction | 0x800000;
  const int exponent = (biased == 0 ? 1 : static_cast<int>(biased)) - 127 - 23;
  std::string littleEndian;
  for (std::uint32_t m = mantissa; m > 0; m /= 10) littleEndian += static_cast<char>(m % 10);
  for (int i = 0; i < std::abs(exponent); ++i) MultiplyDigits(littleEndian, exponent > 0 ? 2 : 5);
  ExactDecimal result;
  result.digits = ToText(littleEndian);
  result.negative = (bits >> 31) != 0 && !result.digits.empty();
  result.fractionDigits = exponent < 0 && !result.digits.empty() ? -exponent : 0;
  return result;
}

std::string RoundToPlaces(const ExactDecimal& v, int places) {
  std::string digits = v.digits;
  int fraction = v.fractionDigits;
  if (places >= fraction) {
    digits.append(static_cast<std::size_t>(places - fraction), '0');
  } else {
    const std::size_t dropped = static_cast<std::size_t>(fraction - places);
    // Leading zeros so that the first dropped digit and a kept part exist.
    if (digits.size() <= dropped) digits.insert(0, dropped + 1 - digits.size(), '0');
    const bool up = digits[digits.size() - dropped] >= '5';
    digits.resize(digits.size() - dropped);
    if (up) IncrementDigits(digits);
  }
  const auto first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

SignificantDigits RoundToSignificant(const ExactDecimal& v, int count) {
  SignificantDigits result;
  const std::size_t wanted = static_cast<std::size_t>(count);
  if (v.digits.empty()) {
    result.digits.assign(wanted, '0');
    return result;
  }
  // v.digits has no leading zeros: its first digit is the first significant one.
  const int length = static_cast<int>(v.digits.size());
  std::string digits = v.digits.substr(0, wanted);
  const bool up = v.digits.size() > wanted && v.digits[wanted] >= '5';
  digits.append(wanted - digits.size(), '0');
  result.exponent = length - v.fractionDigits - count;
  if (up) {
    IncrementDigits(digits);
    if (digits.size() > wanted) {  // 99..9 became 100..0: one digit more
      digits.pop_back();
      ++result.exponent;
    }
  }
  result.digits = digits;
  return result;
}

}  // namespace tolv
