// UTF-8 both ways: characters of every length survive the round trip, and
// every ill-formed or cut-off form is recognised as such.
#include "console/text/utf8.hpp"

#include <gtest/gtest.h>

namespace tolv {
namespace {

using Status = Utf8Character::Status;

// The characters sit at each edge of the UTF-8 lengths: 'A' takes one byte, U+00E9 and U+07FF take
// two, U+0800 to U+FFFD take three, and U+10000 to U+10FFFF take four.
TEST(Utf8, CharactersOfEveryLengthRoundTrip) {
  for (char32_t character : {U'A', U'\u00E9', U'\u07FF', U'\u0800', U'\u2500', U'\uFFFD', U'\U00010000',
                             U'\U0001F600', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, character);
    // The trailing "z" gives the decoder more input than the character needs, so the length check
    // shows that decoding stops at the character's own last byte.
    const Utf8Character decoded = DecodeUtf8(bytes + "z");
    EXPECT_EQ(decoded.status, Status::kValid) << static_cast<unsigned>(character);
    EXPECT_EQ(decoded.length, bytes.size());
    EXPECT_EQ(decoded.character, character);
  }
}

// One bad byte sequence, the label printed when it fails, and the status the decoder must report
// for it.
struct Form {
  const char* what;
  std::string bytes;
  Status status;
};

TEST(Utf8, IllFormedAndCutOffForms) {
  // The cut-off forms are valid prefixes that simply end too soon, so they are kIncomplete. A
  // wrong byte where a continuation belongs, as in "\xE2" then "a", makes the form kInvalid even
  // though the input is short.
  const Form forms[] = {
      {"continuation byte alone", "\x80", Status::kInvalid},
      {"overlong two-byte", "\xC1\xBF", Status::kInvalid},
      {"overlong three-byte", "\xE0\x9F\xBF", Status::kInvalid},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", Status::kInvalid},
      {"surrogate", "\xED\xA0\x80", Status::kInvalid},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Status::kInvalid},
      {"F5 lead", "\xF5\x80\x80\x80", Status::kInvalid},
      {"ASCII in place of a continuation",
       "\xE2"
       "a",
       Status::kInvalid},
      {"bad third byte",
       "\xE2\x94"
       "a",
       Status::kInvalid},
      {"cut after the lead", "\xE2", Status::kIncomplete},
      {"cut after two of four", "\xF0\x9F", Status::kIncomplete},
  };
  for (const Form& form : forms) EXPECT_EQ(DecodeUtf8(form.bytes).status, form.status) << form.what;
}

}  // namespace
}  // namespace tolv
