/*
 * Tests textcodec, which shows outside bytes as UTF-8. Valid UTF-8 passes through, and anything
 * else is read byte by byte as Windows-1252. Edited text is written back in the code its original
 * used, falling back to UTF-8 when Windows-1252 cannot hold a character. Names typed fresh or over
 * ASCII prefer Windows-1252. The file also covers case folding, case-insensitive comparison and
 * collation that sorts marked letters beside their base letter.
 */
#include "platform/core/text_codec.h"

#include <gtest/gtest.h>

namespace {

// The bytes as received, whether they are valid UTF-8, and the UTF-8 expected on screen.
struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
    std::string shown;
};

TEST(TextCodec, OutsideBytesShownAsUtf8ElseWindows1252) {
    // A single malformed sequence, as in the overlong, surrogate, cut and past-U+10FFFF cases,
    // makes the whole string invalid. Every byte is then decoded alone as Windows-1252, and the
    // undefined byte is kept as a C1 control rather than dropped.
    const Case cases[] = {
        {"ascii", "Lab printer", true, "Lab printer"},
        {"empty", "", true, ""},
        {"utf-8 e acute", "Caf\xC3\xA9", true, "Caf\xC3\xA9"},
        {"utf-8 four bytes", "\xF0\x9F\x96\xA8", true, "\xF0\x9F\x96\xA8"},
        {"1252 e acute", "Caf\xE9", false, "Caf\xC3\xA9"},
        {"1252 euro",
         "\x80"
         "5",
         false,
         "\xE2\x82\xAC"
         "5"},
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
        // Whatever came in, the shown text is always valid UTF-8.
        EXPECT_TRUE(textcodec::IsValidUtf8(shown));
        // Unchanged by the user: the original bytes go back.
        EXPECT_EQ(textcodec::Utf8ToOutside(shown, c.bytes), c.bytes);
    }
}

// An edited text goes back in the code its original was read in; a
// character Windows-1252 lacks sends the whole text as UTF-8.
TEST(TextCodec, AnEditedTextGoesBackInTheCodeItsOriginalWasReadIn) {
    struct Edit {
        const char* name;
        // original is the received bytes, typed is the edited UTF-8, and sent is the bytes
        // expected to go out.
        std::string original, typed, sent;
    };
    // A Windows-1252 original is re-encoded in that code page unless a typed character has no byte
    // there. In that case the whole text goes out as UTF-8. The two C1 cases differ: the one from
    // an undefined byte maps back to it, while the one the code page cannot hold forces UTF-8.
    // UTF-8 and ASCII originals send the typed UTF-8 as is.
    const Edit edits[] = {
        {"1252 name, letter added", "PS\xC9\xE9",
         "PS\xC3\x89\xC3\xA9"
         "2",
         "PS\xC9\xE9"
         "2"},
        {"1252 name, euro and quotes", "Caf\xE9",
         "\xE2\x82\xAC\xE2\x80\x9C"
         "Caf\xC3\xA9",
         "\x80\x93"
         "Caf\xE9"},
        {"1252 name, C1 of an undefined byte", "a\x81",
         "a\xC2\x81"
         "b",
         "a\x81"
         "b"},
        {"1252 name, a letter it lacks", "Caf\xE9", "Caf\xC3\xA9\xC4\x80", "Caf\xC3\xA9\xC4\x80"},
        {"1252 name, a C1 it cannot hold", "Caf\xE9", "Caf\xC2\x80", "Caf\xC2\x80"},
        {"1252 name, emptied", "Caf\xE9", "", ""},
        {"utf-8 name", "Caf\xC3\xA9", "Caf\xC3\xA9s", "Caf\xC3\xA9s"},
        {"ascii name", "PS1", "PS\xC3\x89", "PS\xC3\x89"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(textcodec::Utf8ToOutside(e.typed, e.original), e.sent);
        // What was sent reads back as what was typed.
        EXPECT_EQ(textcodec::OutsideToUtf8(e.sent), e.typed);
    }
    // Every byte of the code page comes back as itself.
    for (int b = 0; b < 256; ++b) {
        // All 256 single bytes, undefined ones included, must survive the trip through UTF-8 and
        // back.
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(textcodec::Utf8ToEncoding(textcodec::Windows1252ToUtf8(byte),
                                            textcodec::Encoding::Windows1252),
                  byte)
            << b;
    }
}

// A NetWare, NDS or VINES name typed from nothing, or over plain ASCII,
// goes out in Windows-1252 when that code page holds it; otherwise as the
// other texts do.
TEST(TextCodec, ATypedNameGoesOutInTheAnsiCodePage) {
    struct Name {
        const char* name;
        std::string original, typed, sent;
    };
    // Unlike Utf8ToOutside, an empty or plain-ASCII original makes Utf8ToName try Windows-1252
    // first. With an ASCII original, the same typed letter goes out as a UTF-8 pair in the edit
    // test but as one byte here. Over UTF-8 or Windows-1252 originals it behaves as the edit rules
    // do.
    const Name names[] = {
        {"typed from nothing", "",
         "F\xC3\xA4"
         "cher",
         "F\xE4"
         "cher"},
        {"typed over ascii", "PS1", "J\xC3\xB6rg", "J\xF6rg"},
        {"ascii stays ascii", "", "Q1", "Q1"},
        {"a letter the code page lacks", "", "Q\xC4\x80", "Q\xC4\x80"},
        {"over a utf-8 name", "Caf\xC3\xA9", "Caf\xC3\xA9s", "Caf\xC3\xA9s"},
        {"over a 1252 name", "Caf\xE9", "Caf\xC3\xA9s", "Caf\xE9s"},
        {"unchanged keeps its octets",
         "Dr\xFC"
         "ck",
         "Dr\xC3\xBC"
         "ck",
         "Dr\xFC"
         "ck"},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(textcodec::Utf8ToName(n.typed, n.original), n.sent);
        EXPECT_EQ(textcodec::OutsideToUtf8(n.sent), n.typed);
    }
}

// Folding is to upper case and covers letters beyond ASCII in valid UTF-8. The sharp s is left as
// is, so the length never grows. Text that is not UTF-8 has only a-z folded.
TEST(TextCodec, NamesFoldToOneCaseBeyondAscii) {
    struct Fold {
        const char* name;
        const char* text;
        const char* folded;
    } folds[] = {
        {"ascii", "NetWare 3.x", "NETWARE 3.X"},
        {"latin", "B\xC3\xBCros Z\xC3\xBCrich", "B\xC3\x9CROS Z\xC3\x9CRICH"},
        {"greek final sigma", "\xCF\x82", "\xCE\xA3"},
        {"four-byte letter", "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},
        {"sharp s keeps its length",
         "Stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"},
        {"not utf-8: a-z only", "n\xFCm", "N\xFCM"},
    };
    for (const Fold& f : folds) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(textcodec::FoldCase(f.text), f.folded);
        EXPECT_TRUE(textcodec::EqualNoCase(f.text, f.folded));
    }
    // Once folded, the first string is a prefix of the second, so it sorts first.
    EXPECT_LT(textcodec::CompareNoCase("b\xC3\xBCro", "B\xC3\x9CROS"), 0);
    // Lone high bytes are not UTF-8, so only a-z fold and these stay unequal.
    EXPECT_FALSE(textcodec::EqualNoCase("\xFC", "\xDC"));
}

// A letter with marks sorts right after its base letter and before the next letter. Case is
// ignored, and bytes that are not UTF-8 are read as Windows-1252.
TEST(TextCodecTest, CollateNoCasePutsLettersWithMarksBesideTheirLetter) {
    struct Order {
        const char* name;
        const char* a;
        const char* b;
        int sign;
    } orders[] = {
        {"umlaut before S", "\xC3\x84pfel",
         "Stra\xC3\x9F"
         "e",
         -1},
        {"umlaut after its letter", "Apfel", "\xC3\x84pfel", -1},
        {"umlaut before the next letter", "\xC3\xA4rger", "Bar", -1},
        {"windows-1252 bytes read as text", "\xC4rger", "Bar", -1},
        {"case ignored", "lab", "LAB", 0},
        {"case ignored beyond ascii", "\xC3\xA4rger", "\xC3\x84RGER", 0},
        {"plain order kept", "Beta", "alpha", 1},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        const int result = textcodec::CollateNoCase(o.a, o.b);
        // Only the sign is compared, so any magnitude CollateNoCase returns is accepted.
        EXPECT_EQ(o.sign, (result > 0) - (result < 0));
    }
}

}  // namespace
