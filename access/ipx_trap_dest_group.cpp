/*
 * Keeps the NetWare trap destination as a single group: level, node and network addresses, printer
 * traps, ports and port count, with supported traps possibly appended at levels outside 1 to 3.
 * The two addresses are filed apart from the base INI form. Saving and loading exclude them around
 * the base call, then write or read each one as a "<4>" value keyed by the variable's name.
 * Section maps the trap-destination id to a NetWare-numbered section and uses any other id's own
 * string.
 */
#include "access/ipx_trap_dest_group.h"

#include <cctype>

#include "platform/registry/private_profile.h"
#include "res/string_ids_mib.h"

namespace {

// These are the indexes filed by this file's own code instead of by the base filer.
constexpr int kAddresses[] = {CIpxTrapDestGroup::kNodeAddress, CIpxTrapDestGroup::kNetworkAddress};

// Returns true for an empty string, so LoadAddress tests for emptiness first.
bool IsHexText(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isxdigit(c)) return false;
    return true;
}

}  // namespace

CIpxTrapDestGroup::CIpxTrapDestGroup() {
    for (UINT id : {IDS_OID_NETWARE_LEVEL, IDS_OID_IPX_TRAP_NODE, IDS_OID_IPX_TRAP_NETWORK,
                    IDS_OID_IPX_TRAP_COL4, IDS_OID_IPX_TRAP_PRINTER_TRAPS, IDS_OID_IPX_TRAP_PORTS,
                    IDS_OID_PORT_COUNT})
        AddVariable(id);
    Exclude(kLevel);
    Exclude(kPortCount);
}

int CIpxTrapDestGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CIpxTrapDestGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    if ((m_nLevel < 1 || m_nLevel > 3) && GetVariableCount() == kSupportedTraps) {
        AddVariable(IDS_OID_SUPPORTED_TRAPS);
        Exclude(kSupportedTraps);
    }
    rc = GetAll(session);
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

std::string CIpxTrapDestGroup::Section(UINT sectionId) const {
    if (sectionId == IDS_SECTION_TRAPDEST)
        return FormatSectionName(sectionId, 0, IDS_TRAPKIND_NETWARE);
    return MibString(sectionId);
}

int CIpxTrapDestGroup::SaveToFileId(UINT sectionId, const char* file) {
    return SaveToFile(Section(sectionId).c_str(), file);
}

int CIpxTrapDestGroup::LoadFromFileId(UINT sectionId, const char* file) {
    return LoadFromFile(Section(sectionId).c_str(), file);
}

// The raw octets would be cut at their first NUL or line break in the INI form, so
// the two numbers are filed as the hexadecimal digits the page shows.
int CIpxTrapDestGroup::SaveToFile(const char* section, const char* file) {
    for (int i : kAddresses) Exclude(i);
    int result = CMibGroup::SaveToFile(section, file);
    for (int i : kAddresses) Include(i);
    for (int i : kAddresses) {
        std::string hex;
        if (GetHex(i, hex) != 0) continue;  // never read: not filed, as for any other syntax
        // Example: hex text "0000001A" is filed as "<4>0000001A".
        std::string value = "<4>";
        value.append(hex);
        std::string key = GetVariable(i)->GetName().GetText();
        // A failed write marks the result, but the other address is still written.
        if (!WritePrivateProfileString(section, key.c_str(), value.c_str(), file)) result = kMibFileWriteFailed;
    }
    return result;
}

int CIpxTrapDestGroup::LoadFromFile(const char* section, const char* file) {
    for (int i : kAddresses) Exclude(i);
    int result = CMibGroup::LoadFromFile(section, file);
    for (int i : kAddresses) Include(i);
    // A bad tag from the base load stops the load before the addresses are read.
    if (result == kMibBadTag) return result;
    for (int i : kAddresses) {
        int rc = LoadAddress(i, section, file);
        if (rc == kMibBadTag) return rc;
        if (rc != 0) result = rc;
    }
    return result;
}

// Twice as many hexadecimal digits as the unit's value has octets is our form; any
// other "<4>" text is taken as the octets themselves, as a file of raw octets holds.
int CIpxTrapDestGroup::LoadAddress(int i, const char* section, const char* file) {
    std::string key = GetVariable(i)->GetName().GetText();
    // The default "<*>" stands for a missing key; its '*' tag leaves the current value unchanged.
    std::string value = ReadPrivateProfileString(section, key.c_str(), "<*>", file);
    char tag = value.size() >= 2 ? value[1] : '\0';
    std::string text = value.size() > 3 ? value.substr(3) : std::string();
    if (tag == '*') return 0;
    if (tag != '4') return tag == '0' || tag == '2' ? kSnmpWrongSyntax : kMibBadTag;
    std::vector<BYTE> current;
    GetVariable(i)->GetBytes(current);
    // Example: a 4-octet value read from the unit expects 8 digits, so "<4>0000001A" goes through
    // SetHex, while "<4>1A" is stored as the two characters '1' and 'A'.
    if (!text.empty() && text.size() == 2 * current.size() && IsHexText(text)) return SetHex(i, text);
    DWORD len = static_cast<DWORD>(text.size());
    return SetOctets(i, reinterpret_cast<const BYTE*>(text.data()), len);
}

int CIpxTrapDestGroup::GetHex(int i, std::string& text) const {
    BYTE octets[kMaxOctets];
    DWORD len = sizeof octets;
    int rc = GetOctets(i, octets, len);
    if (rc == 0) text = FormatHex(octets, len);
    return rc;
}

int CIpxTrapDestGroup::SetHex(int i, const std::string& text) {
    Octets octets;
    int rc = ParseHex(text, octets);
    if (rc != 0) return rc;
    DWORD len = static_cast<DWORD>(octets.size());
    return SetOctets(i, octets.data(), len);
}

// Static: parses only to validate, discarding the octets.
int CIpxTrapDestGroup::CheckHex(const std::string& text) {
    Octets octets;
    return ParseHex(text, octets);
}
