// The batch driver. Each pass reads its replies as the entry screen would
// (the same defaults, the same reading of a figure reply), computes with the
// session loop's calculation and writes the session report exactly as F does,
// into a report file held in memory; the chosen format is made from those
// bytes. A pass is written only once it is complete, so a failure leaves the
// reports before it whole and nothing of its own.
#include "app/batch.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "base/ascii.hpp"
#include "base/error.hpp"
#include "base/extended.hpp"
#include "calc/rate_of_return.hpp"
#include "console/console.hpp"
#include "console/sound/bell_speaker.hpp"
#include "console/text/cp437.hpp"
#include "console/text/exact_decimal.hpp"
#include "console/text/utf8.hpp"
#include "report/ReportChannel.hpp"
#include "report/WriteSessionReport.hpp"
#include "session/figure_default.hpp"
#include "session/figure_reply.hpp"
#include "session/program_state.hpp"

namespace tolv {

namespace {

// ---- The console without a terminal ------------------------------------

// Nothing to show and no keys: the batch routines never wait for one.
class NoTerminal : public Terminal {
 public:
  void Present(const ScreenImage&) override {}
  std::optional<KeyEvent> ReadKey(bool) override { return std::nullopt; }
  void Ring() override {}
  bool HasColors() const override { return false; }
};

class NoSoundClock : public SoundClock {
 public:
  SoundTime Now() override { return SoundTime{0}; }
  void SleepUntil(SoundTime) override {}
};

// The report file in memory: each opening empties it, as on disk. There is no
// printer in a batch run.
class MemoryChannelDevices : public ChannelDevices {
 public:
  std::unique_ptr<ChannelDevice> OpenFile(std::string_view) override {
    bytes_.clear();
    return std::make_unique<Device>(bytes_);
  }
  std::unique_ptr<ChannelDevice> OpenPrinter() override { Raise(kErrDeviceUnavailable); }
  PrinterState ProbePrinter() override { return {}; }
  const std::string& FileBytes() const { return bytes_; }

 private:
  class Device : public ChannelDevice {
   public:
    explicit Device(std::string& bytes) : bytes_(bytes) {}
    void Write(std::string_view bytes) override { bytes_.append(bytes); }
    void Close() override {}

   private:
    std::string& bytes_;
  };

  std::string bytes_;
};

// ---- Reading the replies -----------------------------------------------

// The end of a run before its input: the status, and for a failure what to
// say (without the "tolv: " in front).
struct BatchStop {
  int status;
  std::string message;
};

std::string LineMessage(int line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

class ReplyLines {
 public:
  explicit ReplyLines(std::istream& in) : in_(in) {}

  // The next line without its line end (nor a CR before it), or nullopt once
  // the input has ended.
  std::optional<std::string> Next() {
    std::string line;
    errno = 0;
    if (ended_ || !std::getline(in_, line)) {
      if (!ended_ && in_.bad()) throw BatchStop{1, "reading the replies: " + Reason()};
      ended_ = true;
      return std::nullopt;
    }
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CheckUtf8(line);
    return line;
  }
  // True while another line follows.
  bool More() {
    if (ended_) return false;
    errno = 0;
    if (in_.peek() != std::istream::traits_type::eof()) return true;
    if (in_.bad()) throw BatchStop{1, "reading the replies: " + Reason()};
    return false;
  }
  // How many lines have been read.
  int Number() const { return number_; }

 private:
  void CheckUtf8(std::string_view line) const {
    for (std::size_t at = 0; at < line.size();) {
      const Utf8Character character = DecodeUtf8(line.substr(at));
      if (character.status != Utf8Character::Status::kValid) {
        throw BatchStop{1, LineMessage(number_, "not UTF-8 text (byte " + std::to_string(at + 1) + ")")};
      }
      at += character.length;
    }
  }
  static std::string Reason() { return errno != 0 ? std::strerror(errno) : "input error"; }

  std::istream& in_;
  int number_ = 0;
  bool ended_ = false;
};

bool IsExitReply(std::string_view reply) { return reply == "E" || reply == "e"; }

// The title as the field editor would hold it after typing `reply`: each
// character in the PC character set (one it cannot show is dropped, as the
// keyboard drops it), cut to the field's width and trimmed of blanks.
std::string TitleFromReply(std::string_view reply) {
  std::string title;
  for (std::size_t at = 0; at < reply.size();) {
    const Utf8Character character = DecodeUtf8(reply.substr(at));
    at += character.length;
    if (std::optional<std::uint8_t> code = UnicodeToCp437(character.character)) {
      title += static_cast<char>(*code);
    }
  }
  // The field takes the first characters typed, blanks included; what it
  // holds is trimmed.
  return TrimmedBlanks(std::string_view(title).substr(0, std::min(title.size(), kTitleWidth)));
}

// Reads one pass's replies into the record; false when one of them is E.
bool ReadPass(ReplyLines& lines, AccountFigures& figures) {
  if (figures.title.empty()) figures.title = kSampleTitle;
  if (std::optional<std::string> reply = lines.Next()) {
    const std::string title = TitleFromReply(*reply);
    if (IsExitReply(title)) return false;
    if (!title.empty()) figures.title = title;
  }
  for (const FigureSlot& slot : kFigureSlots) {
    const FigureKind kind = slot.money != nullptr ? FigureKind::kMoney : FigureKind::kMonths;
    const std::optional<std::string> reply = lines.Next();
    FigureReply answer = reply ? ReadFigureReply(*reply, kind) : FigureReply{};
    switch (answer.outcome) {
      case FigureReply::Outcome::kExit:
        return false;
      case FigureReply::Outcome::kRefused:
        throw BatchStop{1, LineMessage(lines.Number(), answer.message)};
      case FigureReply::Outcome::kDefault:
        // An empty reply stands for the default as the screen shows it, read
        // as if typed.
        answer = ReadFigureReply(FigureDefault(slot, figures), kind);
        break;
      case FigureReply::Outcome::kValue:
        break;
    }
    if (answer.outcome != FigureReply::Outcome::kValue) {
      throw BatchStop{1, LineMessage(lines.Number(), "the default cannot be read: " + answer.message)};
    }
    if (slot.money != nullptr) {
      figures.*slot.money = answer.money;
    } else {
      figures.monthsHeld = answer.months;
    }
  }
  return true;
}

// ---- The formats ---------------------------------------------------------

constexpr std::string_view kFileEndMark = "\x1a\r\n";

// The report file's lines as UTF-8 text with LF line ends, without the end mark.
std::string ReportAsText(std::string_view bytes) {
  if (bytes.ends_with(kFileEndMark)) bytes.remove_suffix(kFileEndMark.size());
  std::string text;
  while (!bytes.empty()) {
    std::size_t end = bytes.find("\r\n");
    if (end == std::string_view::npos) end = bytes.size();
    text += Cp437ToUtf8(bytes.substr(0, end));
    text += '\n';
    bytes.remove_prefix(std::min(end + 2, bytes.size()));
  }
  return text;
}

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// `digits` as a decimal with `fractionDigits` of them after the point.
std::string DecimalText(bool negative, std::string digits, int fractionDigits) {
  const std::size_t places = static_cast<std::size_t>(fractionDigits);
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, ".");
  return (negative ? "-" : "") + digits;
}

// The money value exactly, with no trailing zeros after the point.
std::string MoneyJson(Currency value) {
  ExactDecimal exact = ExactDecimalOf(value);
  while (exact.fractionDigits > 0 && !exact.digits.empty() && exact.digits.back() == '0') {
    exact.digits.pop_back();
    --exact.fractionDigits;
  }
  if (exact.digits.empty()) return "\"0\"";
  return "\"" + DecimalText(exact.negative, exact.digits, exact.fractionDigits) + "\"";
}

// A result rounded to two places as the screen rounds it, or null.
std::string RateJson(std::optional<float> value) {
  if (!value) return "null";
  const ExactDecimal exact = ExactDecimalOf(*value);
  const std::string digits = RoundToPlaces(exact, 2);
  return DecimalText(exact.negative && digits != "0", digits, 2);
}

std::string ReportAsJson(const AccountFigures& figures) {
  std::string json = "{\"title\":" + JsonString(Cp437ToUtf8(figures.title));
  json += ",\"initialBalance\":" + MoneyJson(figures.initialBalance);
  json += ",\"purchases\":" + MoneyJson(figures.purchases);
  json += ",\"redemptions\":" + MoneyJson(figures.redemptions);
  json += ",\"distributions\":" + MoneyJson(figures.distributions);
  json += ",\"currentValue\":" + MoneyJson(figures.currentValue);
  json += ",\"monthsHeld\":" + std::to_string(figures.monthsHeld);
  json += ",\"percentProfit\":" + RateJson(figures.percentProfit);
  json += ",\"annualized\":" + RateJson(figures.annualized);
  return json + "}\n";
}

// ---- The run ---------------------------------------------------------------

class BatchRun {
 public:
  BatchRun(BatchFormat format, Clock& clock, std::istream& replies, std::ostream& reports)
      : format_(format), lines_(replies), reports_(reports), console_(terminal_, clock, tones_) {}

  void Run() {
    ResetRealEnvironment();
    do {
      if (!ReadPass(lines_, state_.figures)) return;
      Compute();
      Write(Formatted(Report()));
      ++passes_;
    } while (lines_.More());
  }

 private:
  void Compute() {
    try {
      ComputeRateOfReturn(state_.figures);
    } catch (const FatalError&) {
      throw BatchStop{
          1, LineMessage(lines_.Number(),
                         "a sum of this pass's figures is beyond the money range, so there is no rate")};
    }
  }

  // The bytes F writes to the report file for the pass.
  const std::string& Report() {
    OpenReportFile(state_.channels);
    state_.channels.SetWidth(kReportChannel, kReportWidth);
    state_.outputTarget = kTargetFile;
    WriteSessionReport(state_);
    return devices_.FileBytes();
  }

  std::string Formatted(const std::string& bytes) const {
    switch (format_) {
      case BatchFormat::kRaw:
        return bytes;
      case BatchFormat::kJson:
        return ReportAsJson(state_.figures);
      case BatchFormat::kText:
        break;
    }
    return (passes_ > 0 ? "\f\n" : "") + ReportAsText(bytes);
  }

  void Write(const std::string& text) {
    errno = 0;
    reports_.write(text.data(), static_cast<std::streamsize>(text.size()));
    reports_.flush();
    if (!reports_) {
      throw BatchStop{
          1, std::string("writing the reports: ") + (errno != 0 ? std::strerror(errno) : "output error")};
    }
  }

  BatchFormat format_;
  ReplyLines lines_;
  std::ostream& reports_;
  NoTerminal terminal_;
  BellSpeaker speaker_{terminal_};
  NoSoundClock soundClock_;
  Tones tones_{speaker_, soundClock_};
  MemoryChannelDevices devices_;
  Console console_;
  ProgramState state_{console_, tones_, devices_};
  int passes_ = 0;
};

}  // namespace

int RunBatchCommand(const std::vector<std::string_view>& arguments, Clock& clock, std::istream& replies,
                    std::ostream& reports, std::ostream& errors) {
  constexpr std::string_view kFormatOption = "--format=";
  std::optional<BatchFormat> format;
  std::string fault;
  for (std::string_view argument : arguments) {
    if (argument == "--batch") continue;
    if (!argument.starts_with(kFormatOption) || format) {
      fault = "unexpected argument '" + std::string(argument) + "'";
      break;
    }
    const std::string_view name = argument.substr(kFormatOption.size());
    if (name == "text") {
      format = BatchFormat::kText;
    } else if (name == "raw") {
      format = BatchFormat::kRaw;
    } else if (name == "json") {
      format = BatchFormat::kJson;
    } else {
      fault = "unknown format '" + std::string(name) + "' (text, raw or json)";
      break;
    }
  }
  if (!fault.empty()) {
    errors << "tolv: " << fault << "\n" << kBatchUsage << "\n";
    return 2;
  }
  return RunBatch(format.value_or(BatchFormat::kText), clock, replies, reports, errors);
}

int RunBatch(BatchFormat format, Clock& clock, std::istream& replies, std::ostream& reports,
             std::ostream& errors) {
  try {
    BatchRun(format, clock, replies, reports).Run();
  } catch (const BatchStop& stop) {
    errors << "tolv: " << stop.message << "\n";
    return stop.status;
  }
  return 0;
}

}  // namespace tolv
