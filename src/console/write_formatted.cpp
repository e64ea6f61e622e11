// The screen path of formatted numbers; errors of the mask or the value come
// from the formatting before anything is written.
#include "console/write_formatted.hpp"

#include <algorithm>

#include "console/channels/channels.hpp"
#include "console/screen_writer.hpp"
#include "console/text/number_format.hpp"

namespace tolv {

// Uses WriteUnfitted, so a number too wide for its mask (a "%" form) is written whole at the
// cursor. FormatThroughMask raises any mask or value error before anything is written.
void WriteFormatted(ScreenWriter& screen, std::string_view mask, Currency value) {
  screen.WriteUnfitted(FormatThroughMask(mask, value));
}

void WriteFormatted(ScreenWriter& screen, std::string_view mask, float value) {
  screen.WriteUnfitted(FormatThroughMask(mask, value));
}

void WriteFormatted(ScreenWriter& screen, std::string_view mask, std::int16_t value) {
  screen.WriteUnfitted(FormatThroughMask(mask, value));
}

// The channel overloads mirror the screen ones: same text, no line end, only the destination
// differs.
void WriteFormatted(Channels& channels, int channel, std::string_view mask, Currency value) {
  channels.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

void WriteFormatted(Channels& channels, int channel, std::string_view mask, float value) {
  channels.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

void WriteFormatted(Channels& channels, int channel, std::string_view mask, std::int16_t value) {
  channels.WriteUnfitted(channel, FormatThroughMask(mask, value));
}

std::string NoFigureText(std::string_view mask) {
  constexpr std::string_view kNoFigure = "n/a";
  // The field is as wide as the mask but never narrower than "n/a": mask "#####" gives two blanks
  // then "n/a", and mask "#" gives just "n/a".
  const std::size_t width = std::max(mask.size(), kNoFigure.size());
  return std::string(width - kNoFigure.size(), ' ') + std::string(kNoFigure);
}

void WriteFigure(ScreenWriter& screen, std::string_view mask, std::optional<float> value,
                 std::string_view unit) {
  // A missing figure gets no unit, so only the field's width is written.
  if (!value) {
    screen.WriteUnfitted(NoFigureText(mask));
    return;
  }
  WriteFormatted(screen, mask, *value);
  // The unit follows the number directly, with no blank between them.
  screen.WriteText(unit);
}

void WriteFigure(Channels& channels, int channel, std::string_view mask, std::optional<float> value,
                 std::string_view unit) {
  if (!value) {
    channels.WriteUnfitted(channel, NoFigureText(mask));
    return;
  }
  // Same order as the screen form: number, then unit.
  WriteFormatted(channels, channel, mask, *value);
  channels.WriteText(channel, unit);
}

}  // namespace tolv
