#include <gtest/gtest.h>

#include <string>

#include "gui/fonts/text_params.h"

namespace {

std::string format(const TextParamList& list, const char* text) {
    char out[TEXT_PARAM_OUTPUT];
    formatTextParams(list, text, out);
    return out;
}

TEST(TextParams, Placeholders) {
    TextParamList list;
    textParamAddInt(list, 7);
    textParamAddInt(list, 65);
    EXPECT_EQ(format(list, "x=%d %c"), "x=7 A");
    EXPECT_EQ(format(list, "%q%d"), "%q7");          // copied, no slot consumed
    EXPECT_EQ(format(list, "%d%"), "7%");             // a final % copied
    EXPECT_EQ(format(list, "%%d"), "%7");             // the second % starts the placeholder
    EXPECT_EQ(format(list, "%c"), "\x07");            // the low byte
    EXPECT_EQ(format(list, "%d %d %d"), "7 65 0");    // beyond the count: 0
    EXPECT_EQ(format(list, ""), "");

    TextParamList values;
    textParamAddFloat(values, 0.5f);
    textParamAddText(values, "abc");
    textParamAddText(values, nullptr);
    EXPECT_EQ(format(values, "%f|%s|%s|%s|%f"), "0.500000|abc|||0.000000");
    textParamAddInt(values, 300 + 'B');
    EXPECT_EQ(format(values, "%d%d%d%c"), "000n");  // each slot holds one value, the others 0

    textParamReset(values);
    EXPECT_EQ(values.count, 0);
    EXPECT_EQ(format(values, "%s"), "");  // the text stays in its slot but the count is 0
}

TEST(TextParams, Bounds) {
    TextParamList list;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(textParamAddInt(list, i), i + 1);
    EXPECT_EQ(textParamAddInt(list, 99), 32);  // the 33rd is refused
    EXPECT_EQ(textParamAddText(list, "x"), 32);
    EXPECT_EQ(list.slots[31].intValue, 31);

    // One expansion stops at 127 characters; the whole text at 1,023.
    const std::string longText(300, 'y');
    TextParamList one;
    textParamAddText(one, longText.c_str());
    EXPECT_EQ(format(one, "%s"), std::string(127, 'y'));
    const std::string many(2000, 'z');
    EXPECT_EQ(format(one, many.c_str()).size(), 1023u);
    std::string placeholders;
    for (int i = 0; i < 20; ++i) placeholders += "%s";
    EXPECT_EQ(format(one, placeholders.c_str()), std::string(127, 'y'));
    TextParamList full;
    for (int i = 0; i < 9; ++i) textParamAddText(full, longText.c_str());
    EXPECT_EQ(format(full, placeholders.c_str()), std::string(1023, 'y'));
}

}  // namespace
