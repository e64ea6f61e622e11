// Reading a reply's number in one pass over the text. Decimal digits are
// collected into a short cleaned copy (the leading zeros and blanks gone, the
// digits past what a double can tell apart folded into one sticky digit) and
// rounded by the standard library, so any length of input costs linear time.
#include "base/number_parse.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "base/ascii.hpp"
#include "base/error.hpp"

// The forms read:
//   - blanks, tabs and line feeds before the number are passed over; a carriage
//     return is not among them, so a reply that starts with one reads as 0;
//   - decimal: [sign] digits with at most one point, then optionally E or D
//     (either case), [sign] digits. Blanks, tabs, line feeds and carriage
//     returns inside the number, the sign and the exponent are passed over;
//   - "&H" or "&O" (either case) directly followed by hexadecimal or octal digits
//     (blanks inside passed over likewise): an unsigned whole number. No sign
//     and no two's complement: &HFFFF is 65535. Leading zeros are free; a value
//     above 2^32 - 1 is error 6. "&H" without digits reads as 0;
//   - then a type mark, blanks before it passed over: "#" and "!" suit every
//     number; "%" a whole number (no point, no exponent) of -32768..32767; "&"
//     one of -2^31..2^31-1; "@" a number that a money value holds exactly
//     (at most four decimals, within the money range). Otherwise error 13.

namespace tolv {

namespace {

// A double tells apart any two numbers that differ within their first 767
// significant digits; keeping a few more and a sticky digit for the rest keeps
// the rounding exact.
constexpr std::size_t kKeptDigits = 800;
// Exponents beyond this are out of every range already; capping them keeps the
// arithmetic in 64 bits.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
constexpr int kEnd = -1;

bool IsLeadingBlank(int c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsInsideBlank(int c) { return IsLeadingBlank(c) || c == '\r'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
int Upper(int c) { return c >= 0 && c <= 0x7F ? AsciiUpper(static_cast<char>(c)) : c; }

// Walks the reply; Peek passes over the blanks allowed inside a number.
class ReplyCursor {
 public:
  explicit ReplyCursor(std::string_view text) : text_(text) {}
  int PeekRaw() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd; }
  int PeekRawAt(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : kEnd;
  }
  int Peek() {
    while (IsInsideBlank(PeekRaw())) ++pos_;
    return PeekRaw();
  }
  void Advance(std::size_t count = 1) { pos_ += count; }
  void SkipLeadingBlanks() {
    while (IsLeadingBlank(PeekRaw())) ++pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// What the type mark check needs to know of a number read.
struct NumberRead {
  bool sawDigit = false;
  bool whole = true;          // written without point and exponent
  bool holdsAsMoney = false;  // a money value holds it exactly
  double value = 0.0;
};

// A decimal number as read: value = digits x 10^exponent.
struct DecimalDigits {
  bool negative = false;
  bool sawDigit = false;
  bool whole = true;
  std::string digits;    // first digit non-zero; empty for zero
  bool dropped = false;  // a non-zero digit beyond the kept ones
  std::int64_t exponent = 0;
};

void TakeMantissaDigit(DecimalDigits& number, char digit, bool afterPoint) {
  number.sawDigit = true;
  if (number.digits.empty() && digit == '0') {
    if (afterPoint) --number.exponent;
    return;
  }
  if (number.digits.size() < kKeptDigits) {
    number.digits += digit;
    if (afterPoint) --number.exponent;
    return;
  }
  if (!afterPoint) ++number.exponent;
  if (digit != '0') number.dropped = true;
}

void ReadMantissa(ReplyCursor& cursor, DecimalDigits& number) {
  bool afterPoint = false;
  for (int c = cursor.Peek();; c = cursor.Peek()) {
    if (IsDigit(c)) {
      TakeMantissaDigit(number, static_cast<char>(c), afterPoint);
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
      number.whole = false;
    } else {
      return;
    }
    cursor.Advance();
  }
}

// The E or D part; an exponent letter without digits counts as exponent 0.
void ReadExponent(ReplyCursor& cursor, DecimalDigits& number) {
  const int letter = Upper(cursor.Peek());
  if (letter != 'E' && letter != 'D') return;
  cursor.Advance();
  number.whole = false;
  bool negative = false;
  if (const int sign = cursor.Peek(); sign == '+' || sign == '-') {
    negative = sign == '-';
    cursor.Advance();
  }
  std::int64_t written = 0;
  for (int c = cursor.Peek(); IsDigit(c); c = cursor.Peek()) {
    written = std::min(written * 10 + (c - '0'), kExponentCap);
    cursor.Advance();
  }
  number.exponent += negative ? -written : written;
}

double SignedZero(bool negative) { return negative ? -0.0 : 0.0; }

// The correctly rounded double of the digits; error 6 beyond the double range.
double DecimalValue(DecimalDigits number) {
  if (number.digits.empty()) return SignedZero(number.negative);
  if (number.dropped) {
    number.digits += '1';
    --number.exponent;
  }
  // Power of ten of the first digit: doubles lie within 10^-324 .. 10^308.
  const std::int64_t leading = number.exponent + static_cast<std::int64_t>(number.digits.size()) - 1;
  if (leading > 400) Raise(kErrOverflow);
  if (leading < -400) return SignedZero(number.negative);
  const std::string text = number.digits + 'e' + std::to_string(number.exponent);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (leading > 0) Raise(kErrOverflow);
    return SignedZero(number.negative);
  }
  return number.negative ? -value : value;
}

// True when the digits are a whole number of ten-thousandths within the money range.
bool HoldsAsMoney(const DecimalDigits& number) {
  if (number.digits.empty()) return true;
  if (number.dropped) return false;
  std::size_t length = number.digits.size();
  std::int64_t exponent = number.exponent;
  while (number.digits[length - 1] == '0') {
    --length;
    ++exponent;
  }
  if (exponent < -4 || static_cast<std::int64_t>(length) + exponent + 4 > 19) return false;
  // A compiler extension, hence the marker that keeps -Wpedantic quiet.
  __extension__ using Count = unsigned __int128;
  Count count = 0;
  for (std::size_t i = 0; i < length; ++i) count = count * 10 + (number.digits[i] - '0');
  for (std::int64_t i = 0; i < exponent + 4; ++i) count *= 10;
  const Count limit = (static_cast<Count>(1) << 63) - (number.negative ? 0 : 1);
  return count <= limit;
}

NumberRead ReadDecimal(ReplyCursor& cursor) {
  DecimalDigits number;
  // A carriage return is passed over inside a number, not in front of it.
  if (cursor.PeekRaw() == '\r') return {};
  if (const int sign = cursor.PeekRaw(); sign == '+' || sign == '-') {
    number.negative = sign == '-';
    cursor.Advance();
  }
  ReadMantissa(cursor, number);
  if (!number.sawDigit) return {};
  ReadExponent(cursor, number);
  return {true, number.whole, HoldsAsMoney(number), DecimalValue(number)};
}

int RadixDigit(int c, int radix) {
  int digit = 99;
  if (IsDigit(c)) digit = c - '0';
  if (Upper(c) >= 'A' && Upper(c) <= 'F') digit = Upper(c) - 'A' + 10;
  return digit < radix ? digit : -1;
}

NumberRead ReadRadix(ReplyCursor& cursor, int radix) {
  NumberRead number;
  std::uint64_t value = 0;
  for (int digit = RadixDigit(cursor.Peek(), radix); digit >= 0; digit = RadixDigit(cursor.Peek(), radix)) {
    value = value * radix + digit;
    if (value > 0xFFFF'FFFFu) Raise(kErrOverflow);
    number.sawDigit = true;
    cursor.Advance();
  }
  number.holdsAsMoney = true;
  number.value = static_cast<double>(value);
  return number;
}

bool SuitsTypeMark(int mark, const NumberRead& number) {
  switch (mark) {
    case '%':
      return number.whole && number.value >= -32768.0 && number.value <= 32767.0;
    case '&':
      return number.whole && number.value >= -2147483648.0 && number.value <= 2147483647.0;
    case '@':
      return number.holdsAsMoney;
    default:
      return true;  // '#' and '!'
  }
}

void CheckTypeMark(ReplyCursor& cursor, const NumberRead& number) {
  const int mark = cursor.Peek();
  const bool isMark = mark == '#' || mark == '!' || mark == '%' || mark == '&' || mark == '@';
  if (isMark && !SuitsTypeMark(mark, number)) Raise(kErrTypeMismatch);
}

}  // namespace

double TextToNumber(std::string_view text) {
  ReplyCursor cursor(text);
  cursor.SkipLeadingBlanks();
  NumberRead number;
  const int radixLetter = Upper(cursor.PeekRawAt(1));
  if (cursor.PeekRaw() == '&' && (radixLetter == 'H' || radixLetter == 'O')) {
    cursor.Advance(2);
    number = ReadRadix(cursor, radixLetter == 'H' ? 16 : 8);
  } else {
    number = ReadDecimal(cursor);
  }
  if (!number.sawDigit) return 0.0;
  CheckTypeMark(cursor, number);
  return number.value;
}

}  // namespace tolv
