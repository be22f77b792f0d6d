#include "res/string_table_parse.h"

#include <algorithm>
#include <map>

namespace res {

namespace {

constexpr unsigned long kMaxId = 65535;  // string ids are 16-bit

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Resolves the escapes of one text; returns an empty reason on success.
std::string Unescape(const std::string& raw, std::string& text) {
    text.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i == raw.size()) return "backslash at end of text";
        char e = raw[i];
        switch (e) {
            case 't':
                text += '\t';
                break;
            case 'n':
                text += '\n';
                break;
            case 'r':
                text += '\r';
                break;
            case '\\':
                text += '\\';
                break;
            case '"':
                text += '"';
                break;
            case 'x': {
                int hi = i + 1 < raw.size() ? HexValue(raw[i + 1]) : -1;
                int lo = i + 2 < raw.size() ? HexValue(raw[i + 2]) : -1;
                if (hi < 0 || lo < 0) return "\\x needs two hexadecimal digits";
                int v = hi * 16 + lo;
                if (v == 0) return "a text cannot hold a NUL byte";
                text += static_cast<char>(v);
                i += 2;
                break;
            }
            default: {
                if (!IsOctal(e)) return std::string("unknown escape \\") + e;
                int v = 0, n = 0;
                while (n < 3 && i < raw.size() && IsOctal(raw[i])) {
                    v = v * 8 + (raw[i] - '0');
                    ++i;
                    ++n;
                }
                --i;
                if (v == 0 || v > 255) return "octal escape out of range";
                text += static_cast<char>(v);
            }
        }
    }
    return {};
}

}  // namespace

bool ParseStringTable(const std::string& source, std::vector<ParsedString>& out,
                      std::string& error) {
    out.clear();
    std::map<unsigned int, int> seen;  // id -> line
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;

        auto fail = [&](const std::string& why) {
            error = std::to_string(lineNo) + ": " + why;
            out.clear();
            return false;
        };
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) return fail("expected <id><tab><text>");
        std::string idText = line.substr(0, tab);
        if (idText.empty() || idText.size() > 5 ||
            !std::all_of(idText.begin(), idText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail("bad string id \"" + idText + "\"");
        unsigned long id = std::stoul(idText);
        if (id == 0 || id > kMaxId) return fail("string id " + idText + " out of range 1..65535");

        ParsedString entry;
        entry.id = static_cast<unsigned int>(id);
        entry.line = lineNo;
        std::string why = Unescape(line.substr(tab + 1), entry.text);
        if (!why.empty()) return fail(why);
        auto [it, fresh] = seen.emplace(entry.id, lineNo);
        if (!fresh)
            return fail("duplicate string id " + idText + " (first on line " +
                        std::to_string(it->second) + ")");
        out.push_back(std::move(entry));
    }
    std::sort(out.begin(), out.end(),
              [](const ParsedString& a, const ParsedString& b) { return a.id < b.id; });
    error.clear();
    return true;
}

std::string EmitStringTable(const std::vector<ParsedString>& entries, const std::string& symbol) {
    std::string s;
    s += "// Generated from the string table text; do not edit.\n";
    s += "#include \"res/string_table.h\"\n\n";
    s += "namespace res {\n\n";
    s += "extern const StringEntry " + symbol + "[];\n";
    s += "extern const std::size_t " + symbol + "Size;\n\n";
    s += "const StringEntry " + symbol + "[] = {\n";
    for (const ParsedString& e : entries) {
        s += "    {" + std::to_string(e.id) + "u, \"";
        for (unsigned char c : e.text) {
            // Octal escapes always take three digits, so they never swallow
            // a following digit; everything outside printable ASCII is escaped.
            if (c == '\\' || c == '"' || c == '?' || c < 0x20 || c >= 0x7f) {
                char buf[5] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                               static_cast<char>('0' + ((c >> 3) & 7)),
                               static_cast<char>('0' + (c & 7)), 0};
                s += buf;
            } else {
                s += static_cast<char>(c);
            }
        }
        s += "\", " + std::to_string(e.text.size()) + "u},\n";
    }
    if (entries.empty()) s += "    {0u, \"\", 0u},\n";  // no zero-length arrays
    s += "};\n\n";
    s += "const std::size_t " + symbol + "Size = " + std::to_string(entries.size()) + ";\n\n";
    s += "}  // namespace res\n";
    return s;
}

}  // namespace res
