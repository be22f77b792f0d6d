/*
 * Checks the string tables from three sides. LoadString is tested on the program's compiled table,
 * and FindString on a generated test table declared here. The parser and emitter are also tested
 * on their own: they turn tab-separated strings text into a C++ table sorted by id. A parse error
 * names its line and leaves the output empty.
 */
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "res/string_ids.h"
#include "res/string_table_parse.h"

namespace res {
extern const StringEntry g_testStrings[];
extern const std::size_t g_testStringsSize;
}  // namespace res

namespace {

// Copies by length, so an entry that is present with an empty text gives an empty string rather
// than nullopt.
std::optional<std::string> Fixture(unsigned int id) {
    const res::StringEntry* e = res::FindString(res::g_testStrings, res::g_testStringsSize, id);
    if (!e) return std::nullopt;
    return std::string(e->text, e->length);
}

TEST(StringTable, ProgramTableHoldsItsFixedTexts) {
    // The title is matched by a starting copy: two blanks around the first dash.
    EXPECT_EQ(LoadString(IDS_MAINFRAME_TITLE), "Corvane  -  Morv Group, Inc. - Morv Wireless");
    EXPECT_EQ(LoadString(IDS_APP_NAME), "Corvane");
    EXPECT_EQ(LoadString(IDS_COMPANY_NAME), "Morv Group, Inc.");
    EXPECT_EQ(LoadString(IDS_ERROR_SENDING_DATA), "Error sending data.");

    std::string out = "stale";
    // The out-parameter form returns 1 or 0 and clears the string when the id has no text.
    EXPECT_EQ(LoadString(IDS_APP_NAME, out), 1);
    EXPECT_EQ(out, "Corvane");
    EXPECT_EQ(LoadString(129u, out), 0);  // between two ids
    EXPECT_EQ(out, "");
    EXPECT_EQ(LoadString(65535u), std::nullopt);
}

TEST(StringTable, LookupByIdInGeneratedTable) {
    struct Case {
        unsigned int id;
        std::optional<std::string> text;
    };
    // Ids 2 and 4 fall between present entries, and 0 and 65534 lie near the ends. Id 3 shows that
    // an entry with an empty text differs from an absent one.
    const Case cases[] = {
        {1, "first id"},
        {7, "Seven"},
        {65535, "last id"},
        {3, ""},  // present but empty
        {2, std::nullopt},
        {4, std::nullopt},
        {0, std::nullopt},
        {65534, std::nullopt},
        {20, std::string("tab\there, line\r\nbreak, back\\slash, \"quoted\"")},
        {21, "ends with a blank "},
        {22, "octal AB and hex C"},
        {23,
         "Gr\xc3\xbc\xc3\x9f"
         "e \xe2\x80\x93 \xc2\xa9"},
        {24, "has # inside and a\traw tab"},
        {30, "crlf line"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixture(c.id), c.text) << "id " << c.id;
    // Ten entries, one for each row above that has a text.
    EXPECT_EQ(res::g_testStringsSize, 10u);
}

TEST(StringTableParser, BadLinesNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    };
    // A six-digit id is reported as bad before any range check, while 65536 reaches the range
    // check. On every failure the output vector must stay empty.
    const Case cases[] = {
        {"# head\n5\tfive\n\n5\tagain\n", "4: duplicate string id 5 (first on line 2)"},
        {"1\tone\n2 two\n", "2: expected <id><tab><text>"},
        {"x1\tone\n", "1: bad string id \"x1\""},
        {"\tno id\n", "1: bad string id \"\""},
        {"-1\tminus\n", "1: bad string id \"-1\""},
        {"0\tzero\n", "1: string id 0 out of range 1..65535"},
        {"65536\tbig\n", "1: string id 65536 out of range 1..65535"},
        {"123456\tlong\n", "1: bad string id \"123456\""},
        {"1\tok\n2\tbad \\q escape\n", "2: unknown escape \\q"},
        {"1\tends in \\", "1: backslash at end of text"},
        {"1\thex \\x4\n", "1: \\x needs two hexadecimal digits"},
        {"1\tnul \\x00\n", "1: a text cannot hold a NUL byte"},
        {"1\tnul \\0\n", "1: octal escape out of range"},
    };
    for (const Case& c : cases) {
        std::vector<res::ParsedString> out;
        std::string error;
        EXPECT_FALSE(res::ParseStringTable(c.source, out, error)) << c.source;
        EXPECT_EQ(error, c.error) << c.source;
        EXPECT_TRUE(out.empty());
    }
}

TEST(StringTableParser, EmittedTableIsSortedAndEscaped) {
    std::vector<res::ParsedString> out;
    std::string error;
    // Id 9 comes first and ends in CRLF. The text of id 2 holds a quote, a question mark, an
    // escaped backslash, an escaped newline and two non-ASCII bytes.
    ASSERT_TRUE(res::ParseStringTable("9\tnine\r\n2\t\"?\\\\\\n\xc3\xa9\n", out, error)) << error;
    ASSERT_EQ(out.size(), 2u);
    // Entries come out sorted by id, and each keeps its source line.
    EXPECT_EQ(out[0].id, 2u);
    EXPECT_EQ(out[0].line, 2);
    EXPECT_EQ(out[1].text, "nine");  // the CR of a CRLF line is not part of the text
    std::string src = res::EmitStringTable(out, "g_t");
    // Three-digit octal for everything special, so no escape runs into the next character.
    EXPECT_NE(src.find("{2u, \"\\042\\077\\134\\012\\303\\251\", 6u}"), std::string::npos) << src;
    EXPECT_NE(src.find("const std::size_t g_tSize = 2;"), std::string::npos);
}

}  // namespace
