// Writing a number through a format mask at the screen's cursor or on a channel. The text
// itself comes from FormatThroughMask; this only puts it on the screen, without
// the fit rule, so a formatted number never moves to a new line by itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/currency.hpp"

namespace tolv {

class ScreenWriter;
class Channels;

// Writes FormatThroughMask(mask, value) at the cursor, with no line end.
void WriteFormatted(ScreenWriter& screen, std::string_view mask, Currency value);
void WriteFormatted(ScreenWriter& screen, std::string_view mask, float value);
void WriteFormatted(ScreenWriter& screen, std::string_view mask, std::int16_t value);

// Writes FormatThroughMask(mask, value) on an open channel, with no line end
// and without the fit rule.
void WriteFormatted(Channels& channels, int channel, std::string_view mask, Currency value);
void WriteFormatted(Channels& channels, int channel, std::string_view mask, float value);
void WriteFormatted(Channels& channels, int channel, std::string_view mask, std::int16_t value);

// What a figure that does not exist shows in a field of the mask's width: "n/a"
// at the field's right end.
std::string NoFigureText(std::string_view mask);

// A result figure: FormatThroughMask(mask, *value) followed by `unit`, or, with
// no figure, NoFigureText(mask) and no unit; no line end. The second form
// writes on an open channel.
void WriteFigure(ScreenWriter& screen, std::string_view mask, std::optional<float> value,
                 std::string_view unit);
void WriteFigure(Channels& channels, int channel, std::string_view mask, std::optional<float> value,
                 std::string_view unit);

}  // namespace tolv
