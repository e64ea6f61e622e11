// The field editor as a small state machine: each pass places and shapes the
// cursor, takes one key, folds it to the key the editor means, and hands it to
// the handler of that key. The field lives in a buffer of its own and reaches
// the screen only through the screen writer's cells, rewritten whole after
// every change of content. Colours, shapes and options are the callers' choice.
#include "screenlib/GETIN2.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace tolv {

namespace {

constexpr int kMaxWidth = 255;
constexpr int kLastPage = 3;
constexpr int kErrorBase = 256;
constexpr int kErrBadWidth = 1;
constexpr int kErrTextTooLong = 2;
constexpr int kErrBadPage = 3;

constexpr std::uint8_t kBackspaceChar = 8;
constexpr std::uint8_t kEnterChar = 13;
constexpr std::uint8_t kEscChar = 27;
constexpr std::uint8_t kEnhancedChar = 0xE0;

// What the keypad keys type with NumLock on, from 0x47 (7) to 0x53 (.).
constexpr std::string_view kKeypadLegends = "789-456+1230.";
constexpr std::uint8_t kFirstKeypadScan = scan::kHome;
constexpr std::uint8_t kLastKeypadScan = scan::kDel;

// The field colours and cursor shapes of GETIN2: colour, then monochrome.
constexpr std::uint8_t kColorFieldAttribute = 0x1E;
constexpr std::uint8_t kMonoFieldAttribute = 0x70;
constexpr std::uint16_t kColorOvertypeCursor = 0x0106;
constexpr std::uint16_t kMonoOvertypeCursor = 0x0107;
constexpr std::uint16_t kColorInsertCursor = 0x0507;
constexpr std::uint16_t kMonoInsertCursor = 0x0607;

// A keypad key keeps its character only when it is the key's legend (NumLock
// on); otherwise it is the cursor or editing key of the same scan code. The
// word moves and the enhanced keyboard's cursor block carry no character.
KeyEvent Normalise(KeyEvent key) {
  if (key.scan >= kFirstKeypadScan && key.scan <= kLastKeypadScan) {
    if (key.ch != static_cast<std::uint8_t>(kKeypadLegends[key.scan - kFirstKeypadScan])) key.ch = 0;
  } else if (key.scan == scan::kCtrlLeft || key.scan == scan::kCtrlRight) {
    key.ch = 0;
  } else if (key.scan == scan::kCtrlEnd && key.ch == kEnhancedChar) {
    key.ch = 0;
  }
  return key;
}

// Shift keys held (each side counted) + 4 for Ctrl + 8 for Alt.
std::int16_t ShiftSummary(std::uint8_t state, bool countAlt) {
  int summary = ((state & kModRightShift) ? 1 : 0) + ((state & kModLeftShift) ? 1 : 0);
  if (state & kModCtrl) summary += 4;
  if (countAlt && (state & kModAlt)) summary += 8;
  return static_cast<std::int16_t>(summary);
}

// 0 when the parameters describe a field that can be edited, else the code.
int CheckParameters(const EditFieldParameters& field) {
  std::size_t width = field.resultText.size();
  if (width == 0 || width > kMaxWidth) return kErrBadWidth;
  // A negative page is a very large one to the 16-bit callers.
  if (field.page < 0 || field.page > kLastPage) return kErrBadPage;
  if (field.initialText.size() > width) return kErrTextTooLong;
  return 0;
}

class FieldEditor {
 public:
  FieldEditor(Console& console, EditFieldParameters& field, bool insertMode);

  // Takes keys until one ends the editing, then writes the results.
  void Run();

 private:
  // What a key leaves the loop to do next.
  enum class Next { kNextPass, kSameCell, kEnd };

  int StartPosition() const;
  KeyEvent TakeOneKey();
  Next Feed(KeyEvent key, std::uint8_t state);
  Next OnCharacter(std::uint8_t ch);
  Next OnExtended(std::uint8_t scanCode);
  void Finish();

  // The key handlers.
  void Type(std::uint8_t ch);
  void Delete();
  void Backspace();
  void MoveRight();
  void MoveToEnd();
  void MoveByWord(int step);
  void ClearToEnd();
  void ReplaceText();

  bool IsBlank(int position) const;
  int LastNonBlank() const;
  void Redraw();
  void PlaceCursorOn(int position);

  Console& console_;
  EditFieldParameters& field_;
  // Positions 1 to W hold the field, W+1 is the spare cell; 0 is unused.
  std::array<std::uint8_t, kMaxWidth + 2> buffer_{};
  int width_;
  int position_ = 1;
  int status_ = 0;
  bool insert_;
  KeyEvent exitKey_{};
  std::int16_t exitShift_ = 0;
  bool untouched_ = true;  // no key handled yet
};

FieldEditor::FieldEditor(Console& console, EditFieldParameters& field, bool insertMode)
    : console_(console),
      field_(field),
      width_(static_cast<int>(field.resultText.size())),
      insert_(insertMode) {
  buffer_.fill(field_.fillChar);
  for (std::size_t i = 0; i < field_.initialText.size(); ++i)
    buffer_[i + 1] = static_cast<std::uint8_t>(field_.initialText[i]);
  position_ = StartPosition();
}

// The given start, or with 0 the first character that is neither a space nor
// the fill character (1 when there is none).
int FieldEditor::StartPosition() const {
  // A start outside the field would let the edits run off its end.
  if (field_.cursorPosition != 0) return std::clamp<int>(field_.cursorPosition, 1, width_ + 1);
  for (int p = 1; p <= width_; ++p) {
    if (buffer_[p] != ' ' && buffer_[p] != field_.fillChar) return p;
  }
  return 1;
}

void FieldEditor::Run() {
  Next next = Next::kNextPass;
  while (next != Next::kEnd) {
    if (next == Next::kNextPass) {
      status_ = position_;
      PlaceCursorOn(position_);
    }
    KeyEvent key = TakeOneKey();
    next = Feed(key, console_.keys.ShiftState());
  }
  Finish();
}

// Shows the cursor in the shape of the mode, waits for a key and takes it;
// the cursor is hidden again once the key is in.
KeyEvent FieldEditor::TakeOneKey() {
  console_.screen.SetCursorShape(insert_ ? field_.insertCursor : field_.overtypeCursor);
  console_.keys.WaitForKey();
  if (untouched_ && field_.onFirstKey) field_.onFirstKey();
  KeyEvent key = Normalise(console_.keys.TakeKey());
  console_.screen.SetCursorShape(kHiddenCursorShape);
  return key;
}

FieldEditor::Next FieldEditor::Feed(KeyEvent key, std::uint8_t state) {
  exitKey_ = key;
  const bool first = std::exchange(untouched_, false);
  if (first && field_.replaceUntouched != 0 && key.ch >= 32 && (state & kModCtrl) == 0) ReplaceText();
  bool ctrl = (state & kModCtrl) != 0;
  if (ctrl && field_.controlKeysExit != 0) {
    exitShift_ = ShiftSummary(state, false);
    return Next::kEnd;
  }
  exitShift_ = ShiftSummary(state, true);
  if (ctrl && (key.scan == scan::kC || key.scan == 0)) {
    console_.keys.EditorBeep();
    return Next::kSameCell;
  }
  return key.ch != 0 ? OnCharacter(key.ch) : OnExtended(key.scan);
}

FieldEditor::Next FieldEditor::OnCharacter(std::uint8_t ch) {
  if (ch == kBackspaceChar) {
    Backspace();
  } else if (ch == kEnterChar || ch == kEscChar) {
    return Next::kEnd;
  } else if (ch >= 32 || field_.acceptControlChars != 0) {
    Type(ch);
  }
  // Other control characters (Tab among them) are ignored.
  return Next::kNextPass;
}

FieldEditor::Next FieldEditor::OnExtended(std::uint8_t scanCode) {
  if (scanCode == scan::kIns) {
    insert_ = !insert_;  // the cursor takes the new shape on the next pass
  } else if (scanCode == scan::kDel) {
    Delete();
  } else if (field_.extendedKeysExit != 0) {
    return Next::kEnd;
  } else if (scanCode == scan::kHome) {
    position_ = 1;
  } else if (scanCode == scan::kLeft) {
    if (position_ > 1) --position_;
  } else if (scanCode == scan::kRight) {
    MoveRight();
  } else if (scanCode == scan::kEnd) {
    MoveToEnd();
  } else if (scanCode == scan::kCtrlLeft) {
    if (position_ > 1) MoveByWord(-1);
  } else if (scanCode == scan::kCtrlRight) {
    MoveByWord(+1);
  } else if (scanCode == scan::kCtrlEnd) {
    ClearToEnd();
  } else {
    return Next::kEnd;  // function keys, Up, Down, PgUp, PgDn, Shift+Tab, Alt keys
  }
  return Next::kNextPass;
}

// The field goes back with a NUL after its last non-blank character, so the
// caller can cut the trailing blanks off.
void FieldEditor::Finish() {
  buffer_[LastNonBlank() + 1] = 0;
  field_.cursorPosition = static_cast<std::int16_t>(status_);
  for (int p = 1; p <= width_; ++p) field_.resultText[p - 1] = static_cast<char>(buffer_[p]);
  field_.exitShiftState = exitShift_;
  field_.exitScanCode = exitKey_.scan;
  field_.exitChar = exitKey_.ch;
}

void FieldEditor::Type(std::uint8_t ch) {
  if (position_ == width_ + 1) {
    console_.keys.EditorBeep();
    return;
  }
  if (insert_) {
    for (int p = width_; p > position_; --p) buffer_[p] = buffer_[p - 1];
  }
  buffer_[position_++] = ch;
  Redraw();
}

void FieldEditor::Delete() {
  if (position_ == width_ + 1) {
    console_.keys.EditorBeep();
    return;
  }
  for (int p = position_; p < width_; ++p) buffer_[p] = buffer_[p + 1];
  buffer_[width_] = field_.fillChar;
  Redraw();
}

void FieldEditor::Backspace() {
  if (position_ == 1) return;
  --position_;
  Delete();
}

// Right never passes the last position: a beep there, two beeps past it.
void FieldEditor::MoveRight() {
  if (position_ < width_) {
    if (buffer_[position_ + 1] == field_.fillChar) {
      buffer_[position_ + 1] = ' ';
      Redraw();
    }
    ++position_;
  } else {
    console_.keys.EditorBeep();
    if (position_ == width_ + 1) console_.keys.EditorBeep();
  }
}

// Just after the last non-blank character, which may be the spare cell.
void FieldEditor::MoveToEnd() {
  int last = LastNonBlank();
  if (last == 0) return;
  buffer_[last + 1] = ' ';
  Redraw();
  position_ = last + 1;
}

// Moves to the next gap between words in the direction of `step`, stopping
// at the field's first and last positions.
void FieldEditor::MoveByWord(int step) {
  if (step > 0 && buffer_[position_] == field_.fillChar) return;
  for (int i = position_ + step;; i += step) {
    if (i == 1) {
      position_ = 1;
      return;
    }
    if (i >= width_) {
      position_ = width_;
      return;
    }
    std::uint8_t ch = buffer_[i];
    if (ch == ' ') {
      position_ = std::clamp(i + step, 1, width_);
      return;
    }
    if (ch != field_.fillChar) continue;
    std::uint8_t before = buffer_[i - 1];
    if (before == ' ' || before != field_.fillChar) {
      position_ = i;
    } else {
      buffer_[i] = ' ';
      Redraw();
      position_ = i + 1;
    }
    return;
  }
}

// The typed character takes the place of the whole text, from the first cell.
void FieldEditor::ReplaceText() {
  position_ = 1;
  ClearToEnd();
}

void FieldEditor::ClearToEnd() {
  for (int p = position_; p <= width_; ++p) buffer_[p] = field_.fillChar;
  Redraw();
}

bool FieldEditor::IsBlank(int position) const {
  std::uint8_t ch = buffer_[position];
  return ch == 0 || ch == ' ' || ch == field_.fillChar;
}

// 0 when the whole field is blank.
int FieldEditor::LastNonBlank() const {
  int last = width_;
  while (last > 0 && IsBlank(last)) --last;
  return last;
}

// The whole field, up to a NUL should one be in it.
void FieldEditor::Redraw() {
  std::string text;
  for (int p = 1; p <= width_ && buffer_[p] != 0; ++p) text += static_cast<char>(buffer_[p]);
  console_.screen.PutCells(text, field_.page, field_.row, field_.column, field_.fieldAttribute);
}

// The field's cells follow one another in reading order, past column 80 on
// the next row.
void FieldEditor::PlaceCursorOn(int position) {
  int cell = (field_.row - 1) * kScreenColumns + (field_.column - 1) + (position - 1);
  console_.screen.PlaceCursor(cell / kScreenColumns + 1, cell % kScreenColumns + 1, field_.page);
}

}  // namespace

void EditField(Console& console, EditFieldParameters& field) {
  bool insertMode = (console.keys.ShiftState() & kInsertLock) != 0;
  if (int error = CheckParameters(field)) {
    field.cursorPosition = static_cast<std::int16_t>(kErrorBase + error);
    return;
  }
  FieldEditor editor(console, field, insertMode);
  editor.Run();
}

void GETIN2(Console& console, const std::string& text, std::string& result, int row, int column,
            std::int16_t& exitKey, std::int16_t colorFlag, bool replaceUntouched,
            std::function<void()> onFirstKey) {
  bool color = colorFlag != 0;
  EditFieldParameters field;
  field.initialText = text;
  field.fieldAttribute = color ? kColorFieldAttribute : kMonoFieldAttribute;
  field.overtypeCursor = color ? kColorOvertypeCursor : kMonoOvertypeCursor;
  field.insertCursor = color ? kColorInsertCursor : kMonoInsertCursor;
  field.fillChar = ' ';
  field.row = static_cast<std::int16_t>(row);
  field.column = static_cast<std::int16_t>(column);
  field.page = 0;
  field.extendedKeysExit = 0;
  field.controlKeysExit = 1;
  field.acceptControlChars = 0;
  field.replaceUntouched = replaceUntouched ? 1 : 0;
  field.onFirstKey = std::move(onFirstKey);
  // The text is drawn once here; the editor redraws only what it changes.
  console.screen.PutCells(text, 0, row, column, field.fieldAttribute);
  field.resultText.assign(text.size(), ' ');
  field.cursorPosition = 0;
  EditField(console, field);
  result = field.resultText.substr(0, field.resultText.find('\0'));
  exitKey = field.exitScanCode;
}

}  // namespace tolv
