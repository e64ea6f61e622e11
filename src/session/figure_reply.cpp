// The reply must be a number as a whole, not merely start with one: the
// shape is checked here (with the thousands commas of money figures, which
// the number reader does not know), then the number reader converts what is
// left once the commas are gone and its range errors become refusals.
#include "session/figure_reply.hpp"

#include "base/error.hpp"
#include "calc/months.hpp"

namespace tolv {

namespace {

constexpr int kEnd = -1;
// A refusal quotes the reply; a longer one is cut so the message fits the
// status row, 79 columns at most.
constexpr std::size_t kQuotedLength = 14;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsExponent(int c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool IsTypeMark(int c) { return c == '#' || c == '!' || c == '%' || c == '&' || c == '@'; }

bool IsRadixDigit(int c, bool hex) {
  if (!hex) return c >= '0' && c <= '7';
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

enum class Shape { kNumber, kNotANumber, kMisplacedComma };

// Walks a trimmed reply; Peek passes over the blanks a number may hold inside.
class ShapeCursor {
 public:
  explicit ShapeCursor(std::string_view text) : text_(text) {}
  int Raw() const { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : kEnd; }
  int RawAt(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? static_cast<unsigned char>(text_[pos_ + ahead]) : kEnd;
  }
  int Peek() {
    while (IsBlank(Raw())) ++pos_;
    return Raw();
  }
  void Advance(std::size_t count = 1) { pos_ += count; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// "&H" or "&O" and at least one digit of its radix.
bool ReadRadixDigits(ShapeCursor& cursor) {
  const bool hex = cursor.RawAt(1) == 'H' || cursor.RawAt(1) == 'h';
  cursor.Advance(2);
  bool sawDigit = false;
  while (IsRadixDigit(cursor.Peek(), hex)) {
    sawDigit = true;
    cursor.Advance();
  }
  return sawDigit;
}

// Digits with at most one point; at money figures, commas between the groups
// of three digits before the point.
Shape ReadMantissa(ShapeCursor& cursor, bool commas) {
  std::size_t digits = 0;
  std::size_t group = 0;  // digits since the last comma, or since the start
  bool sawComma = false;
  bool afterPoint = false;
  const auto groupComplete = [&] { return sawComma ? group == 3 : group >= 1 && group <= 3; };
  for (int c = cursor.Peek();; c = cursor.Peek()) {
    if (IsDigit(c)) {
      ++digits;
      ++group;
    } else if (c == ',') {
      if (!commas || afterPoint || !groupComplete())
        return commas ? Shape::kMisplacedComma : Shape::kNotANumber;
      sawComma = true;
      group = 0;
    } else if (c == '.' && !afterPoint) {
      if (sawComma && group != 3) return Shape::kMisplacedComma;
      afterPoint = true;
    } else {
      break;
    }
    cursor.Advance();
  }
  if (sawComma && !afterPoint && group != 3) return Shape::kMisplacedComma;
  return digits > 0 ? Shape::kNumber : Shape::kNotANumber;
}

// An exponent letter needs its digits: "12e" is more likely a slip than 12.
bool ReadExponent(ShapeCursor& cursor) {
  if (!IsExponent(cursor.Peek())) return true;
  cursor.Advance();
  if (const int sign = cursor.Peek(); sign == '+' || sign == '-') cursor.Advance();
  bool sawDigit = false;
  while (IsDigit(cursor.Peek())) {
    sawDigit = true;
    cursor.Advance();
  }
  return sawDigit;
}

Shape ShapeOf(std::string_view text, bool commas) {
  ShapeCursor cursor(text);
  const int radix = cursor.RawAt(1);
  if (cursor.Raw() == '&' && (radix == 'H' || radix == 'h' || radix == 'O' || radix == 'o')) {
    if (!ReadRadixDigits(cursor)) return Shape::kNotANumber;
  } else {
    if (cursor.Raw() == '+' || cursor.Raw() == '-') cursor.Advance();
    if (const Shape shape = ReadMantissa(cursor, commas); shape != Shape::kNumber) return shape;
    if (!ReadExponent(cursor)) return Shape::kNotANumber;
  }
  if (IsTypeMark(cursor.Peek())) cursor.Advance();
  return cursor.Peek() == kEnd ? Shape::kNumber : Shape::kNotANumber;
}

std::string Quoted(std::string_view reply) {
  if (reply.size() <= kQuotedLength) return std::string(reply);
  return std::string(reply.substr(0, kQuotedLength - 3)) + "...";
}

FigureReply Refusal(std::string_view reply, std::string_view why) {
  FigureReply refused;
  refused.outcome = FigureReply::Outcome::kRefused;
  refused.message = Quoted(reply) + std::string(why);
  return refused;
}

FigureReply NotANumber(std::string_view reply, FigureKind kind) {
  return Refusal(reply, kind == FigureKind::kMoney
                            ? " is not a number: type digits, a point and commas, like 12,500.50"
                            : " is not a number: type digits, like 9");
}

FigureReply OutOfRange(std::string_view reply, FigureKind kind) {
  return Refusal(reply, kind == FigureKind::kMoney
                            ? " is out of range: -922,337,203,685,477 to 922,337,203,685,477"
                            : " is out of range: months run from -32,768 to 32,767");
}

}  // namespace

FigureReply ReadFigureReply(std::string_view reply, FigureKind kind) {
  const std::string_view text = Trimmed(reply);
  FigureReply answer;
  if (text.empty()) return answer;
  if (text == "E" || text == "e") {
    answer.outcome = FigureReply::Outcome::kExit;
    return answer;
  }
  switch (ShapeOf(text, kind == FigureKind::kMoney)) {
    case Shape::kNumber:
      break;
    case Shape::kMisplacedComma:
      return Refusal(text, " is not a number: commas split digits in threes, like 12,500.50");
    case Shape::kNotANumber:
      return NotANumber(text, kind);
  }
  std::string number(text);
  std::erase(number, ',');
  try {
    if (kind == FigureKind::kMoney) {
      answer.money = CurrencyFromText(number);
    } else {
      answer.months = MonthsFromText(number);
    }
  } catch (const FatalError& error) {
    // The reader raises 13 for a type mark the number does not suit, 6 for a
    // number beyond what the figure holds.
    if (error.code() == kErrTypeMismatch) return NotANumber(text, kind);
    if (error.code() == kErrOverflow) return OutOfRange(text, kind);
    throw;
  }
  answer.outcome = FigureReply::Outcome::kValue;
  return answer;
}

}  // namespace tolv
