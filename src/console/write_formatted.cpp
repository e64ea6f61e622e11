// The screen path of formatted numbers; errors of the mask or the value come
// from the formatting before anything is written.
#include "console/write_formatted.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "console/text/number_format.hpp"

namespace tolv {

void WriteFormatted(Console& console, std::string_view mask, Currency value) {
  console.WriteUnfitted(FormatThroughMask(mask, value));
}

void WriteFormatted(Console& console, std::string_view mask, float value) {
  console.WriteUnfitted(FormatThroughMask(mask, value));
}

void WriteFormatted(Console& console, std::string_view mask, std::int16_t value) {
  console.WriteUnfitted(FormatThroughMask(mask, value));
}

void WriteFormatted(Console& console, int channel, std::string_view mask, Currency value) {
  console.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

void WriteFormatted(Console& console, int channel, std::string_view mask, float value) {
  console.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

void WriteFormatted(Console& console, int channel, std::string_view mask, std::int16_t value) {
  console.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

std::string NoFigureText(std::string_view mask) {
  constexpr std::string_view kNoFigure = "n/a";
  const std::size_t width = std::max(mask.size(), kNoFigure.size());
  return std::string(width - kNoFigure.size(), ' ') + std::string(kNoFigure);
}

void WriteFigure(Console& console, std::string_view mask, std::optional<float> value, std::string_view unit) {
  if (!value) {
    console.WriteUnfitted(NoFigureText(mask));
    return;
  }
  WriteFormatted(console, mask, *value);
  console.WriteText(unit);
}

void WriteFigure(Console& console, int channel, std::string_view mask, std::optional<float> value,
                 std::string_view unit) {
  if (!value) {
    console.WriteUnfitted(channel, NoFigureText(mask));
    return;
  }
  WriteFormatted(console, channel, mask, *value);
  console.WriteText(channel, unit);
}

}  // namespace tolv
