#pragma once
// CProtocolListGroup: the number of protocols the print server carries and
// the JetAdmin switch, with the protocol table read in a second stage.

#include <memory>

#include "access/groups/protocol_table_group.h"

// Protocol types as the table reports them.
enum ProtocolType : int {
    kProtocolTcpIp = 1,
    kProtocolNetWare = 2,
    kProtocolVines = 3,
    kProtocolLanManager = 4,
    kProtocolEtherTalk = 5,
};

class CProtocolListGroup : public CMibGroup {
public:
    enum Index { kLevel, kProtocolCount, kJetAdmin };
    CProtocolListGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;

    int GetProtocolCount(int& n) const { return GetCount(kProtocolCount, kMibMaxProtocols, n); }
    int GetName(int row, std::string& text) const;
    int GetType(int row, int& type) const;
    int CheckRow(int row) const;
    int GetJetAdminEnabled(int& n) const { return GetInt(kJetAdmin, n); }
    int SetJetAdminEnabled(int n) { return SetInt(kJetAdmin, n); }
    const CProtocolTableGroup* GetTable() const { return m_pTable.get(); }
    int GetRowCount() const { return m_nCount; }

    // Cleared by the SNMP Traps page when the e-mail trap group cannot be read.
    BOOL m_bEmailAlerts = TRUE;

private:
    int m_nCount = 0;
    std::unique_ptr<CProtocolTableGroup> m_pTable;
};
