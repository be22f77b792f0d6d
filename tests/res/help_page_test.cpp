/*
 * Tests the help-page converter. ParseHelpSource turns a marked-up source into a HelpSource with a
 * title, group, contexts, a contents flag and an HTML body, and it resolves each #id item through
 * a lookup callback. HelpPageHtml then wraps one page in a full document, and HelpContentsHtml
 * builds the index from a contents page and a list of pages. Lookup reads a fixed map, so only
 * three message ids resolve.
 */
#include "res/help_page.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Ids that #id items may cite. 6006 holds %s placeholders and 5517 starts with a newline, so the
// test can show how message texts are cleaned before they are shown.
const std::map<unsigned int, std::string> kStrings{
    {5507, "The view must have a name."},
    {6006, "Delete the %s \"%s\"?"},
    {5517, "\nThe Display Filter restricts entries."},
};

std::optional<std::string> Lookup(unsigned int id) {
    auto it = kStrings.find(id);
    if (it == kStrings.end()) return std::nullopt;
    return it->second;
}

TEST(HelpPage, SourceBecomesHtml) {
    const std::string source =
        "# New View & More\n"
        "@context 1 7\n"
        "@group Views\n"
        "\n"
        "A first paragraph\n"
        "on two lines with <tags>.\n"
        "\n"
        "## Fields\n"
        "- View Name :: the name,\n"
        "  unique.\n"
        "- Plain item\n"
        "- #5507 :: an empty name.\n"
        "- #6006 :: the question.\n"
        "- #5517 :: the note.\n";
    res::HelpSource page;
    std::string error;
    ASSERT_TRUE(res::ParseHelpSource(source, Lookup, page, error)) << error;
    EXPECT_EQ(page.title, "New View & More");
    EXPECT_EQ(page.group, "Views");
    EXPECT_EQ(page.contexts, (std::vector<unsigned int>{1, 7}));
    EXPECT_FALSE(page.contents);
    // The source lines of one paragraph are joined with a blank, and < and > are escaped. An item
    // of the form "name :: text" goes into a definition list, and its indented line continues that
    // item. A plain item opens a separate bullet list. A #id item shows the message text in
    // quotes, with each %s printed as ... and a leading newline dropped.
    EXPECT_EQ(page.body,
              "<p>A first paragraph on two lines with &lt;tags&gt;.</p>\n"
              "<h2>Fields</h2>\n"
              "<dl>\n"
              "<dt>View Name</dt><dd>the name, unique.</dd>\n"
              "</dl>\n"
              "<ul>\n"
              "<li>Plain item</li>\n"
              "</ul>\n"
              "<dl>\n"
              "<dt>&ldquo;The view must have a name.&rdquo;</dt><dd>an empty name.</dd>\n"
              "<dt>&ldquo;Delete the ... &quot;...&quot;?&rdquo;</dt><dd>the question.</dd>\n"
              "<dt>&ldquo;The Display Filter restricts entries.&rdquo;</dt><dd>the note.</dd>\n"
              "</dl>\n");
    const std::string html = res::HelpPageHtml(page);
    EXPECT_NE(html.find("<title>New View &amp; More</title>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"index.html\">Contents</a>"), std::string::npos);
    // Page files are named after a context number.
    EXPECT_EQ(res::HelpPageName(12), "context12.html");
}

TEST(HelpPage, BadSourcesNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;  // start of the expected error
    };
    const Case cases[] = {
        {"", "0: empty"},
        {"Title\n@context 1\n@group G\n", "1: "},
        {"# T\n@context\n@group G\n", "2: @context"},
        {"# T\n@context 1 x\n@group G\n", "2: @context"},
        {"# T\n@colour red\n", "2: unknown header"},
        {"# T\n@group G\ntext\n", "3: a help file names"},
        {"# T\n@context 3\ntext\n", "3: a page needs a @group"},
        {"# T\n@contents\n@context 3\n@group G\n", "4: a help file names"},
        {"# T\n@context 3\n@group G\n- #4444 :: no such message\n", "4: no string 4444"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        res::HelpSource page;
        std::string error;
        EXPECT_FALSE(res::ParseHelpSource(c.source, Lookup, page, error));
        // rfind from position 0 returns 0 only when error begins with the expected prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(HelpPage, ContentsListsGroupsInContextOrder) {
    auto page = [](const char* title, const char* group, std::vector<unsigned int> contexts) {
        res::HelpSource p;
        p.title = title;
        p.group = group;
        p.contexts = std::move(contexts);
        return p;
    };
    res::HelpSource contents;
    contents.title = "Help";
    contents.contents = true;
    contents.body = "<p>Intro</p>\n";
    // Groups are ordered by their lowest context (Views 1, Options 39), and pages within a group
    // are ordered the same way. Each page links to its lowest context: Filters, with contexts 7
    // and 2, links to context2.html.
    const std::string html = res::HelpContentsHtml(
        contents, {page("Timeouts", "Options", {40}), page("Filters", "Views", {7, 2}),
                   page("New View", "Views", {1}), page("Device Access", "Options", {39})});
    const std::string expected =
        "<p>Intro</p>\n"
        "<h2>Views</h2>\n<ul>\n"
        "<li><a href=\"context1.html\">New View</a></li>\n"
        "<li><a href=\"context2.html\">Filters</a></li>\n"
        "</ul>\n"
        "<h2>Options</h2>\n<ul>\n"
        "<li><a href=\"context39.html\">Device Access</a></li>\n"
        "<li><a href=\"context40.html\">Timeouts</a></li>\n"
        "</ul>\n";
    EXPECT_NE(html.find(expected), std::string::npos) << html;
    EXPECT_EQ(html.find("Contents</a>"), std::string::npos);  // no link to itself
}

}  // namespace
