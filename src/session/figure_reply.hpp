// What a reply typed at a figure prompt means: the default, the end of the
// program, a value the figure can hold, or a refusal with words for the user.
// Pure: the entry screen and the batch mode both decide replies here; what
// follows from the answer (asking again, ending) is theirs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/currency.hpp"

namespace tolv {

enum class FigureKind { kMoney, kMonths };

struct FigureReply {
  enum class Outcome { kDefault, kExit, kValue, kRefused };
  Outcome outcome = Outcome::kDefault;
  Currency money{};         // kValue at a money prompt
  std::int16_t months = 0;  // kValue at the months prompt
  std::string message;      // kRefused: what is wrong and what is accepted, plain words
};

// Reads a reply as typed at a figure prompt (trimmed here): empty takes the default,
// E or e ends the program, a number the figure can hold is its value; anything else is refused.
FigureReply ReadFigureReply(std::string_view reply, FigureKind kind);

}  // namespace tolv
