// Rounds in extended precision, which holds every double exactly, so the only
// rounding is the one to a whole number.
#include "calc/months.hpp"

#include "base/error.hpp"
#include "base/extended.hpp"
#include "base/number_parse.hpp"

namespace tolv {

std::int16_t MonthsFromText(std::string_view text) {
  const Extended months = RoundToEven(TextToNumber(text));
  if (!(months >= -32768 && months <= 32767)) Raise(kErrOverflow);
  return static_cast<std::int16_t>(months);
}

}  // namespace tolv
