// Masks of '#', ',' and '.' and values of each kind: formatting returns text of
// bounded length, exactly the mask's width unless it starts with "%", or fails
// with error 5 (error 6 only for a real that is infinite or not a number).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/currency.hpp"
#include "base/error.hpp"
#include "console/text/number_format.hpp"

namespace {

constexpr std::size_t kMaxMaskLength = 40;
constexpr std::size_t kMaxTextLength = 80;

// Reads the next bytes of the input as a value; zeros once it runs out.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  T Take() {
    unsigned char bytes[sizeof(T)] = {};
    for (std::size_t i = 0; i < sizeof(T) && pos_ < size_; ++i) bytes[i] = data_[pos_++];
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

std::string TakeMask(ByteSource& source) {
  const std::size_t length = source.Take<std::uint8_t>() % (kMaxMaskLength + 1);
  std::string mask;
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t pick = source.Take<std::uint8_t>() % 8;
    mask += pick < 6 ? '#' : pick == 6 ? ',' : '.';
  }
  return mask;
}

// The width of a mask the formatting accepted: every character is one place
// or the point.
void CheckText(const std::string& mask, const std::string& text) {
  if (text.empty() || text.size() > kMaxTextLength) std::abort();
  if (text[0] != '%' && text.size() != mask.size()) std::abort();
  for (char c : text) {
    if (std::strchr("0123456789 -,.%E+", c) == nullptr) std::abort();
  }
}

template <class Value>
void FormatOne(const std::string& mask, Value value, bool mayOverflow) {
  try {
    CheckText(mask, tolv::FormatThroughMask(mask, value));
  } catch (const tolv::FatalError& error) {
    const bool expected =
        error.code() == tolv::kErrOutOfRange || (mayOverflow && error.code() == tolv::kErrOverflow);
    if (!expected) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteSource source(data, size);
  const std::string mask = TakeMask(source);
  const tolv::Currency money{source.Take<std::int64_t>()};
  const float real = source.Take<float>();
  const std::int16_t months = source.Take<std::int16_t>();
  FormatOne(mask, money, false);
  FormatOne(mask, real, !std::isfinite(real));
  FormatOne(mask, months, false);
  const std::string plain = tolv::NumberToText(money);
  if (plain.size() < 2 || plain.size() > 22) std::abort();
  return 0;
}
