/*
 * Converts the NDS print-server name between the device's UTF-16LE octets and UTF-8 text, refusing
 * any input that does not convert exactly. It files that name itself, while the base class files
 * the tree and file server. The constructor excludes the name and the serial number from base
 * filing. Saving writes the name entry before the base section, and loading sets the name before
 * the base load; in both, a base error outranks the name's.
 */
#include "access/nw_groups/nds_group.h"

#include "platform/core/text_codec.h"
#include "platform/registry/private_profile.h"
#include "res/string_ids_mib.h"

namespace {

// These numbers go straight to AddVariable as the first three variables, in Index order.
constexpr UINT kOidNdsName = 4157;        // .6.3.2.4.13.0
constexpr UINT kOidNdsTree = 4158;        // .6.3.2.4.14.0
constexpr UINT kOidNdsFileServer = 4159;  // .6.3.2.4.15.0

// One code point from UTF-8 at i; false on a malformed, overlong or surrogate sequence.
bool NextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
    // Reads at most four bytes: the lead byte fixes how many continuation bytes follow and the
    // least value that length may encode.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int extra;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return false;
    }
    // Every continuation byte must lie inside s: for a lone 0xC3 at the end, i + 1 equals the size
    // and the sequence is refused.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return false;
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms, such as C0 80 decoding to 0, below the two-byte minimum 0x80. It
    // also refuses code points above 0x10FFFF and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

// Expects cp below 0x110000, which its caller's surrogate decoding always yields.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool CNdsGroup::Utf16LeToUtf8(const std::vector<BYTE>& octets, std::string& text) {
    // An odd octet count cannot hold whole code units, and more than kMaxNameUnits units (510
    // octets) is refused whole.
    if (octets.size() % 2 != 0 || octets.size() / 2 > kMaxNameUnits) return false;
    std::string out;
    for (size_t i = 0; i < octets.size(); i += 2) {
        char32_t u = octets[i] | octets[i + 1] << 8;
        // A low surrogate with no high one before it is refused.
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 >= octets.size()) return false;
            const char32_t low = octets[i + 2] | octets[i + 3] << 8;
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the
            // extra step of i skips the low unit.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, u);
    }
    // text changes only on success.
    text = out;
    return true;
}

bool CNdsGroup::Utf8ToUtf16Le(const std::string& text, std::vector<BYTE>& octets) {
    std::vector<BYTE> out;
    auto unit = [&out](char32_t u) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    };
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        if (!NextCodePoint(text, i, cp)) return false;
        if (cp >= 0x10000) {
            // Code points past 0xFFFF split into a surrogate pair: 0x1F600 gives D83D then DE00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
        // Checked after each code point, so a pair that passes 255 units refuses the whole text.
        if (out.size() / 2 > kMaxNameUnits) return false;
    }
    octets = out;
    return true;
}

CNdsGroup::CNdsGroup() {
    AddVariable(kOidNdsName);
    AddVariable(kOidNdsTree);
    AddVariable(kOidNdsFileServer);
    AddVariable(IDS_OID_SERIAL_NUMBER);
    // The name is filed by this class's own save and load, and the serial number is read only.
    Exclude(kPrintServerName);
    Exclude(kSerialNumber);
}

int CNdsGroup::Refresh(CSnmpSession& session) {
    // The probe's result is ignored: the read goes ahead either way, and only its result is
    // returned.
    Probe(session, -1);
    int rc = GetAll(session);
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CNdsGroup::GetPrintServerName(std::string& text) const {
    CSnmpVar* var = GetVariable(kPrintServerName);
    // A variable not holding octets, such as one never read, gives no name.
    if (var->GetSyntax() != SNMP_SYNTAX_OCTETS) return kSnmpNoValue;
    std::vector<BYTE> octets;
    var->GetBytes(octets);
    return Utf16LeToUtf8(octets, text) ? 0 : kSnmpNoValue;
}

int CNdsGroup::SetPrintServerName(const std::string& text) {
    std::vector<BYTE> octets;
    if (!Utf8ToUtf16Le(text, octets)) return kSnmpNoValue;
    const DWORD len = static_cast<DWORD>(octets.size());
    return SetOctets(kPrintServerName, octets.data(), len);
}

int CNdsGroup::SaveToFileId(UINT sectionId, const char* file) {
    const std::string section = MibString(sectionId);
    CSnmpVar* var = GetVariable(kPrintServerName);
    // A group never read from the unit (the NetWare client absent) has no
    // name to file: an empty entry would clear the name where it is restored.
    int result = 0;
    if (var->GetSyntax() == SNMP_SYNTAX_OCTETS) {
        std::string name, value;
        // A name that fails to convert is filed as an empty entry.
        if (GetPrintServerName(name) != 0) name.clear();
        // The name as text, through the same rule as every octet string.
        if (!FileOctets(Octets(name.begin(), name.end()), value))
            result = kSnmpNoValue;
        else if (!WritePrivateProfileString(section.c_str(), var->GetName().GetText().c_str(),
                                            value.c_str(), file))
            result = kMibFileWriteFailed;
    }
    // The base section is saved even when the name entry failed.
    const int rc = CMibGroup::SaveToFile(section.c_str(), file);
    return rc != 0 ? rc : result;
}

int CNdsGroup::LoadFromFileId(UINT sectionId, const char* file) {
    const std::string section = MibString(sectionId);
    const std::string key = GetVariable(kPrintServerName)->GetName().GetText();
    // "<*>" marks an absent key, which leaves the held name as it is.
    const std::string value = ReadPrivateProfileString(section.c_str(), key.c_str(), "<*>", file);
    int result = 0;
    // The first three characters are the tag's place, skipped as they stand,
    // so a name filed without its tag still lets the tree and server load.
    Octets octets;
    if (value != "<*>") {
        // When the value is shorter than 3 or not in the filed-octet form, the text after its
        // first three characters becomes the raw name.
        if (value.size() < 3 || !ReadFiledOctets(value, octets)) {
            const std::string text = value.size() > 3 ? value.substr(3) : std::string();
            octets.assign(text.begin(), text.end());
        }
        result =
            SetPrintServerName(textcodec::OutsideToUtf8(std::string(octets.begin(), octets.end())));
    }
    int rc = CMibGroup::LoadFromFile(section.c_str(), file);
    return rc != 0 ? rc : result;
}
