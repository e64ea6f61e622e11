// The batch mode: the replies of the entry screen read from a stream, one a
// line (the title, then the six figures, pass after pass), and each pass's
// session report written to another stream as text, as the report file's
// bytes or as a line of JSON. No terminal, no screen, no sound: the same
// calculation and report code as the screen runs on a console whose report
// file is kept in memory.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "base/clock.hpp"

namespace tolv {

enum class BatchFormat { kText, kRaw, kJson };

// The usage line of the batch mode, without a line end.
inline constexpr std::string_view kBatchUsage = "Usage: tolv --batch [--format=text|raw|json]";

// Reads the arguments of a batch command and runs it: exit status 2 with the
// usage on `errors` for an argument other than "--batch" and one
// "--format=text|raw|json", otherwise RunBatch's status.
int RunBatchCommand(const std::vector<std::string_view>& arguments, Clock& clock, std::istream& replies,
                    std::ostream& reports, std::ostream& errors);

// Runs passes until the replies end or one of them is E: exit status 0. A
// refused reply, input that is not UTF-8, a sum beyond the money range or a
// failed read or write says so on `errors` ("tolv: line N: ...") and answers
// 1; the reports of the passes before it have been written whole, nothing of
// its own pass.
int RunBatch(BatchFormat format, Clock& clock, std::istream& replies, std::ostream& reports,
             std::ostream& errors);

}  // namespace tolv
