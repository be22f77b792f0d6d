#pragma once
// CTrapDestGroup: the TCP/IP trap destinations. Its own variables (level,
// number of entries, ports, supported printer traps) stay out of files; each
// entry is filed in a section of its own (TCP/IPTrapDest1, ...).

#include <memory>
#include <vector>

#include "access/groups/trap_dest_entry_group.h"

class CTrapDestGroup : public CMibGroup {
public:
    enum Index { kLevel, kEntryCount, kPortCount, kSupportedTraps };
    CTrapDestGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    int GetEntryCount(int& n) const { return GetCount(kEntryCount, kMibMaxTrapEntries, n); }
    int GetPortCount(int& n) const { return GetCount(kPortCount, kMibMaxPorts, n); }
    int GetSupportedTraps(int& n) const { return GetInt(kSupportedTraps, n); }
    int GetAddress(int e, std::string& text) const;
    int GetPrinterTraps(int e, int& n) const;
    int GetPortsToTrap(int e, int& n) const;
    int SetAddress(int e, const std::string& text);
    int SetPrinterTraps(int e, int n);
    int SetPortsToTrap(int e, int n);
    int CheckRow(int e) const;
    static int CheckIpAddress(const std::string& text);
    int GetEntryGroupCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::unique_ptr<CTrapDestEntryGroup>> m_entries;
};
