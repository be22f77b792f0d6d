/*
 * Converts bytes of unknown encoding to and from UTF-8 display text, and compares names ignoring
 * case. Incoming bytes are tested with IsValidUtf8, and those that fail are read through kHigh as
 * Windows-1252. On the way back, the text is first checked against what the original showed, and
 * otherwise re-encoded in the original's code. FoldCase and CompareNoCase give a locale-free
 * order, and CollateNoCase adds a per-thread QCollator with CompareNoCase as tie-breaker.
 * NextCodePoint relies on input IsValidUtf8 has already accepted, and both of its callers check
 * that first.
 */
#include "platform/core/text_codec.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdint>

namespace textcodec {

namespace {

// 0x80 to 0x9F; 0 marks a byte the code page leaves undefined.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Writes one to three bytes, enough for code points below U+10000; for example U+00E9 becomes 0xC3
// 0xA9. FoldCase writes the four-byte form itself.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of valid UTF-8 at i, which moves past it.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto b = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length, and the mask 0x7F >> len keeps 5, 4 or 3 payload bits for
    // lengths 2, 3 and 4.
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    // The loop stops at the end of text, so a truncated sequence never reads past it.
    for (size_t k = 1; k < len && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    i += len;
    return c;
}

// The Windows-1252 byte that reads as c, or -1.
int Windows1252Byte(char32_t c) {
    // Code points below 0x80 and from 0xA0 to 0xFF are the same byte, so only 0x80 to 0x9F needs
    // the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // An undefined entry matches its own C1 control, mirroring Windows1252ToUtf8: c = 0x81 finds
    // kHigh[1] zero and returns 0x81.
    for (int b = 0x80; b <= 0x9F; ++b)
        if (kHigh[b - 0x80] ? kHigh[b - 0x80] == c : c == static_cast<char32_t>(b)) return b;
    return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        char32_t c;
        // Lead bytes 0xC0 and 0xC1 could only start overlong two-byte forms, so excluding them
        // here means len 2 needs no later check; 0xF5 and above fall to the rejection.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input is invalid.
        if (i + len > n) return false;
        // Each trailing byte must be 10xxxxxx; ED A0 80 passes this and builds c = 0xD800, which
        // the surrogate test below rejects.
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Non-ASCII bytes grow to two or three bytes, so this reserves for about half of them; more
    // input just grows the string.
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        // Bytes the table leaves at 0 fall through and are written as the code point of the same
        // value.
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

Encoding EncodingOf(std::string_view bytes) {
    return IsValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

std::string OutsideToUtf8(std::string_view bytes) {
    // Valid UTF-8, plain ASCII included, is passed through unchanged.
    if (EncodingOf(bytes) == Encoding::Utf8) return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::string Utf8ToEncoding(std::string_view text, Encoding encoding) {
    // Text that is not valid UTF-8 cannot be decoded per code point, so it goes back unchanged.
    if (encoding == Encoding::Utf8 || !IsValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const int b = Windows1252Byte(NextCodePoint(text, i));
        // One character without a byte abandons the partial output and returns the whole text as
        // UTF-8.
        if (b < 0) return std::string(text);
        out += static_cast<char>(b);
    }
    return out;
}

std::string Utf8ToOutside(std::string_view text, std::string_view original) {
    // Comparing against the decoded original first makes an unedited value return its exact bytes,
    // even where re-encoding could give other ones.
    if (text == OutsideToUtf8(original)) return std::string(original);
    return Utf8ToEncoding(text, EncodingOf(original));
}

std::string Utf8ToName(std::string_view text, std::string_view original) {
    if (text == OutsideToUtf8(original)) return std::string(original);
    // An empty or plain-ASCII original tells nothing about its code, so the name is tried in
    // Windows-1252; a non-ASCII original keeps its detected code.
    const bool ascii = std::all_of(original.begin(), original.end(),
                                   [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    return Utf8ToEncoding(text, ascii ? Encoding::Windows1252 : EncodingOf(original));
}

}  // namespace textcodec

namespace textcodec {

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    if (!IsValidUtf8(text)) {
        // With the code unknown, only ASCII a-z are raised and every other byte is kept.
        for (char c : text) folded += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return folded;
    }
    for (size_t i = 0; i < text.size();) {
        const char32_t c = QChar::toUpper(NextCodePoint(text, i));
        // AppendUtf8 stops at three bytes, so code points from U+10000 are written in four-byte
        // form here.
        if (c < 0x10000) {
            AppendUtf8(folded, c);
        } else {
            folded += static_cast<char>(0xF0 | (c >> 18));
            folded += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            folded += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            folded += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return folded;
}

int CompareNoCase(std::string_view a, std::string_view b) {
    // Byte order of the folded forms, not a language order.
    return FoldCase(a).compare(FoldCase(b));
}

int CollateNoCase(std::string_view a, std::string_view b) {
    // One collator per thread: a QCollator is not to be shared between threads.
    thread_local QCollator collator = [] {
        QLocale locale = QLocale::system();
        // The C locale is replaced by English before the collator is built.
        if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
        QCollator c(locale);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    // Both sides are decoded to display text first, so a Windows-1252 name collates by its
    // characters rather than its bytes.
    const std::string ua = OutsideToUtf8(a), ub = OutsideToUtf8(b);
    const int order =
        collator.compare(QString::fromUtf8(ua.data(), static_cast<qsizetype>(ua.size())),
                         QString::fromUtf8(ub.data(), static_cast<qsizetype>(ub.size())));
    // Ties go to CompareNoCase on the raw bytes, so 0 comes back only when the folded bytes match.
    return order != 0 ? order : CompareNoCase(a, b);
}

}  // namespace textcodec
