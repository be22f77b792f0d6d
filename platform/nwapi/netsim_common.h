#pragma once
// Pieces shared by the simulated NetWare world and the simulated StreetTalk
// directory: store files (line-oriented, tab-separated, replaced atomically),
// salted password digests (PBKDF2-HMAC-SHA256 from OpenSSL), case-insensitive
// names, the fault knob and the call log that tests read.

#include <cstdint>
#include <string>
#include <vector>

namespace netsim {

// Lines of a store file split at tabs; a missing file gives no lines.
std::vector<std::vector<std::string>> ReadStoreFile(const std::string& path);
std::string JoinTabs(const std::vector<std::string>& fields);

// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>"; an empty password
// stays empty (no password set).
std::string MakePasswordDigest(const std::string& password);
bool CheckPassword(const std::string& digest, const std::string& password);

bool EqualNoCase(const std::string& a, const std::string& b);
std::string Upper(std::string text);
// '*' any run, '?' one character, case-insensitive.
bool MatchPattern(const std::string& pattern, const std::string& text);

std::string Hex(const uint8_t* data, size_t size);
std::vector<uint8_t> Unhex(const std::string& text);
uint32_t ParseNumber(const std::string& text);  // decimal, or hexadecimal with 0x

// Fault knob: call `call` fails with `code` on its k-th call since the store was read.
struct Fault {
    std::string call;
    int k = 1;
    int32_t code = 0;
    int seen = 0;
};
// Counts this call against the faults; true (and *code) when it must fail now.
bool TakeFault(std::vector<Fault>& faults, const std::string& call, int32_t* code);

// Appends "<call>\t<arguments>\t<result>" to <root>/calls.log.
void LogCall(const std::string& root, const std::string& call, const std::string& arguments,
             int32_t result);

// A directory entry of `parent` whose name equals `name` ignoring case, else "".
std::string FindEntryNoCase(const std::string& parent, const std::string& name);

}  // namespace netsim
