// The six figures of a session in the order they are asked for, and the
// default each offers: the sample session's value the first time, the stored
// figure afterwards. The entry screen and the batch mode read replies against
// the same defaults.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/currency.hpp"
#include "calc/account_figures.hpp"

namespace tolv {

inline constexpr std::string_view kSampleTitle = "Sample Session";
// The title field's width: a title holds at most this many characters.
inline constexpr std::size_t kTitleWidth = 45;

// One figure: `money` names the record field of a money figure; the months
// held, the only whole-number figure, has none. `sample` is the sample
// session's value.
struct FigureSlot {
  Currency AccountFigures::*money;
  std::string_view sample;
};

inline constexpr std::array<FigureSlot, 6> kFigureSlots = {{
    {&AccountFigures::initialBalance, "4000"},
    {&AccountFigures::purchases, "1000"},
    {&AccountFigures::redemptions, "1250"},
    {&AccountFigures::distributions, "75"},
    {&AccountFigures::currentValue, "6675"},
    {nullptr, "9"},
}};

// The stored figure in its plain text form, as its default is written.
std::string FigureText(const FigureSlot& slot, const AccountFigures& figures);

// The figure's default: its sample value while the stored figure is zero, else
// the stored value in its plain text form.
std::string FigureDefault(const FigureSlot& slot, const AccountFigures& figures);

}  // namespace tolv
