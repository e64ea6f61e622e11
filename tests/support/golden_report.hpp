// Golden reports: the bytes a report channel received compared with a
// checked-in file under the golden directory, byte for byte. With
// TOLV_UPDATE_GOLDEN=1 in the environment the file is written instead, to be
// reviewed with the change.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tolv::testing {

// Success when `bytes` equal the golden file `name`; otherwise a failure that
// shows the first differing line of each, control bytes spelled out.
::testing::AssertionResult MatchesGoldenReport(const std::string& bytes, const std::string& name);

// `bytes` with every byte outside 32 to 126 written as <NN> (decimal), so
// line ends and end markers can be read in a failure message.
std::string Visible(const std::string& bytes);

}  // namespace tolv::testing
