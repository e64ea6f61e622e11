// Provisional reading of figure replies until the validating one lands: the
// default, the end, or the number the text-to-number conversion reads.
#include "session/figure_reply.hpp"

#include "base/error.hpp"
#include "calc/months.hpp"

namespace tolv {

FigureReply ReadFigureReply(std::string_view reply, FigureKind kind) {
  const std::size_t first = reply.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  reply = reply.substr(first, reply.find_last_not_of(' ') - first + 1);
  FigureReply answer;
  if (reply == "E" || reply == "e") {
    answer.outcome = FigureReply::Outcome::kExit;
    return answer;
  }
  try {
    if (kind == FigureKind::kMoney) {
      answer.money = CurrencyFromText(reply);
    } else {
      answer.months = MonthsFromText(reply);
    }
    answer.outcome = FigureReply::Outcome::kValue;
  } catch (const FatalError&) {
    answer.outcome = FigureReply::Outcome::kRefused;
    answer.message = "The figure is too large.";
  }
  return answer;
}

}  // namespace tolv
