/*
 * Converts between raw octets and the texts that pages and configuration files show: decimal and
 * dotted-quad parsing, hexadecimal in both directions, an escaped form where "<" opens a decimal
 * octet code, and an uptime text. Parsers return 0 or one of the file-local codes below. On
 * failure they leave their output untouched, though ParseHexOctets and ParseEscapedText cut long
 * results without reporting it.
 */
#include "access/session/mib_value_text.h"

#include <cstdio>

namespace {

// Equal to kMibBadDottedQuad, kMibNotThreeDots and kMibBadDigit, the codes the groups report.
constexpr int kBadDottedQuad = 3329;
constexpr int kNotThreeDots = 3333;
constexpr int kBadDigit = 3334;

std::string JoinHex(const std::uint8_t* octets, std::size_t len, std::size_t limit,
                    const char* separator) {
    std::string out;
    // Octets past limit are dropped without any report: a 200-octet value formatted with limit 128
    // gives 256 digits.
    if (len > limit) len = limit;
    char pair[3];
    for (std::size_t i = 0; i < len; ++i) {
        if (i > 0) out += separator;
        std::snprintf(pair, sizeof pair, "%02X", octets[i]);
        out += pair;
    }
    return out;
}

}  // namespace

int ParseDecimal(const std::string& text, long& value) {
    if (text.empty()) return kBadDigit;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return kBadDigit;
        // Saturate instead of overflowing: such a value is refused by range checks anyway.
        if (v < 100000000000L) v = v * 10 + (c - '0');
    }
    value = v;
    return 0;
}

int ParseDottedQuad(const std::string& text, std::uint8_t address[4]) {
    if (text.size() > 15) return kBadDottedQuad;
    int dots = 0;
    for (char c : text)
        if (c == '.') ++dots;
    if (dots != 3) return kNotThreeDots;
    std::uint8_t parts[4];
    std::size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t end = text.find('.', pos);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(pos, end - pos);
        long v = 0;
        if (ParseDecimal(part, v) != 0 || v > 255) return kBadDottedQuad;
        parts[i] = static_cast<std::uint8_t>(v);
        pos = end + 1;
    }
    // Copied only after all four parts have read, so a failed parse leaves address unchanged.
    for (int i = 0; i < 4; ++i) address[i] = parts[i];
    return 0;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ParseHexOctets(const std::string& text, Octets& out) {
    Octets octets;
    // Steps two characters at a time, and the first of a pair is checked before the lone-digit
    // test. So "ABx" is refused, while "ABC" gives one octet.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = HexDigitValue(text[i]);
        if (hi < 0) return kBadDigit;
        if (i + 1 >= text.size()) break;  // a lone digit at the end
        int lo = HexDigitValue(text[i + 1]);
        if (lo < 0) return kBadDigit;
        // Pairs beyond the 64th octet are still checked for bad digits but are not stored.
        if (octets.size() < 64) octets.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    out = std::move(octets);
    return 0;
}

std::string FormatHexOctets(const std::uint8_t* octets, std::size_t len, std::size_t limit) {
    return JoinHex(octets, len, limit, "");
}

std::string FormatColonHexOctets(const std::uint8_t* octets, std::size_t len) {
    return JoinHex(octets, len, 85, ":");
}

std::string FormatIpOctets(const std::uint8_t* octets, std::size_t len) {
    if (len < 4) return {};
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

std::string FormatEscapedOctets(const std::uint8_t* octets, std::size_t len) {
    std::string out;
    // Over 127 octets yields an empty text rather than a shortened one.
    if (len > 127) return out;
    for (std::size_t i = 0; i < len; ++i) {
        std::uint8_t c = octets[i];
        if (c == '<') {
            out += "<<";
        } else if (c >= 32 && c <= 126) {
            out += static_cast<char>(c);
        } else {
            // The code is written without padding: an octet 10 becomes "<10>".
            out += '<' + std::to_string(c) + '>';
        }
    }
    return out;
}

Octets ParseEscapedText(const std::string& text) {
    Octets out;
    std::size_t i = 0;
    // Stops at 128 octets, and the rest of the text is ignored.
    while (i < text.size() && out.size() < 128) {
        char c = text[i];
        if (c == '<') {
            if (i + 1 < text.size() && text[i + 1] == '<') {
                out.push_back('<');
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            int value = 0;
            // Reads at most three digits after "<", because the loop ends when j reaches i + 4.
            while (j < text.size() && j - i <= 3 && text[j] >= '0' && text[j] <= '9') {
                value = value * 10 + (text[j] - '0');
                ++j;
            }
            std::size_t digits = j - i - 1;
            // Only "<", one to three digits and ">" with a value below 256 become an octet: "<27>"
            // gives 27. "<300>" or "<2a" fall through, the "<" is kept as itself and the following
            // characters are read normally.
            if (digits >= 1 && digits <= 3 && j < text.size() && text[j] == '>' && value < 256) {
                out.push_back(static_cast<std::uint8_t>(value));
                i = j + 1;
                continue;
            }
        }
        out.push_back(static_cast<std::uint8_t>(c));
        ++i;
    }
    return out;
}

std::string FormatUpTime(std::uint32_t t) {
    // Splits the count from the smallest unit up: 8640123 gives 23 hundredths and 86401 seconds,
    // then 1 sec and 1440 minutes, then 0 mins and 24 hours, then 0 hours and 1 day.
    unsigned long hundredths = t % 100, seconds = t / 100;
    unsigned long secs = seconds % 60, minutes = seconds / 60;
    unsigned long mins = minutes % 60, hours = minutes / 60;
    unsigned long hrs = hours % 24, days = hours / 24;
    char text[96];
    std::snprintf(text, sizeof text, "%lu days %lu hours %lu mins %lu.%lu secs", days, hrs, mins,
                  secs, hundredths);
    return text;
}
