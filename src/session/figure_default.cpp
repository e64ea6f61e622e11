#include "session/figure_default.hpp"

#include "console/text/number_format.hpp"

namespace tolv {

namespace {

std::string WithoutLeadingBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

std::string FigureDefault(const FigureSlot& slot, const AccountFigures& figures) {
  if (slot.money != nullptr) {
    const Currency value = figures.*slot.money;
    return CurrencyIsZero(value) ? std::string(slot.sample) : WithoutLeadingBlank(NumberToText(value));
  }
  return figures.monthsHeld == 0 ? std::string(slot.sample)
                                 : WithoutLeadingBlank(NumberToText(figures.monthsHeld));
}

}  // namespace tolv
