// The one-line field editor: EditField edits a fixed-width field in place on
// the screen cells, reading raw key events and shaping the cursor itself;
// GETIN2 wraps it with the colours, cursor shapes and options of the entry
// screen's title. What the field is used for is left to the callers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/console.hpp"

namespace tolv {

// The sixteen parameters of EditField, in their order. EditField reads the
// "in" members and writes the "out" ones; the out members and `resultText`
// are written only on a normal return.
struct EditFieldParameters {
  std::string initialText;                // in: length at most the field width
  std::uint8_t fieldAttribute = 0x70;     // in: attribute of every field cell
  std::uint16_t overtypeCursor = 0x0107;  // in: cursor shape in overtype mode
  std::uint16_t insertCursor = 0x0607;    // in: cursor shape in insert mode
  std::uint8_t fillChar = ' ';            // in: pads the field, counts as blank
  std::int16_t row = 1;                   // in: screen row of the first cell
  std::int16_t column = 1;                // in: screen column of the first cell
  std::int16_t page = 0;                  // in: display page, 0 to 3
  std::int16_t extendedKeysExit = 0;      // in: nonzero, extended keys other than Ins, Del end
  std::int16_t controlKeysExit = 0;       // in: nonzero, any key with Ctrl held ends
  std::int16_t acceptControlChars = 0;    // in: nonzero, codes 1-31 but 8, 13, 27 are typed
  std::int16_t exitShiftState = 0;        // out: Shift count + 4 Ctrl + 8 Alt of the ending key
  std::int16_t exitScanCode = 0;          // out: scan code of the ending key
  std::int16_t exitChar = 0;              // out: its character after normalisation
  std::string resultText;                 // in/out: length = field width; the content on return
  std::int16_t cursorPosition = 0;        // in/out: start (0 = first non-blank); end, or 256 + error
  // in: nonzero, a character typed before any other key replaces the whole
  // text, as at a prompt with a default; an editing key first keeps it.
  std::int16_t replaceUntouched = 0;
  // in: called once, when the first key has arrived and before it is handled.
  std::function<void()> onFirstKey;
};

// Edits the field until a key ends it. Bad parameters (width 0 or above 255:
// 1; page outside 0 to 3: 3; initial text longer than the field: 2) return
// 256 + code in `cursorPosition` and touch nothing else. The cursor is left
// hidden where it was last placed.
void EditField(Console& console, EditFieldParameters& field);

// Edits `text` in place at (row, column) of the screen in the field colours of
// `colorFlag` (the colour mode: nonzero for colour); `result` receives the
// edited text without trailing blanks, `exitKey` the ending key's scan code.
// `replaceUntouched` and `onFirstKey` are passed on to EditField.
void GETIN2(Console& console, const std::string& text, std::string& result, int row, int column,
            std::int16_t& exitKey, std::int16_t colorFlag, bool replaceUntouched = false,
            std::function<void()> onFirstKey = {});

}  // namespace tolv
