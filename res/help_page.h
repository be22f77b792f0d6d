#pragma once
// The program's help: one HTML page per help context, made at build time from
// the text files in res/help and put beside the program (help/index.html is
// the contents, help/context<n>.html the page of context n). Shared by the
// generator, the help hook that opens a context's page, and the tests.
//
// Source form of a help file:
//   # Title                 first line: the page's title
//   @context 2 7            the help contexts the page answers
//   @group Views            its heading in the contents
//   @contents               instead of @context: the contents page's own text
//   ## Heading              a section
//   - Term :: text          a defined term; "- #5507 :: text" names a message by
//                           its string id, so a page quotes what the program shows
//   - text                  a plain list item
//   plain lines form paragraphs; a line indented by two blanks continues the
//   list item above it; a blank line ends a paragraph or a list.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace res {

struct HelpSource {
    std::string title;
    std::string group;
    std::vector<unsigned int> contexts;
    bool contents = false;
    std::string body;  // HTML of everything after the header lines
};

// The text of a string-table entry, or none.
using HelpMessageLookup = std::function<std::optional<std::string>(unsigned int)>;

// Reads one help file. On the first bad line returns false with error
// "<line>: <reason>" (a message id the table lacks is one).
bool ParseHelpSource(const std::string& text, const HelpMessageLookup& lookup, HelpSource& out,
                     std::string& error);

// The file name of a context's page, and of the contents.
std::string HelpPageName(unsigned int context);
std::string HelpContentsName();

// A whole page, with a link back to the contents.
std::string HelpPageHtml(const HelpSource& page);
// The contents: its own text, then each group (in the order of their lowest
// context) with a link to each page.
std::string HelpContentsHtml(const HelpSource& contents, const std::vector<HelpSource>& pages);

}  // namespace res
