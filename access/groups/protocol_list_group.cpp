/*
 * Reads the scalar group first, then builds and refreshes a protocol table sized by the count it
 * read.
 */
#include "access/groups/protocol_list_group.h"

#include "res/string_ids_mib.h"

CProtocolListGroup::CProtocolListGroup() {
    for (UINT id : {IDS_OID_GENERAL_LEVEL, IDS_OID_PROTOCOL_COUNT, IDS_OID_JETADMIN})
        AddVariable(id);
    Exclude(kLevel);
    Exclude(kProtocolCount);
}

int CProtocolListGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CProtocolListGroup::Refresh(CSnmpSession& session) {
    int rc = CMibGroup::Refresh(session);
    if (rc != 0) return rc;
    // The table is built once, on the first Refresh that reads a count above 0. It is never
    // resized if the count later changes.
    if (m_pTable == nullptr) {
        int count = 0;
        if (GetProtocolCount(count) == 0 && count > 0) {
            m_nCount = count;
            m_pTable = std::make_unique<CProtocolTableGroup>(count);
        }
    }
    if (m_pTable != nullptr) return m_pTable->Refresh(session);
    return 0;
}

int CProtocolListGroup::CheckRow(int row) const {
    // Rows also need the table, so every row lookup fails until the table exists.
    if (row < 0 || row >= m_nCount || m_pTable == nullptr) return kMibRowOutOfRange;
    return 0;
}

int CProtocolListGroup::GetName(int row, std::string& text) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pTable->GetName(row, text);
}

int CProtocolListGroup::GetType(int row, int& type) const {
    int rc = CheckRow(row);
    return rc != 0 ? rc : m_pTable->GetType(row, type);
}
