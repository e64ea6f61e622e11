// The session record: the title and figures one session's entry screen fills,
// and the two results the calculation adds. One instance lives for the whole
// run and carries each session's figures into the next as defaults. A result
// that does not exist (no average capital to divide by) is held as no figure,
// never as the number of an earlier pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/currency.hpp"

namespace tolv {

struct AccountFigures {
  std::string title;
  Currency initialBalance, purchases, redemptions, distributions, currentValue;
  std::int16_t monthsHeld = 0;
  std::optional<float> percentProfit = 0.0f, annualized = 0.0f;
};

}  // namespace tolv
