// Mask layout. The value is first made an exact decimal, then rounded once for
// the form chosen: to the mask's decimals for the plain and "%" forms, to the
// mask's significant digits for the exponent form, halves away from zero in
// both. A small negative value that rounds to zero keeps its "-".
#include "console/text/number_format.hpp"

#include <algorithm>

#include "base/error.hpp"
#include "console/text/exact_decimal.hpp"

namespace tolv {

namespace {

constexpr int kMaxPlaces = 25;    // masks of this many places or more are refused
constexpr int kWidestExcess = 4;  // up to this many places too wide: "%" and all digits

struct MaskShape {
  int integerPlaces = 0;  // '#' and ',' before the point
  int decimals = 0;
  bool hasPoint = false;
  bool separators = false;
};

MaskShape ParseMask(std::string_view mask) {
  MaskShape shape;
  bool anyDigitPlace = false;
  for (char c : mask) {
    if (c == '#') {
      anyDigitPlace = true;
      ++(shape.hasPoint ? shape.decimals : shape.integerPlaces);
    } else if (c == ',' && !shape.hasPoint) {
      shape.separators = true;
      ++shape.integerPlaces;
    } else if (c == '.' && !shape.hasPoint) {
      shape.hasPoint = true;
    } else {
      Raise(kErrOutOfRange);
    }
  }
  if (!anyDigitPlace || shape.integerPlaces + shape.decimals >= kMaxPlaces) Raise(kErrOutOfRange);
  return shape;
}

std::string Grouped(const std::string& digits, bool separators) {
  if (!separators) return digits;
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string ExponentForm(const MaskShape& shape, const ExactDecimal& v) {
  int wholeDigits = std::max(shape.integerPlaces - 1, 0);
  if (wholeDigits + shape.decimals == 0) wholeDigits = 1;
  const SignificantDigits rounded = RoundToSignificant(v, wholeDigits + shape.decimals);
  std::string text = "%";
  text += v.negative ? '-' : ' ';
  text += rounded.digits.substr(0, static_cast<std::size_t>(wholeDigits));
  if (shape.hasPoint) text += '.' + rounded.digits.substr(static_cast<std::size_t>(wholeDigits));
  const int exponent = rounded.exponent + shape.decimals;
  const int magnitude = exponent < 0 ? -exponent : exponent;
  text += exponent < 0 ? "E-" : "E+";
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

std::string Format(const MaskShape& shape, const ExactDecimal& v) {
  std::string scaled = RoundToPlaces(v, shape.decimals);
  const std::size_t decimals = static_cast<std::size_t>(shape.decimals);
  if (scaled.size() <= decimals) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  std::string whole = scaled.substr(0, scaled.size() - decimals);
  if (whole == "0") whole.clear();
  const std::string fraction = shape.hasPoint ? '.' + scaled.substr(scaled.size() - decimals) : "";
  const int n = static_cast<int>(whole.size());
  const int places = n + (shape.separators && n > 0 ? (n - 1) / 3 : 0);
  const int needed = places + (v.negative ? 1 : 0);
  const std::string sign = v.negative ? "-" : "";
  if (needed <= shape.integerPlaces) {
    int blanks = shape.integerPlaces - needed;
    // Below 1 a 0 stands before the point, in the last blank place there is.
    const bool leadingZero = n == 0 && blanks >= 1;
    if (leadingZero) --blanks;
    return std::string(static_cast<std::size_t>(blanks), ' ') + sign + (leadingZero ? "0" : "") +
           Grouped(whole, shape.separators) + fraction;
  }
  if (needed - shape.integerPlaces <= kWidestExcess)
    return "%" + sign + Grouped(whole, shape.separators) + fraction;
  return ExponentForm(shape, v);
}

}  // namespace

// The mask is checked before the value, so a bad mask is error 5 whatever the value.
std::string FormatThroughMask(std::string_view mask, Currency value) {
  const MaskShape shape = ParseMask(mask);
  return Format(shape, ExactDecimalOf(value));
}

std::string FormatThroughMask(std::string_view mask, float value) {
  const MaskShape shape = ParseMask(mask);
  return Format(shape, ExactDecimalOf(value));
}

std::string FormatThroughMask(std::string_view mask, std::int16_t value) {
  const MaskShape shape = ParseMask(mask);
  return Format(shape, ExactDecimalOf(value));
}

std::string NumberToText(Currency value) {
  const ExactDecimal v = ExactDecimalOf(value);
  if (v.digits.empty()) return " 0";
  std::string digits = v.digits;
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  const std::size_t point = digits.size() - 4;
  std::string whole = digits.substr(0, point);
  if (whole == "0") whole.clear();
  std::string fraction = digits.substr(point);
  fraction.erase(fraction.find_last_not_of('0') + 1);
  return (v.negative ? "-" : " ") + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string NumberToText(std::int16_t value) {
  return (value < 0 ? "-" : " ") + ExactDecimalOf(value).digits + (value == 0 ? "0" : "");
}

}  // namespace tolv
