/*
 * Turns a help source file into HTML. ParseHelpSource reads the title and header lines, then feeds
 * each body line to a CBodyWriter, which groups lines into paragraphs, plain lists and definition
 * lists and escapes their text. A term written as #id is replaced by that string-table message in
 * quotes, with its placeholders shown as an ellipsis. Document wraps a title and body into a full
 * page. HelpContentsHtml adds, after the contents page's own body, one heading per group with a
 * link to each page's lowest context, under the file name HelpPageName gives.
 */
#include "res/help_page.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace res {

namespace {

// Replaces the four listed characters with entities; every other character, the single quote
// included, is copied as is.
std::string Escape(const std::string& s) {
    struct Entity {
        char c;
        const char* text;
    };
    static constexpr Entity kEntities[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const Entity* e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                       [c](const Entity& x) { return x.c == c; });
        if (e != std::end(kEntities))
            out.append(e->text);
        else
            out.push_back(c);
    }
    return out;
}

// Strips spaces, tabs and carriage returns at both ends; a string made only of these gives an
// empty string.
std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const char* prefix) {
    // rfind from position 0 can only match at the start, so this tests the prefix without
    // searching the rest of the string.
    return s.rfind(prefix, 0) == 0;
}

// Placeholders of a message template read as an ellipsis.
std::string ShownMessage(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % followed by one of the listed letters becomes ... and both characters are consumed;
        // any other % stays. A line break becomes one space unless a space is already there, so
        // "Cannot open %s\n" shows as "Cannot open ..." after the final trim.
        if (text[i] == '%' && i + 1 < text.size() &&
            std::string("sidulc12").find(text[i + 1]) != std::string::npos) {
            out.append("...");
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return Trim(out);
}

// The body is built block by block: a paragraph, a list, a heading.
class CBodyWriter {
public:
    void Paragraph(const std::string& line) {
        // Consecutive paragraph lines are joined with one space; coming from a list or from
        // nothing, the open block is closed first.
        if (m_kind != Kind::Paragraph) {
            Close();
            m_kind = Kind::Paragraph;
        } else {
            m_text.push_back(' ');
        }
        m_text.append(line);
    }
    void Item(std::string term, std::string text) {
        // An empty term makes a plain list item, any other a definition; switching between the two
        // closes one list and opens the other.
        const Kind kind = term.empty() ? Kind::List : Kind::Terms;
        if (m_kind != kind) {
            Close();
            m_kind = kind;
            m_out << (kind == Kind::List ? "<ul>\n" : "<dl>\n");
        }
        // Writes out the previous item before this one replaces its term and text.
        FlushItem();
        m_term = std::move(term);
        m_text = std::move(text);
        m_inItem = true;
    }
    bool Continue(const std::string& line) {
        // Only a line that follows an open item continues it; after a blank line Close has ended
        // the item, so the caller makes the line a paragraph instead.
        if (!m_inItem) return false;
        m_text.push_back(' ');
        m_text.append(line);
        return true;
    }
    void Heading(const std::string& text) {
        Close();
        m_out << "<h2>" << Escape(text) << "</h2>\n";
    }
    void Close() {
        // The pending item goes out first, while m_kind still names its list, so it gets the right
        // tags before the list's closing tag.
        FlushItem();
        if (m_kind == Kind::Paragraph) m_out << "<p>" << Escape(m_text) << "</p>\n";
        if (m_kind == Kind::List) m_out << "</ul>\n";
        if (m_kind == Kind::Terms) m_out << "</dl>\n";
        m_kind = Kind::None;
        m_text.clear();
    }
    std::string Take() {
        Close();
        return m_out.str();
    }

private:
    enum class Kind { None, Paragraph, List, Terms };
    // The term is written unescaped because the parser either escapes it or builds it from
    // entities and an escaped message.
    void FlushItem() {
        if (!m_inItem) return;
        if (m_kind == Kind::List)
            m_out << "<li>" << Escape(m_text) << "</li>\n";
        else
            m_out << "<dt>" << m_term << "</dt><dd>" << Escape(m_text) << "</dd>\n";
        m_inItem = false;
        m_text.clear();
        m_term.clear();
    }
    std::ostringstream m_out;
    Kind m_kind = Kind::None;
    bool m_inItem = false;
    std::string m_term;  // already HTML
    std::string m_text;
};

// The title is escaped for both the title element and the h1; body is inserted as given, so it
// must already be HTML.
std::string Document(const std::string& title, const std::string& body, bool linkToContents) {
    std::string out;
    out.append("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    out.append(Escape(title));
    out.append(
        "</title>\n<style>body{font-family:sans-serif;max-width:46em;margin:1em auto;"
        "padding:0 1em}dt{font-weight:bold;margin-top:.5em}dd{margin-left:1.5em}</style>\n"
        "</head>\n<body>\n");
    if (linkToContents) {
        out.append("<p><a href=\"");
        out.append(HelpContentsName());
        out.append("\">Contents</a></p>\n");
    }
    out.append("<h1>");
    out.append(Escape(title));
    out.append("</h1>\n");
    out.append(body);
    out.append("</body>\n</html>\n");
    return out;
}

// Gives 0 for a page with no contexts, as the contents page has.
unsigned int LowestContext(const HelpSource& page) {
    return page.contexts.empty() ? 0u
                                 : *std::min_element(page.contexts.begin(), page.contexts.end());
}

}  // namespace

bool ParseHelpSource(const std::string& text, const HelpMessageLookup& lookup, HelpSource& out,
                     std::string& error) {
    // out is reset first, so nothing from an earlier parse survives, even on failure.
    out = HelpSource();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool header = true;
    CBodyWriter body;
    auto fail = [&](const std::string& why) {
        error = std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Drops a carriage return left by CRLF files before trimming; raw keeps its leading blanks
        // for the indentation test below.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = Trim(raw);
        if (lineNo == 1) {
            if (!StartsWith(line, "# ") || Trim(line.substr(2)).empty())
                return fail("the first line must be \"# \" and the title");
            out.title = Trim(line.substr(2));
            continue;
        }
        // Header lines are read only until the first other line after the title; a blank line
        // there also ends the header, and a later @ line is taken as body text.
        if (header && StartsWith(line, "@")) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "@context") {
                unsigned int n = 0;
                while (words >> n) out.contexts.push_back(n);
                if (!words.eof() || out.contexts.empty())
                    return fail("@context takes one or more numbers");
            } else if (key == "@group") {
                // The group is the rest of the line after the key, so it may contain spaces.
                out.group = Trim(line.substr(key.size()));
                if (out.group.empty()) return fail("@group takes a name");
            } else if (key == "@contents") {
                out.contents = true;
            } else {
                return fail(std::string("unknown header ").append(key));
            }
            continue;
        }
        header = false;
        if (line.empty()) {
            body.Close();
        } else if (StartsWith(line, "## ")) {
            body.Heading(Trim(line.substr(3)));
        } else if (StartsWith(line, "- ")) {
            std::string item = Trim(line.substr(2));
            const std::size_t sep = item.find(" :: ");
            if (sep == std::string::npos) {
                body.Item(std::string(), item);
                continue;
            }
            std::string term = Trim(item.substr(0, sep));
            std::string html;
            // A term of # and digits only is a message id: for "- #5507 :: text", lookup(5507)
            // must give a string, shown in curly quotes; no lookup or no such id fails the file. A
            // lone # is a plain term.
            if (term.size() > 1 && term[0] == '#' &&
                term.find_first_not_of("0123456789", 1) == std::string::npos) {
                const unsigned int id = static_cast<unsigned int>(std::stoul(term.substr(1)));
                std::optional<std::string> message = lookup ? lookup(id) : std::nullopt;
                if (!message) return fail(std::string("no string ").append(term.substr(1)));
                html.assign("&ldquo;").append(Escape(ShownMessage(*message))).append("&rdquo;");
            } else {
                html = Escape(term);
            }
            body.Item(html, Trim(item.substr(sep + 4)));
        } else if (StartsWith(raw, "  ")) {
            if (!body.Continue(line)) body.Paragraph(line);
        } else {
            body.Paragraph(line);
        }
    }
    // A file of no lines at all; a file with only a title passes this but fails the next check.
    if (lineNo == 0) return fail("empty file");
    // Fails when a file has both @contents and @context, or neither.
    if (out.contents == !out.contexts.empty())
        return fail("a help file names its contexts (@context) or is the contents (@contents)");
    if (!out.contents && out.group.empty()) return fail("a page needs a @group");
    // Take closes whatever block is still open at the end of the file.
    out.body = body.Take();
    return true;
}

std::string HelpPageName(unsigned int context) {
    std::string name("context");
    return name.append(std::to_string(context)).append(".html");
}

std::string HelpContentsName() {
    return "index.html";
}

std::string HelpPageHtml(const HelpSource& page) {
    return Document(page.title, page.body, true);
}

std::string HelpContentsHtml(const HelpSource& contents, const std::vector<HelpSource>& pages) {
    std::vector<const HelpSource*> order;
    for (const HelpSource& p : pages) order.push_back(&p);
    // Stable, so pages with the same lowest context keep their input order.
    std::stable_sort(order.begin(), order.end(), [](const HelpSource* a, const HelpSource* b) {
        return LowestContext(*a) < LowestContext(*b);
    });
    // Groups follow the order of their first page in the sorted list: pages with contexts {7,2} in
    // Views and {5} in Files give Views then Files, the first linked as context2.html.
    std::vector<std::string> groups;
    for (const HelpSource* p : order)
        if (std::find(groups.begin(), groups.end(), p->group) == groups.end())
            groups.push_back(p->group);
    std::string body = contents.body;
    for (const std::string& group : groups) {
        body.append("<h2>").append(Escape(group)).append("</h2>\n<ul>\n");
        for (const HelpSource* p : order) {
            if (p->group != group) continue;
            // Each page is linked by its lowest context only, though the generator writes a copy
            // of it for every context it names.
            body.append("<li><a href=\"").append(HelpPageName(LowestContext(*p))).append("\">");
            body.append(Escape(p->title)).append("</a></li>\n");
        }
        body.append("</ul>\n");
    }
    // No link back, since this page is the contents itself.
    return Document(contents.title, body, false);
}

}  // namespace res
