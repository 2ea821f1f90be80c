// The dialogs' own readings of what the user typed: the Goto field's number.
#include "shell/dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(GotoText, ReadsLikeAtoiKeepingSixteenBits) {
    struct Case {
        const char* text;
        int16 value;
    };
    const Case cases[] = {
        {"12", 12}, {"12abc", 12}, {"  7", 7},        {"\t+3", 3},
        {"-4", -4}, {"abc", 0},    {"", 0},           {" *", 0},
        {"- 5", 0}, {"65537", 1},  {"32768", -32768}, {"99999999999999999999", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(goto_text_value(c.text), c.value) << c.text;
}

}  // namespace
