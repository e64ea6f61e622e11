// Fuzzes the key decoder in two ways, chosen by the first byte.
// Any bytes, cut into reads anywhere, with the Esc delay passing at random:
// nothing may crash, every key produced must be one a keyboard can give (never
// a raw control byte dressed as a character), the Esc key comes only from a
// pause after a lone Esc, and after the delay nothing may stay pending.
// A typed script of keys mixed with the strings and reports a terminal sends
// on its own (OSC, DCS, APC, PM and SOS strings with either terminator or cut
// by a pause, mouse reports of both protocols, bracketed paste markers,
// overlong control sequences): exactly the typed keys come out, so no byte of
// those strings ever reaches a field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/key_decoder.hpp"

namespace {

using tolv::KeyEvent;

const KeyEvent kEscKey = tolv::KeyForCharacter(0x1B);

bool IsKeyboardKey(const KeyEvent& key) {
  using namespace tolv;
  if (key.modifiers & ~(kModLeftShift | kModCtrl | kModAlt)) return false;
  if (key.ch == 0) return key.scan != 0;  // an extended key or Alt combination
  if (key.ch >= 0x80) return key.scan == 0 && key.modifiers == 0;
  if (key.ch == 0x7F) return false;
  // Printable ASCII and the control keys are exactly what typing that byte gives.
  return key == KeyForCharacter(key.ch);
}

// `afterPause`: the keys came from the Esc delay passing; only then may the
// last of them be the Esc key.
void Check(const std::vector<KeyEvent>& keys, bool afterPause) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!IsKeyboardKey(keys[i])) std::abort();
    if (keys[i] == kEscKey && !(afterPause && i + 1 == keys.size())) std::abort();
  }
}

// The first byte of every step says how many bytes the next read holds
// (1 to 16) and, in its top bit, whether the Esc delay passes after it.
void FuzzRawBytes(const std::uint8_t* data, std::size_t size) {
  tolv::KeyDecoder decoder;
  std::size_t position = 0;
  while (position < size) {
    const std::uint8_t step = data[position++];
    const std::size_t length = std::min<std::size_t>((step & 0x0F) + 1, size - position);
    Check(decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + position), length)), false);
    position += length;
    if (step & 0x80) {
      Check(decoder.Timeout(), true);
      if (decoder.Pending()) std::abort();
    }
  }
  Check(decoder.Timeout(), true);
  if (decoder.Pending()) std::abort();
}

// Reads the fuzzer's bytes one at a time, 0 once they run out.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Done() const { return position_ >= size_; }
  std::uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
  std::string Number() { return std::to_string(Next() * 40 + Next() % 40); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// The terminal's input as the script builds it: bytes fed in reads of random
// sizes, a pause wherever the script puts one.
class ScriptRun {
 public:
  explicit ScriptRun(ByteSource& source) : source_(source) {}

  void Send(std::string_view bytes) { unsent_ += bytes; }
  void Pause() {
    Flush();
    for (const KeyEvent& key : decoder_.Timeout()) keys_.push_back(key);
    if (decoder_.Pending()) std::abort();
  }
  std::vector<KeyEvent> Finish() {
    Pause();
    return keys_;
  }

 private:
  void Flush() {
    std::string_view rest = unsent_;
    while (!rest.empty()) {
      const std::size_t length = std::min<std::size_t>(source_.Next() % 8 + 1, rest.size());
      for (const KeyEvent& key : decoder_.Feed(rest.substr(0, length))) keys_.push_back(key);
      rest.remove_prefix(length);
    }
    unsent_.clear();
  }

  ByteSource& source_;
  tolv::KeyDecoder decoder_;
  std::string unsent_;
  std::vector<KeyEvent> keys_;
};

// String content: any byte but the two that end a string.
char StringByte(std::uint8_t b) { return static_cast<char>(b == 0x07 || b == 0x1B ? b ^ 0x40 : b); }

void FuzzScript(const std::uint8_t* data, std::size_t size) {
  ByteSource source(data, size);
  ScriptRun run(source);
  std::vector<KeyEvent> typed;
  while (!source.Done()) {
    switch (source.Next() % 7) {
      case 0:
      case 1: {
        // A key typed: any ASCII byte but Esc.
        std::uint8_t ch = source.Next() & 0x7F;
        if (ch == 0x1B) ch = 'e';
        run.Send(std::string(1, static_cast<char>(ch)));
        typed.push_back(tolv::KeyForCharacter(ch));
        break;
      }
      case 2: {
        // A string, its content never empty, ended by BEL, by ST or by a pause.
        static constexpr char kIntroducers[] = {']', 'P', '_', '^', 'X'};
        std::string bytes = {'\x1b', kIntroducers[source.Next() % 5]};
        const int length = source.Next() % 40 + 1;
        for (int i = 0; i < length; ++i) bytes += StringByte(source.Next());
        const std::uint8_t end = source.Next() % 3;
        run.Send(bytes + (end == 0 ? "\x07" : end == 1 ? "\x1b\\" : ""));
        if (end == 2) run.Pause();
        break;
      }
      case 3: {
        // A mouse report of the X10 protocol: three bytes of 32 and up.
        std::string bytes = "\x1b[M";
        for (int i = 0; i < 3; ++i) bytes += static_cast<char>(source.Next() | 0x20);
        run.Send(bytes);
        break;
      }
      case 4:
        // An SGR mouse report, pressed or released.
        run.Send("\x1b[<" + source.Number() + ";" + source.Number() + ";" + source.Number() +
                 ((source.Next() & 1) != 0 ? "M" : "m"));
        break;
      case 5:
        run.Send((source.Next() & 1) != 0 ? "\x1b[200~" : "\x1b[201~");
        break;
      case 6: {
        // An overlong control sequence, ended by its final byte or by a pause.
        std::string bytes = "\x1b[" + std::string(32 + source.Next() % 64, '1');
        if ((source.Next() & 1) != 0) {
          run.Send(bytes + "~");
        } else {
          run.Send(bytes);
          run.Pause();
        }
        break;
      }
    }
  }
  if (run.Finish() != typed) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 1) != 0) {
    FuzzScript(data + 1, size - 1);
  } else {
    FuzzRawBytes(data + 1, size - 1);
  }
  return 0;
}
