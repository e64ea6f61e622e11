/*
 * Builds each figure prompt's default text: a non-null `money` member pointer selects a money
 * field of the record, a null one selects the months held, and a zero value yields the slot's
 * sample text instead.
 */
#include "session/figure_default.hpp"

#include "console/text/number_format.hpp"

namespace tolv {

namespace {

std::string WithoutLeadingBlank(std::string text) {
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

// The months slot offers its sample "9" instead of "0" while monthsHeld is 0.
bool FigureIsZero(const FigureSlot& slot, const AccountFigures& figures) {
  return slot.money != nullptr ? CurrencyIsZero(figures.*slot.money) : figures.monthsHeld == 0;
}

}  // namespace

std::string FigureText(const FigureSlot& slot, const AccountFigures& figures) {
  if (slot.money != nullptr) return WithoutLeadingBlank(NumberToText(figures.*slot.money));
  return WithoutLeadingBlank(NumberToText(figures.monthsHeld));
}

std::string FigureDefault(const FigureSlot& slot, const AccountFigures& figures) {
  return FigureIsZero(slot, figures) ? std::string(slot.sample) : FigureText(slot, figures);
}

}  // namespace tolv
