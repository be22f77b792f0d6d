/*
 * Shared helpers of the simulated NetWare store. They cover tab-separated store lines, salted
 * PBKDF2-HMAC-SHA256 password digests through OpenSSL, case-insensitive name comparison and
 * wildcard matching, hex text, number parsing, injected faults, a per-call log, and
 * case-insensitive lookup of folder entries. The functions keep no state of their own; fault
 * counters live in the vector the caller passes.
 */
#include "platform/nwapi/netsim_common.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace netsim {

namespace {
// Enough to make a stolen store costly, few enough for tests that seed many users.
constexpr int kIterations = 2000;
constexpr size_t kSaltSize = 16;
constexpr size_t kDigestSize = 32;

// Keeps empty fields: "a\t\tb" gives "a", "" and "b", and an empty line gives one empty field.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(separator, start);
        fields.push_back(
            line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

bool Derive(const std::string& password, const std::vector<uint8_t>& salt, int iterations,
            uint8_t* out) {
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(kDigestSize), out) == 1;
}
}  // namespace

// A file that cannot be opened reads as no lines. A trailing CR is dropped, and blank lines and
// lines starting with '#' are skipped.
std::vector<std::vector<std::string>> ReadStoreFile(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        lines.push_back(Split(line, '\t'));
    }
    return lines;
}

// Produces one line ending in a newline; splitting it again at tabs gives the same fields back
// only when no field holds a tab.
std::string JoinTabs(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) line += '\t';
        line += fields[i];
    }
    return line + "\n";
}

std::string MakePasswordDigest(const std::string& password) {
    if (password.empty()) return {};
    std::vector<uint8_t> salt(kSaltSize);
    uint8_t digest[kDigestSize];
    // If random bytes or the derivation fail, "!" is returned; it splits into a single part, so
    // CheckPassword rejects every password against it.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1 ||
        !Derive(password, salt, kIterations, digest))
        return "!";  // matches nothing
    // The text is "pbkdf2-sha256$2000$", then 32 hex digits of salt, "$" and 64 hex digits of
    // digest.
    return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + Hex(salt.data(), salt.size()) +
           "$" + Hex(digest, sizeof digest);
}

bool CheckPassword(const std::string& digest, const std::string& password) {
    if (digest.empty()) return password.empty();
    const auto parts = Split(digest, '$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
    // The iteration count comes from the stored text, so digests made with another count still
    // verify.
    const int iterations = std::atoi(parts[1].c_str());
    const auto salt = Unhex(parts[2]);
    const auto expected = Unhex(parts[3]);
    if (iterations <= 0 || salt.empty() || expected.size() != kDigestSize) return false;
    uint8_t actual[kDigestSize];
    if (!Derive(password, salt, iterations, actual)) return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return CRYPTO_memcmp(actual, expected.data(), kDigestSize) == 0;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Glob matching, ignoring case, where '?' matches one character and '*' any run. On a mismatch it
// returns to the last '*' and lets that star take one more character. For pattern "Q*2" and text
// "Q12", '1' fails against '2', the star takes '1', then '2' matches and the pattern is used up,
// so the result is true.
bool MatchPattern(const std::string& pattern, const std::string& text) {
    size_t p = 0, t = 0, star = std::string::npos, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                      std::tolower(static_cast<unsigned char>(text[t])))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::string Hex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::vector<uint8_t> Unhex(const std::string& text) {
    std::vector<uint8_t> out;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Reads two digits at a time, so an odd last character is ignored; any non-hex digit empties
    // the whole result.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return out;
}

uint32_t ParseNumber(const std::string& text) {
    // Base 0 takes "0x12" as 18 and "010" as 8, and text that is not a number gives 0. The cast
    // keeps the low 32 bits, so "-1" becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 0));
}

bool TakeFault(std::vector<Fault>& faults, const std::string& call, int32_t* code) {
    bool fail = false;
    for (auto& f : faults) {
        if (f.call != call) continue;
        // Every entry for this call counts the call, and each fires only on its own k-th call;
        // when several fire at once, the code of the last one wins.
        if (++f.seen == f.k) {
            fail = true;
            *code = f.code;
        }
    }
    return fail;
}

void LogCall(const std::string& root, const std::string& call, const std::string& arguments,
             int32_t result) {
    // An empty root turns logging off.
    if (root.empty()) return;
    // One appending write per line, so lines of two threads never interleave;
    // a plain descriptor spares the stream's extra calls on every line.
    const std::string line = call + "\t" + arguments + "\t" + std::to_string(result) + "\n";
    const int fd =
        ::open((root + "/calls.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    if (::write(fd, line.data(), line.size()) < 0) {
        // A log line lost is no reason to fail the call it records.
    }
    ::close(fd);
}

std::string FindEntryNoCase(const std::string& parent, const std::string& name) {
    DIR* dir = ::opendir(parent.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (EqualNoCase(e->d_name, name)) {
            found = e->d_name;
            // An exact-case match ends the search. Without one, the result is the last
            // case-insensitive match in readdir order, or empty when there is none or the folder
            // cannot be opened.
            if (found == name) break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace netsim
