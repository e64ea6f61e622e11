// The field editor on the scripted terminal: key scripts with the text, exit
// key, cursor, field cells and beeps they must leave; the colours and cursor
// shapes; the error returns; the insert lock across calls; and, through
// EditField, the word moves, Ctrl+End and the options the title field leaves off.
#include "screenlib/GETIN2.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/sound/tones.hpp"
#include "support/console_fixture.hpp"
#include "support/recording_speaker.hpp"

namespace tolv::testing {
namespace {

// Every field test puts its field on row 6 at column 26. MarkRows fills row 6 with 'F', which
// ExpectFieldRow checks on both sides of the field.
constexpr int kRow = 6;
constexpr int kColumn = 26;
// The colour arguments: the look cases show the field in 0x1E with -1 and in 0x70 with 0.
constexpr std::int16_t kColor = -1;
constexpr std::int16_t kMono = 0;

std::string Padded(const std::string& text, std::size_t width, char fill = ' ') {
  // width must be at least text.size(), since the subtraction is unsigned.
  return text + std::string(width - text.size(), fill);
}

// The title of the sample session in its 45-character field.
constexpr std::string_view kTitle = "Sample Session                               ";
// The 14 letters of "Sample Session" and 31 blanks.
static_assert(kTitle.size() == 45);

constexpr KeyEvent Key(std::uint8_t scan, std::uint8_t ch, std::uint8_t modifiers = 0) {
  // Builds the key from scan code, character and modifier bits, for keys the script notation has
  // no name for.
  return KeyEvent{scan, ch, modifiers};
}

class FieldEditorTest : public ConsoleTest {
 protected:
  // The bell counts are the editor's refusals: keys come one at a time, so
  // none is owed to keys typed ahead.
  FieldEditorTest() { terminal.TypeOneAtATime(); }
  // Keys typed ahead, sounds to `speaker`.
  explicit FieldEditorTest(Speaker& speaker) : ConsoleTest(speaker) {}

  struct Outcome {
    // Values GETIN2 never returns, so a call that leaves an output unwritten fails the
    // comparisons.
    std::string result = "unset";
    std::int16_t exitKey = 99;
  };

  Outcome Getin2(const std::string& text, std::int16_t color = kColor, int row = kRow, int column = kColumn) {
    Outcome out;
    GETIN2(console, text, out.result, row, column, out.exitKey, color);
    return out;
  }

  // The screen the terminal was shown while the editor waited for a key the
  // script no longer had.
  ScreenImage ScreenWhileWaiting(const std::string& text, std::int16_t color = kColor, int row = kRow,
                                 int column = kColumn) {
    // GETIN2 throws ScriptExhausted when it waits past the script. The last presented image is the
    // screen shown at that wait.
    EXPECT_THROW(Getin2(text, color, row, column), ScriptExhausted);
    return terminal.LastPresented();
  }

  // An EditField call on the title's row and column, options off, drawn first
  // as a caller would draw it.
  EditFieldParameters Field(const std::string& initial, std::size_t width, char fill) {
    EditFieldParameters field;
    // The attribute and the cursor shapes match GETIN2 in colour (0x1E, overtype 0x0106, insert
    // 0x0507). resultText gets width cells because EditField writes that many back. The field is
    // drawn padded with its fill before the call.
    field.initialText = initial;
    field.resultText.assign(width, ' ');
    field.fillChar = static_cast<std::uint8_t>(fill);
    field.fieldAttribute = 0x1E;
    field.overtypeCursor = 0x0106;
    field.insertCursor = 0x0507;
    field.row = kRow;
    field.column = kColumn;
    console.screen.PutCells(Padded(initial, width, fill), 0, kRow, kColumn, field.fieldAttribute);
    return field;
  }

  // The row of the field: marker cells to both sides untouched, the field's
  // cells showing `shown` in `attribute`.
  void ExpectFieldRow(const std::string& shown, std::uint8_t attribute = 0x1E) {
    // A shown text of n cells covers columns 26 to 25 + n. The marks and 0x07 just outside must be
    // untouched.
    const int last = kColumn + static_cast<int>(shown.size()) - 1;
    EXPECT_EQ(Row(kRow, kColumn, last), shown);
    EXPECT_EQ(Row(kRow, 1, kColumn - 1), std::string(kColumn - 1, 'F'));
    EXPECT_EQ(Row(kRow, last + 1), std::string(kScreenColumns - last, 'F'));
    for (int column = kColumn; column <= last; ++column)
      EXPECT_EQ(AttributeAt(Screen(), kRow, column), attribute) << "column " << column;
    EXPECT_EQ(AttributeAt(Screen(), kRow, kColumn - 1), 0x07);
    EXPECT_EQ(AttributeAt(Screen(), kRow, last + 1), 0x07);
  }

  // The cursor hidden on field position `position`.
  void ExpectCursorLeftOn(int position) {
    EXPECT_EQ(Screen().cursorRow, kRow);
    // Field position p is column 26 + p - 1; position 15 is column 40.
    EXPECT_EQ(Screen().cursorColumn, kColumn + position - 1);
    EXPECT_EQ(Screen().cursorShape, kHiddenCursorShape);
  }
};

// ---- GETIN2: key scripts --------------------------------------------------

struct Expected {
  std::string_view result;
  int exitKey;
  // Past the last character the position is one more than the field width.
  int position;            // field position the cursor is left on
  std::string_view shown;  // the field's cells afterwards, trailing blanks left off
  int bells;
};

struct ScriptCase {
  const char* name;
  std::string_view text;  // its length is the field width
  const char* keys;
  Expected want;
};

// Each parameterized suite reruns the same body for every row of its table, with a fresh fixture
// per row.
class Getin2ScriptTest : public FieldEditorTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Getin2ScriptTest, LeavesTextExitKeyCursorFieldAndBeeps) {
  const ScriptCase& c = GetParam();
  MarkRows(kRow, kRow);
  terminal.Type(c.keys);
  Outcome out = Getin2(std::string(c.text));
  // ScriptDone makes each case use up exactly its keys, with no key left over and no further wait.
  EXPECT_EQ(out.result, c.want.result);
  EXPECT_EQ(out.exitKey, c.want.exitKey);
  ExpectCursorLeftOn(c.want.position);
  ExpectFieldRow(Padded(std::string(c.want.shown), c.text.size()));
  EXPECT_EQ(terminal.Bells(), c.want.bells);
  EXPECT_TRUE(terminal.ScriptDone());
}

// Exit keys are scan codes: 0x1C Enter, 0x01 Esc, 0x44 F10. End on kTitle goes to 15, just past
// its 14 letters. In a full 10-character field End goes to 11; the three keys after it earn four
// bells between them, and Bs there blanks position 10. Insert on "abcdefghij" gives "Xabcdefghi",
// dropping the j. In "abc", x fills position 3 and moves past it; y is refused with one bell.
const ScriptCase kGetin2ScriptCases[] = {
    ScriptCase{"enter_cuts_trailing_blanks", kTitle, "<Enter>", {"Sample Session", 0x1C, 1, kTitle, 0}},
    ScriptCase{"leading_blanks_stay_and_cursor_starts_on_text",
               "  abc     ",
               "<Enter>",
               {"  abc", 0x1C, 3, "  abc     ", 0}},
    ScriptCase{"blank_field_gives_empty_text", "          ", "<Enter>", {"", 0x1C, 1, "          ", 0}},
    ScriptCase{"blanks_inside_stay", "ab  cd    ", "<Enter>", {"ab  cd", 0x1C, 1, "ab  cd    ", 0}},
    ScriptCase{"end_stops_just_after_the_last_letter",
               kTitle,
               "<End><Esc>",
               {"Sample Session", 0x01, 15, kTitle, 0}},
    ScriptCase{"typing_after_end_appends",
               kTitle,
               "<End>!<Enter>",
               {"Sample Session!", 0x1C, 16, "Sample Session!", 0}},
    ScriptCase{
        "esc_returns_the_edited_text", kTitle, "X<Esc>", {"Xample Session", 0x01, 2, "Xample Session", 0}},
    ScriptCase{"overtype_replaces", "abcdef", "XY<Enter>", {"XYcdef", 0x1C, 3, "XYcdef", 0}},
    ScriptCase{"insert_pushes_the_rest_right",
               kTitle,
               "<Ins>My <Enter>",
               {"My Sample Session", 0x1C, 4, "My Sample Session", 0}},
    ScriptCase{"insert_on_a_full_field_drops_its_last_character",
               "abcdefghij",
               "<Ins>X<Enter>",
               {"Xabcdefghi", 0x1C, 2, "Xabcdefghi", 0}},
    ScriptCase{
        "ins_twice_is_overtype_again", "abcdef", "<Ins><Ins>X<Enter>", {"Xbcdef", 0x1C, 2, "Xbcdef", 0}},
    ScriptCase{"past_the_end_typing_and_del_beep_once_right_twice",
               "abcdefghij",
               "<End>x<Del><Right><Enter>",
               {"abcdefghij", 0x1C, 11, "abcdefghij", 4}},
    ScriptCase{"backspace_past_the_end_blanks_the_last_character",
               "abcdefghij",
               "<End><Bs><Enter>",
               {"abcdefghi", 0x1C, 10, "abcdefghi ", 0}},
    ScriptCase{"typing_into_the_last_position_goes_past_it",
               "abc",
               "<Right><Right>xy<Enter>",
               {"abx", 0x1C, 4, "abx", 1}},
    ScriptCase{"right_at_the_last_position_beeps_once",
               "abc",
               "<Right><Right><Right><Enter>",
               {"abc", 0x1C, 3, "abc", 1}},
    ScriptCase{"backspace_and_left_at_the_first_position_do_nothing",
               "abc",
               "<Bs><Left><Enter>",
               {"abc", 0x1C, 1, "abc", 0}},
    ScriptCase{"backspace_removes_the_character_before",
               "abcdef",
               "<Right><Right><Bs><Enter>",
               {"acdef", 0x1C, 2, "acdef ", 0}},
    ScriptCase{
        "del_pulls_the_rest_left", kTitle, "<Del><Enter>", {"ample Session", 0x1C, 1, "ample Session", 0}},
    ScriptCase{"home_left_right",
               kTitle,
               "<End><Home><Right>X<Left><Left>Y<Enter>",
               {"YXmple Session", 0x1C, 2, "YXmple Session", 0}},
    ScriptCase{"end_on_a_blank_field_does_nothing",
               "          ",
               "<Right><End>x<Enter>",
               {" x", 0x1C, 3, " x        ", 0}},
    ScriptCase{"tab_is_ignored", "abc", "<Tab>X<Enter>", {"Xbc", 0x1C, 2, "Xbc", 0}},
    ScriptCase{"ctrl_c_ends_with_the_c_key", kTitle, "<Ctrl+C>", {"Sample Session", 0x2E, 1, kTitle, 0}},
    ScriptCase{"any_ctrl_key_ends", "abc", "x<Ctrl+A>", {"xbc", 0x1E, 2, "xbc", 0}},
    ScriptCase{"f10_ends", kTitle, "<F10>", {"Sample Session", 0x44, 1, kTitle, 0}},
    ScriptCase{"up_ends", "abc", "z<Up>", {"zbc", 0x48, 2, "zbc", 0}},
    ScriptCase{"down_ends", "abc", "z<Down>", {"zbc", 0x50, 2, "zbc", 0}},
    ScriptCase{"pgup_ends", "abc", "<PgUp>", {"abc", 0x49, 1, "abc", 0}},
    ScriptCase{"pgdn_ends", "abc", "<PgDn>", {"abc", 0x51, 1, "abc", 0}},
    ScriptCase{"f1_ends", "abc", "<F1>", {"abc", 0x3B, 1, "abc", 0}},
    ScriptCase{"f12_ends", "abc", "<F12>", {"abc", 0x86, 1, "abc", 0}},
    ScriptCase{"shift_f10_ends", "abc", "<S-F10>", {"abc", 0x5D, 1, "abc", 0}},
    ScriptCase{"shift_tab_ends", "abc", "<S-Tab>", {"abc", 0x0F, 1, "abc", 0}},
    ScriptCase{"alt_key_ends", "abc", "<Alt+X>", {"abc", 0x2D, 1, "abc", 0}}};

INSTANTIATE_TEST_SUITE_P(Keys, Getin2ScriptTest, ::testing::ValuesIn(kGetin2ScriptCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- GETIN2: key events the script notation does not name -----------------

struct EventCase {
  const char* name;
  std::string_view text;
  std::vector<KeyEvent> keys;
  Expected want;
};

class Getin2EventTest : public FieldEditorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(Getin2EventTest, LeavesTextExitKeyCursorFieldAndBeeps) {
  const EventCase& c = GetParam();
  MarkRows(kRow, kRow);
  for (KeyEvent key : c.keys) terminal.Queue(key);
  Outcome out = Getin2(std::string(c.text));
  EXPECT_EQ(out.result, c.want.result);
  EXPECT_EQ(out.exitKey, c.want.exitKey);
  ExpectCursorLeftOn(c.want.position);
  ExpectFieldRow(Padded(std::string(c.want.shown), c.text.size()));
  EXPECT_EQ(terminal.Bells(), c.want.bells);
  EXPECT_TRUE(terminal.ScriptDone());
}

// Enter: scan code 0x1C with character 13.
const KeyEvent kEnter = Key(0x1C, 13);

// A keypad key with its character types it; with character 0 or 0xE0 it edits. Trace of
// numlock_off: End to 7, Home to 1, Right to 2, Del removes b, Ins turns insert on, X goes in at 2
// ("aXcdef"), Left returns to 2. Keypad Enter ends with its own 0xE0. Scan 0 with character 0 ends
// with 0 whether or not Ctrl is held. Ctrl+Left ends the call before any word move.
const EventCase kGetin2EventCases[] = {
    EventCase{"numlock_on_keypad_types_its_legends",
              "             ",
              {Key(0x47, '7'), Key(0x48, '8'), Key(0x49, '9'), Key(0x4A, '-'), Key(0x4B, '4'), Key(0x4C, '5'),
               Key(0x4D, '6'), Key(0x4E, '+'), Key(0x4F, '1'), Key(0x50, '2'), Key(0x51, '3'), Key(0x52, '0'),
               Key(0x53, '.'), kEnter},
              {"789-456+1230.", 0x1C, 14, "789-456+1230.", 0}},
    EventCase{"numlock_off_keypad_edits",
              "abcdef",
              {Key(0x4F, 0), Key(0x47, 0), Key(0x4D, 0), Key(0x53, 0), Key(0x52, 0), Key(0x2D, 'X'),
               Key(0x4B, 0), kEnter},
              {"aXcdef", 0x1C, 2, "aXcdef", 0}},
    EventCase{"cursor_block_of_an_enhanced_keyboard_edits",
              "abcdef",
              {Key(0x4F, 0xE0), Key(0x4B, 0xE0), Key(0x53, 0xE0), Key(0x47, 0xE0), Key(0x4D, 0xE0), kEnter},
              {"abcde", 0x1C, 2, "abcde ", 0}},
    EventCase{"keypad_zero_types_and_leaves_overtype",
              "abc",
              {Key(0x52, '0'), Key(0x2D, 'x'), kEnter},
              {"0xc", 0x1C, 3, "0xc", 0}},
    EventCase{"numlock_off_keypad_up_ends", "abc", {Key(0x48, 0)}, {"abc", 0x48, 1, "abc", 0}},
    EventCase{"cursor_block_down_ends", "abc", {Key(0x50, 0xE0)}, {"abc", 0x50, 1, "abc", 0}},
    EventCase{"numlock_off_keypad_pgup_ends", "abc", {Key(0x49, 0)}, {"abc", 0x49, 1, "abc", 0}},
    EventCase{"numlock_off_keypad_pgdn_ends", "abc", {Key(0x51, 0)}, {"abc", 0x51, 1, "abc", 0}},
    EventCase{"keypad_enter_ends_with_its_own_scan_code", "abc", {Key(0xE0, 13)}, {"abc", 0xE0, 1, "abc", 0}},
    EventCase{"ctrl_break_ends_with_zero", "abc", {Key(0, 0, kModCtrl)}, {"abc", 0, 1, "abc", 0}},
    EventCase{
        "ctrl_break_after_ctrl_is_released_ends_with_zero", "abc", {Key(0, 0)}, {"abc", 0, 1, "abc", 0}},
    EventCase{"ctrl_left_ends_before_any_word_move",
              "ab cd",
              {Key(0x73, 0, kModCtrl)},
              {"ab cd", 0x73, 1, "ab cd", 0}},
    EventCase{"character_above_127_is_typed",
              "abc",
              {Key(0, 0x82), kEnter},
              {"\x82"
               "bc",
               0x1C, 2,
               "\x82"
               "bc",
               0}}};

INSTANTIATE_TEST_SUITE_P(Keys, Getin2EventTest, ::testing::ValuesIn(kGetin2EventCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- GETIN2: colours, cursor shapes, cursor and drawing --------------------

struct LookCase {
  const char* name;
  std::int16_t color;
  const char* keys;  // typed before the editor waits
  std::uint8_t attribute;
  std::uint16_t shape;
  CursorLook look;
};

class Getin2LookTest : public FieldEditorTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(Getin2LookTest, ShowsTheFieldColoursAndTheCursorOfTheMode) {
  const LookCase& c = GetParam();
  MarkRows(kRow, kRow);
  terminal.Type(c.keys);
  // The keys are typed first; the image is taken at the following wait, with the cursor back on
  // column 26.
  ScreenImage shown = ScreenWhileWaiting("abc   ", c.color);
  EXPECT_EQ(shown.cursorShape, c.shape);
  EXPECT_EQ(LookOfCursorShape(shown.cursorShape), c.look);
  EXPECT_EQ(shown.cursorRow, kRow);
  EXPECT_EQ(shown.cursorColumn, kColumn);
  EXPECT_EQ(RowText(shown, kRow, kColumn, kColumn + 5), "abc   ");
  for (int column = kColumn; column < kColumn + 6; ++column)
    EXPECT_EQ(AttributeAt(shown, kRow, column), c.attribute);
  // The cell just past the six-cell field keeps 0x07.
  EXPECT_EQ(AttributeAt(shown, kRow, kColumn + 6), 0x07);
}

// Colour uses 0x0106 for overtype and 0x0507 for insert; mono uses 0x0107 and 0x0607. Ins twice is
// overtype again.
const LookCase kGetin2LookCases[] = {
    LookCase{"colour_overtype", kColor, "", 0x1E, 0x0106, CursorLook::kBlock},
    LookCase{"colour_insert", kColor, "<Ins>", 0x1E, 0x0507, CursorLook::kUnderline},
    LookCase{"colour_insert_and_back", kColor, "<Ins><Ins>", 0x1E, 0x0106, CursorLook::kBlock},
    LookCase{"mono_overtype", kMono, "", 0x70, 0x0107, CursorLook::kBlock},
    LookCase{"mono_insert", kMono, "<Ins>", 0x70, 0x0607, CursorLook::kUnderline}};

INSTANTIATE_TEST_SUITE_P(Modes, Getin2LookTest, ::testing::ValuesIn(kGetin2LookCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FieldEditorTest, MonochromeEditsInBlackOnWhite) {
  MarkRows(kRow, kRow);
  terminal.Type("<Del>x<Enter>");
  // Del takes the a and x overtypes the b, giving "xcdef " in 0x70.
  Outcome out = Getin2("abcdef", kMono);
  EXPECT_EQ(out.result, "xcdef");
  ExpectFieldRow("xcdef ", 0x70);
}

TEST_F(FieldEditorTest, InsertModeSurvivesIntoTheNextCall) {
  terminal.Type("<Ins>x<Enter>");
  // Insert mode lives in the keyboard's insert-lock shift bit, so it outlasts the call. The second
  // call inserts y before "abc", and the third call's Ins clears the bit, so z overtypes.
  EXPECT_EQ(Getin2("abc").result, "xab");
  EXPECT_NE(console.keys.ShiftState() & kInsertLock, 0);

  terminal.Type("y<Enter>");
  EXPECT_EQ(Getin2("abc").result, "yab");

  terminal.Type("<Ins>z<Enter>");
  EXPECT_EQ(Getin2("abc").result, "zbc");
  EXPECT_EQ(console.keys.ShiftState() & kInsertLock, 0);
}

TEST_F(FieldEditorTest, LeavesTheConsoleOutputPositionAlone) {
  console.screen.MoveCursor(3, 5);
  terminal.Type("ab<End><Enter>");
  Getin2(std::string(kTitle));
  // The editor leaves the console's own output position where it was, so the next WriteText lands
  // at row 3, column 5.
  EXPECT_EQ(console.screen.CursorRow(), 3);
  EXPECT_EQ(console.screen.CursorColumn(), 5);
  console.screen.WriteText("!");
  EXPECT_EQ(Row(3, 5, 5), "!");
}

TEST_F(FieldEditorTest, AFieldPastColumn80ContinuesOnTheNextRow) {
  MarkRows(kRow, kRow + 1);
  terminal.Type("<End>");
  // From column 70, positions 1-11 use columns 70-80 and positions 12-15 use columns 1-4 of the
  // next row. End goes to 16, which is column 5 there.
  ScreenImage waiting = ScreenWhileWaiting("0123456789ABCDE", kColor, kRow, 70);
  // Just past the last character: the fifth cell of the next row.
  EXPECT_EQ(waiting.cursorRow, kRow + 1);
  EXPECT_EQ(waiting.cursorColumn, 5);

  // End goes to 16; Bs blanks E at 15; Bs at 15 removes D and pulls the rest left to 14; x fills
  // 14 and moves to 15, which is column 4 of the next row.
  terminal.Type("<End><Bs><Bs>x<Enter>");
  Outcome out = Getin2("0123456789ABCDE", kColor, kRow, 70);
  EXPECT_EQ(out.result, "0123456789ABCx");
  EXPECT_EQ(Row(kRow, 70), "0123456789A");
  EXPECT_EQ(Row(kRow + 1, 1, 5), "BCx G");
  for (int column = 1; column <= 4; ++column) EXPECT_EQ(AttributeAt(Screen(), kRow + 1, column), 0x1E);
  // Column 5 of the next row is outside the field and keeps 0x07.
  EXPECT_EQ(AttributeAt(Screen(), kRow + 1, 5), 0x07);
  EXPECT_EQ(Screen().cursorRow, kRow + 1);
  EXPECT_EQ(Screen().cursorColumn, 4);
  EXPECT_EQ(Screen().cursorShape, kHiddenCursorShape);
}

TEST_F(FieldEditorTest, EmptyOrOverlongTextsReturnBlanksAndExitKeyZero) {
  terminal.Type("x<Enter>");
  // An empty text and a 256-character text both return before any key wait: exit key 0, and a
  // result of blanks as long as the text.
  Outcome empty = Getin2("");
  EXPECT_EQ(empty.result, "");
  EXPECT_EQ(empty.exitKey, 0);

  Outcome overlong = Getin2(std::string(256, 'a'));
  EXPECT_EQ(overlong.result, std::string(256, ' '));
  EXPECT_EQ(overlong.exitKey, 0);
  EXPECT_FALSE(terminal.ScriptDone());  // no key was taken
  EXPECT_EQ(terminal.Bells(), 0);
}

// ---- EditField: errors ------------------------------------------------------

struct ErrorCase {
  const char* name;
  std::string_view initial;
  std::size_t width;
  std::int16_t page;
  int position;
};

class EditFieldErrorTest : public FieldEditorTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(EditFieldErrorTest, ReturnsTheCodeAndTouchesNothingElse) {
  const ErrorCase& c = GetParam();
  MarkRows(1, kScreenRows);
  // A full set of marks, a cursor and a cursor shape let the checks show that an error changes no
  // cell, attribute, cursor or output field. The error code comes back in cursorPosition.
  console.screen.PlaceCursor(2, 3, 0);
  console.screen.SetCursorShape(0x0607);
  const ScreenImage before = Screen();
  terminal.Type("x<Enter>");

  EditFieldParameters field;
  field.initialText = c.initial;
  field.resultText.assign(c.width, 'r');
  field.page = c.page;
  field.exitShiftState = 77;
  field.exitScanCode = 78;
  field.exitChar = 79;
  EditField(console, field);

  EXPECT_EQ(field.cursorPosition, c.position);
  EXPECT_EQ(field.resultText, std::string(c.width, 'r'));
  EXPECT_EQ(field.exitShiftState, 77);
  EXPECT_EQ(field.exitScanCode, 78);
  EXPECT_EQ(field.exitChar, 79);
  EXPECT_EQ(ScreenDump(Screen()), ScreenDump(before));
  EXPECT_EQ(AttributeDump(Screen()), AttributeDump(before));
  EXPECT_EQ(Screen().cursorRow, 2);
  EXPECT_EQ(Screen().cursorColumn, 3);
  EXPECT_EQ(Screen().cursorShape, 0x0607);
  EXPECT_FALSE(terminal.ScriptDone());
  EXPECT_EQ(terminal.Bells(), 0);
}

// 256+1 is for the width (0 or 256), 256+3 for the page (outside 0-3) and 256+2 for initial text
// longer than the width. When two are wrong, the width is checked before the page and the page
// before the length.
const ErrorCase kEditFieldErrorCases[] = {ErrorCase{"width_0", "", 0, 0, 256 + 1},
                                          ErrorCase{"width_256", "ab", 256, 0, 256 + 1},
                                          ErrorCase{"page_4", "ab", 5, 4, 256 + 3},
                                          ErrorCase{"negative_page", "ab", 5, -1, 256 + 3},
                                          ErrorCase{"text_longer_than_field", "abcdef", 5, 0, 256 + 2},
                                          ErrorCase{"width_checked_before_page", "", 0, 9, 256 + 1},
                                          ErrorCase{"page_checked_before_length", "abcdef", 5, 4, 256 + 3}};

INSTANTIATE_TEST_SUITE_P(Checks, EditFieldErrorTest, ::testing::ValuesIn(kEditFieldErrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FieldEditorTest, TheWidestFieldAndTheLastPageAreAccepted) {
  // 255 is the widest width accepted and 3 the last page.
  EditFieldParameters wide = Field(std::string(255, 'w'), 255, ' ');
  terminal.Type("<Enter>");
  EditField(console, wide);
  EXPECT_EQ(wide.cursorPosition, 1);
  EXPECT_EQ(wide.resultText, std::string(255, 'w'));
  EXPECT_EQ(wide.exitScanCode, 0x1C);

  EditFieldParameters hidden = Field("abc", 5, ' ');
  const std::string screenBefore = ScreenDump(Screen());
  hidden.page = 3;
  terminal.Type("x<Enter>");
  EditField(console, hidden);
  EXPECT_EQ(hidden.cursorPosition, 2);
  // The NUL goes in the position just after the last character, and the remaining cell keeps its
  // blank. Page 3 is not the page on screen, so the screen is unchanged.
  EXPECT_EQ(hidden.resultText, std::string("xbc\0 ", 5));
  // Page 3 is not the page on the screen.
  EXPECT_EQ(ScreenDump(Screen()), screenBefore);
}

// ---- EditField: exit key, exit character and shift summary -----------------

struct ExitCase {
  const char* name;
  std::int16_t controlKeysExit;
  std::int16_t extendedKeysExit;
  KeyEvent key;
  int shiftSummary;
  int scanCode;
  int ch;
};

class EditFieldExitTest : public FieldEditorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(EditFieldExitTest, ReportsTheEndingKey) {
  const ExitCase& c = GetParam();
  EditFieldParameters field = Field("abc", 5, ' ');
  field.controlKeysExit = c.controlKeysExit;
  field.extendedKeysExit = c.extendedKeysExit;
  terminal.Queue(c.key);
  EditField(console, field);
  EXPECT_EQ(field.exitShiftState, c.shiftSummary);
  EXPECT_EQ(field.exitScanCode, c.scanCode);
  EXPECT_EQ(field.exitChar, c.ch);
  EXPECT_EQ(field.cursorPosition, 1);
  // No key edits, so the cursor stays on 1 and the result is "abc" ended by its NUL.
  EXPECT_EQ(field.resultText, std::string("abc\0 ", 5));
}

// Shift summary: one shift counts 1; two shifts and Alt count 10, so Alt is 8; Ctrl counts 4, and
// Ctrl+Alt counts 12. With controlKeysExit 1, a Ctrl key counts Ctrl and shifts but not Alt
// (Ctrl+Alt gives 4). A cursor-block 0xE0 character is reported as 0.
const ExitCase kEditFieldExitCases[] = {
    ExitCase{"enter", 0, 0, Key(0x1C, 13), 0, 0x1C, 13},
    ExitCase{"esc", 0, 0, Key(0x01, 27), 0, 0x01, 27},
    ExitCase{"f10", 0, 0, Key(0x44, 0), 0, 0x44, 0},
    ExitCase{"cursor_block_up_loses_its_character", 0, 0, Key(0x48, 0xE0), 0, 0x48, 0},
    ExitCase{"keypad_enter", 0, 0, Key(0xE0, 13), 0, 0xE0, 13},
    ExitCase{"alt_counts_8", 0, 0, Key(0x2D, 0, kModAlt), 8, 0x2D, 0},
    ExitCase{"one_shift_counts_1", 0, 0, Key(0x0F, 0, kModLeftShift), 1, 0x0F, 0},
    ExitCase{"each_shift_counts", 0, 0, Key(0x3C, 0, kModLeftShift | kModRightShift | kModAlt), 10, 0x3C, 0},
    ExitCase{"ctrl_rule_counts_ctrl_and_shift", 1, 0, Key(0x2E, 3, kModCtrl | kModRightShift), 5, 0x2E, 3},
    ExitCase{"ctrl_rule_leaves_alt_out", 1, 0, Key(0x20, 0, kModCtrl | kModAlt), 4, 0x20, 0},
    ExitCase{"ctrl_alt_without_the_rule_counts_both", 0, 0, Key(0x3B, 0, kModCtrl | kModAlt), 12, 0x3B, 0},
    ExitCase{"enhanced_ctrl_end_loses_its_character", 0, 1, Key(0x75, 0xE0, kModCtrl), 4, 0x75, 0},
    ExitCase{"ctrl_break_released", 0, 0, Key(0, 0), 0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(Keys, EditFieldExitTest, ::testing::ValuesIn(kEditFieldExitCases),
                         [](const auto& test) { return std::string(test.param.name); });

// ---- EditField: word moves, Ctrl+End and the other options ------------------

struct DirectCase {
  const char* name;
  std::string_view initial;
  std::size_t width;
  char fill;
  // 0 starts on the first cell that is neither blank nor fill. A start past the width is taken as
  // just past the field, so 40 in a five-cell field is 6.
  std::int16_t start;
  std::int16_t acceptControlChars;
  std::int16_t extendedKeysExit;
  const char* keys;
  std::string_view resultText;  // the W characters written back, NUL included
  int position;                 // cursorPosition on return
  std::string_view shown;
  int exitScan;
  int bells;
};

class EditFieldDirectTest : public FieldEditorTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(EditFieldDirectTest, EditsAsTheKeysSay) {
  const DirectCase& c = GetParam();
  MarkRows(kRow, kRow);
  EditFieldParameters field = Field(std::string(c.initial), c.width, c.fill);
  field.cursorPosition = c.start;
  field.acceptControlChars = c.acceptControlChars;
  field.extendedKeysExit = c.extendedKeysExit;
  terminal.Type(c.keys);
  EditField(console, field);
  EXPECT_EQ(field.resultText, c.resultText);
  EXPECT_EQ(field.cursorPosition, c.position);
  EXPECT_EQ(field.exitScanCode, c.exitScan);
  ExpectCursorLeftOn(c.position);
  ExpectFieldRow(std::string(c.shown));
  EXPECT_EQ(terminal.Bells(), c.bells);
  EXPECT_TRUE(terminal.ScriptDone());
}

using namespace std::string_view_literals;

// "one two three" in a field of 20 filled with '_': words at 1, 5 and 9,
// the fill from 14.
constexpr std::string_view kWords = "one two three";

// kWords: Ctrl+Right from 1 goes to 5, then 9, then 14 where the fill starts, and stays there.
// Ctrl+Left from 14 stops on 7, and three of them reach 1. Ctrl+End from 5 fills 5-20, and the NUL
// goes in position 4 where the blank was. With acceptControlChars 1, Ctrl+A and Tab are typed as
// 0x01 and 0x09. With extendedKeysExit 1, Home, Left and Ctrl+Right end the call, while Ins and
// Del still edit.
const DirectCase kEditFieldDirectCases[] = {
    DirectCase{"ctrl_right_goes_to_the_next_word", kWords, 20, '_', 1, 0, 0, "<C-Right><Enter>",
               "one two three\0______"sv, 5, "one two three_______", 0x1C, 0},
    DirectCase{"ctrl_right_stops_on_the_fill_after_the_text", kWords, 20, '_', 1, 0, 0,
               "<C-Right><C-Right><C-Right><Enter>", "one two three\0______"sv, 14, "one two three_______",
               0x1C, 0},
    DirectCase{"ctrl_right_on_the_fill_stays", kWords, 20, '_', 14, 0, 0, "<C-Right><Enter>",
               "one two three\0______"sv, 14, "one two three_______", 0x1C, 0},
    DirectCase{"ctrl_right_stops_at_the_last_position", "abcdefghij", 10, '_', 1, 0, 0, "<C-Right><Enter>",
               "abcdefghij", 10, "abcdefghij", 0x1C, 0},
    DirectCase{"ctrl_left_stops_before_the_gap", kWords, 20, '_', 14, 0, 0, "<C-Left><Enter>",
               "one two three\0______"sv, 7, "one two three_______", 0x1C, 0},
    DirectCase{"ctrl_left_runs_to_the_first_position", kWords, 20, '_', 14, 0, 0,
               "<C-Left><C-Left><C-Left><Enter>", "one two three\0______"sv, 1, "one two three_______", 0x1C,
               0},
    DirectCase{"ctrl_left_at_the_first_position_stays", kWords, 20, '_', 1, 0, 0, "<C-Left><Enter>",
               "one two three\0______"sv, 1, "one two three_______", 0x1C, 0},
    DirectCase{"ctrl_left_in_the_fill_opens_a_blank", kWords, 20, '_', 20, 0, 0, "<C-Left><Enter>",
               "one two three\0____ _"sv, 20, "one two three_____ _", 0x1C, 0},
    DirectCase{"ctrl_left_past_the_end_goes_to_the_last_position", "abcdefghij", 10, '_', 11, 0, 0,
               "<C-Left><Enter>", "abcdefghij", 10, "abcdefghij", 0x1C, 0},
    DirectCase{"ctrl_right_with_blank_fill", "one two", 10, ' ', 1, 0, 0,
               "<C-Right><C-Right><C-Right><Enter>", "one two\0  "sv, 9, "one two   ", 0x1C, 0},
    DirectCase{"ctrl_end_fills_from_the_cursor", kWords, 20, '_', 5, 0, 0, "<C-End><Enter>",
               "one\0________________"sv, 5, "one ________________", 0x1C, 0},
    DirectCase{"ctrl_end_clears_to_the_last_position", "abcdefghij", 10, '_', 4, 0, 0, "<C-End><Enter>",
               "abc\0______"sv, 4, "abc_______", 0x1C, 0},
    DirectCase{"ctrl_end_past_the_end_changes_nothing", "abcde", 5, '_', 6, 0, 0, "<C-End><Enter>", "abcde",
               6, "abcde", 0x1C, 0},
    DirectCase{"ctrl_c_beeps_and_editing_goes_on", "abc", 5, '_', 0, 0, 0, "<Ctrl+C>x<Enter>", "xbc\0_"sv, 2,
               "xbc__", 0x1C, 1},
    DirectCase{"ctrl_letters_are_ignored", "abc", 5, '_', 0, 0, 0, "<Ctrl+A>x<Enter>", "xbc\0_"sv, 2, "xbc__",
               0x1C, 0},
    DirectCase{"control_characters_typed_when_accepted", "abc", 5, '_', 0, 1, 0, "<Ctrl+A><Tab><Bs>x<Enter>",
               "\x01x\0__"sv, 3, "\x01x___", 0x1C, 0},
    DirectCase{"esc_still_ends_when_control_characters_are_accepted", "abc", 5, '_', 0, 1, 0, "<Tab><Esc>",
               "\x09"
               "bc\0_"sv,
               2,
               "\x09"
               "bc__",
               0x01, 0},
    DirectCase{"right_turns_the_fill_into_blanks", "ab", 5, '_', 0, 0, 0, "<Right><Right><Right><Enter>",
               "ab\0 _"sv, 4, "ab  _", 0x1C, 0},
    DirectCase{"backspace_leaves_the_fill_character", "abcde", 5, '_', 0, 0, 0, "<End><Bs><Enter>",
               "abcd\0"sv, 5, "abcd_", 0x1C, 0},
    DirectCase{"del_pulls_in_the_fill_character", "abcde", 5, '_', 2, 0, 0, "<Del><Enter>", "acde\0"sv, 2,
               "acde_", 0x1C, 0},
    DirectCase{"start_position_given", "abcdef", 6, '_', 4, 0, 0, "X<Enter>", "abcXef", 5, "abcXef", 0x1C, 0},
    DirectCase{"start_past_the_field_is_taken_as_just_past_it", "abcde", 5, '_', 40, 0, 0, "x<Bs><Enter>",
               "abcd\0"sv, 5, "abcd_", 0x1C, 1},
    DirectCase{"start_skips_blanks_and_fill", "_ _ab", 6, '_', 0, 0, 0, "X<Enter>", "_ _Xb\0"sv, 5, "_ _Xb_",
               0x1C, 0},
    DirectCase{"extended_keys_exit_home", "abc", 5, '_', 0, 0, 1, "x<Home>", "xbc\0_"sv, 2, "xbc__", 0x47, 0},
    DirectCase{"extended_keys_exit_keeps_ins_and_del", "abc", 5, '_', 0, 0, 1, "<Del><Ins>x<Left>",
               "xbc\0_"sv, 2, "xbc__", 0x4B, 0},
    DirectCase{"extended_keys_exit_ctrl_right", "abc", 5, '_', 0, 0, 1, "<C-Right>", "abc\0_"sv, 1, "abc__",
               0x74, 0}};

INSTANTIATE_TEST_SUITE_P(Keys, EditFieldDirectTest, ::testing::ValuesIn(kEditFieldDirectCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FieldEditorTest, CtrlBreakBeepsWhenCtrlKeysDoNotEnd) {
  // Ctrl+Break with Ctrl held, when control keys do not end the call, only beeps; x then edits and
  // Enter ends.
  EditFieldParameters field = Field("abc", 5, ' ');
  terminal.Queue(Key(0, 0, kModCtrl));
  terminal.Type("x<Enter>");
  EditField(console, field);
  EXPECT_EQ(terminal.Bells(), 1);
  EXPECT_EQ(field.exitScanCode, 0x1C);
  EXPECT_EQ(field.resultText, std::string("xbc\0 ", 5));
}

// The editor's beep through the tone service, on a sound clock the test reads:
// every pause the beeps make is time the program is held up.
class FieldEditorBeepTest : public FieldEditorTest {
 protected:
  // Passing the speaker skips the default constructor, so keys are typed ahead rather than one at
  // a time.
  FieldEditorBeepTest() : FieldEditorTest(speaker) {}

  // Beeps counts begin-sound commands, and Held adds up every pause on the sound clock.
  std::size_t Beeps() const { return speaker.Commands(SpeakerCommand::kBeginSound).size(); }
  SoundTime Held() const {
    SoundTime held{0};
    for (SoundTime pause : soundClock.pauses) held += pause;
    return held;
  }

  RecordingSpeaker speaker;
};

TEST_F(FieldEditorBeepTest, APasteFarPastTheFieldIsNotHeldUpAndBeepsOnceAfterwards) {
  // 1000 x keys into the 45-cell field: 45 are typed and 955 refused.
  terminal.Type(std::string(1000, 'x') + "<Enter>");
  const Outcome out = Getin2(std::string(kTitle));
  EXPECT_EQ(out.result, std::string(45, 'x'));
  EXPECT_EQ(out.exitKey, 0x1C);
  // 955 refusals, none of which kept the keys behind it waiting.
  EXPECT_EQ(Held(), SoundTime{0});
  EXPECT_EQ(Beeps(), 0u);
  // Once the typed keys are used up, the beep they earned sounds, once.
  terminal.TypeWhenWaiting("a");
  // The beep is owed until a key wait finds nothing queued. Then it sounds once, holding the
  // program up by at most 100 ms.
  EXPECT_EQ(console.keys.WaitForKey(), Key(0x1E, 'a'));
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_GT(Held(), SoundTime{0});
  EXPECT_LE(Held(), std::chrono::milliseconds(100));
}

TEST_F(FieldEditorBeepTest, ARefusalWithNoKeyWaitingBeepsAtOnce) {
  // "abc" is full, so End goes to 4 and both x keys are refused.
  terminal.Type("<End>xx");  // the field is full: both are refused
  EXPECT_THROW(Getin2("abc"), ScriptExhausted);
  // The first beep waited for nothing: a key stood behind it. The second
  // sounded before the editor waited for the key the script no longer had.
  EXPECT_EQ(Beeps(), 1u);
  EXPECT_GT(Held(), SoundTime{0});
}

}  // namespace
}  // namespace tolv::testing
