/*
 * Builds the trap-destination variable list, probes by the NetWare level, and on refresh reads
 * every variable, adding the supported-traps variable for levels outside 1 to 3. Filing maps the
 * section id to a name and goes through the base save and load; the level and port count are not
 * filed, and the two addresses are filed as hex.
 */
#include "access/nw_groups/ipx_trap_dest_group.h"

#include "res/string_ids_mib.h"

CIpxTrapDestGroup::CIpxTrapDestGroup() {
    for (UINT id : {IDS_OID_NETWARE_LEVEL, IDS_OID_IPX_TRAP_NODE, IDS_OID_IPX_TRAP_NETWORK,
                    IDS_OID_IPX_TRAP_COL4, IDS_OID_IPX_TRAP_PRINTER_TRAPS, IDS_OID_IPX_TRAP_PORTS,
                    IDS_OID_PORT_COUNT})
        AddVariable(id);
    Exclude(kLevel);
    Exclude(kPortCount);
    FileAsHex(kNodeAddress);
    FileAsHex(kNetworkAddress);
}

int CIpxTrapDestGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CIpxTrapDestGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    // The constructor leaves seven variables, so a count equal to kSupportedTraps (7) means it is
    // not yet appended; this check keeps repeated refreshes from adding it twice.
    if ((m_nLevel < 1 || m_nLevel > 3) && GetVariableCount() == kSupportedTraps) {
        AddVariable(IDS_OID_SUPPORTED_TRAPS);
        Exclude(kSupportedTraps);
    }
    rc = GetAll(session);
    // A failed read marks the level unknown, so the next call probes again.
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

// Parses into a scratch buffer only to return the parse result.
int CIpxTrapDestGroup::CheckHex(const std::string& text) {
    Octets octets;
    return ParseHex(text, octets);
}
