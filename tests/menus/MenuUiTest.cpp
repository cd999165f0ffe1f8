#include <gtest/gtest.h>

#include <string>

#include "menus/MenuUi.h"

namespace lapline {
namespace {

struct Wrap {
    const char* text;
    float width;  // reference units; at font size 20 one letter is 11
    const char* lines;
};

class WrapTest : public ::testing::TestWithParam<Wrap> {};

TEST_P(WrapTest, BreaksAtBlanksToFitTheWidth) {
    EXPECT_EQ(menu_ui::wrapped(GetParam().text, GetParam().width, 20), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapTest,
    ::testing::Values(Wrap{"fits", 110, "fits"}, Wrap{"one two three", 110, "one two\nthree"},
                      Wrap{"a  b", 110, "a b"}, Wrap{"unbreakableword x", 55, "unbreakableword\nx"},
                      Wrap{"kept\nbreak", 1000, "kept\nbreak"}, Wrap{"", 110, ""}));

}  // namespace
}  // namespace lapline
