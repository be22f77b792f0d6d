#pragma once
// Conversions between device values and the texts the pages and files use:
// dotted quads, hexadecimal forms, decimal numbers and the escaped form of a
// port's switch sequences. They know nothing of sessions, so the pages and the
// configuration files share one set of rules.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Octets = std::vector<std::uint8_t>;

// The number, or 3334 when the text is empty or holds a non-digit.
int ParseDecimal(const std::string& text, long& value);
// "a.b.c.d" into four octets, first part first. 3329 for a text longer than
// 15 characters, an empty or non-decimal part or one above 255; 3333 unless
// there are exactly three dots.
int ParseDottedQuad(const std::string& text, std::uint8_t address[4]);

// The value of one hexadecimal digit, -1 for any other character.
int HexDigitValue(char c);
// Pairs of hexadecimal digits into octets (at most 64); a lone digit at the
// end is ignored; 3334 for any other character.
int ParseHexOctets(const std::string& text, Octets& out);
// "%02X" per octet (at most limit), no separators.
std::string FormatHexOctets(const std::uint8_t* octets, std::size_t len, std::size_t limit = 128);
// "%02X" per octet (at most 85) joined by ":".
std::string FormatColonHexOctets(const std::uint8_t* octets, std::size_t len);
// The first four octets as a dotted quad ("" when fewer).
std::string FormatIpOctets(const std::uint8_t* octets, std::size_t len);

// A switch sequence for the page: printable octets stand for themselves,
// "<" is doubled, every other octet is "<n>". More than 127 octets give "".
std::string FormatEscapedOctets(const std::uint8_t* octets, std::size_t len);
// The reverse, producing at most 128 octets; a "<" that opens no valid
// sequence stays as it is.
Octets ParseEscapedText(const std::string& text);

// sysUpTime (hundredths) as "%li days %li hours %li mins %li.%li secs".
std::string FormatUpTime(std::uint32_t hundredths);
