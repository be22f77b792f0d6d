#include "platform/core/text_codec.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    std::string shown;
};

TEST(TextCodec, OutsideBytesShownAsUtf8ElseWindows1252) {
    const Case cases[] = {
        {"ascii", "Lab printer", true, "Lab printer"},
        {"empty", "", true, ""},
        {"utf-8 e acute", "Caf\xC3\xA9", true, "Caf\xC3\xA9"},
        {"utf-8 four bytes", "\xF0\x9F\x96\xA8", true, "\xF0\x9F\x96\xA8"},
        {"1252 e acute", "Caf\xE9", false, "Caf\xC3\xA9"},
        {"1252 euro", "\x80" "5", false, "\xE2\x82\xAC" "5"},
        {"1252 quotes", "\x93hi\x94", false, "\xE2\x80\x9Chi\xE2\x80\x9D"},
        {"undefined 0x81 kept as C1", "a\x81", false, "a\xC2\x81"},
        {"overlong NUL", "\xC0\x80", false, "\xC3\x80\xE2\x82\xAC"},
        {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut sequence", "ab\xE2\x82", false, "ab\xC3\xA2\xE2\x80\x9A"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textcodec::IsValidUtf8(c.bytes), c.utf8);
        const std::string shown = textcodec::OutsideToUtf8(c.bytes);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(textcodec::IsValidUtf8(shown));
        // Unchanged by the user: the original bytes go back.
        EXPECT_EQ(textcodec::Utf8ToOutside(shown, c.bytes), c.bytes);
    }
}

TEST(TextCodec, AnEditedTextGoesBackAsTyped) {
    const std::string original = "Caf\xE9";
    EXPECT_EQ(textcodec::Utf8ToOutside("Caf\xC3\xA9s", original), "Caf\xC3\xA9s");
    EXPECT_EQ(textcodec::Utf8ToOutside("", original), "");
}

}  // namespace
