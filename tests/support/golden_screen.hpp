// Golden screens: a screen as the user saw it (text, colours, cursor) compared
// with a checked-in file under the golden directory. With TOLV_UPDATE_GOLDEN=1
// in the environment the file is written instead, to be reviewed with the change.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/screen/screen_image.hpp"

namespace tolv::testing {

// The screen as a golden file holds it: the 25 text lines, the attribute runs
// of each row and the visible cursor.
std::string GoldenText(const ScreenImage& image);

// Success when `image` matches the golden file `name`, else a failure listing
// the differing lines; rewrites the file instead under TOLV_UPDATE_GOLDEN=1.
::testing::AssertionResult MatchesGoldenScreen(const ScreenImage& image, const std::string& name);

}  // namespace tolv::testing
