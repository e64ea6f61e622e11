// The screen path of formatted numbers; errors of the mask or the value come
// from the formatting before anything is written.
#include "console/write_formatted.hpp"

#include "console/console.hpp"
#include "console/number_format.hpp"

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

}  // namespace tolv
