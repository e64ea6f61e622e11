// Any bytes as a reply: the conversion returns a finite number or fails with
// error 6 or 13, nothing else; the money and months conversions built on it
// likewise end in a value or error 6 or 13.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/currency.hpp"
#include "base/error.hpp"
#include "base/number_parse.hpp"
#include "calc/months.hpp"

namespace {

template <class Convert>
void ExpectNumberOrReplyError(Convert convert) {
  try {
    convert();
  } catch (const tolv::FatalError& error) {
    if (error.code() != tolv::kErrOverflow && error.code() != tolv::kErrTypeMismatch) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ExpectNumberOrReplyError([text] {
    if (!std::isfinite(tolv::TextToNumber(text))) std::abort();
  });
  ExpectNumberOrReplyError([text] { tolv::CurrencyFromText(text); });
  ExpectNumberOrReplyError([text] { tolv::MonthsFromText(text); });
  return 0;
}
