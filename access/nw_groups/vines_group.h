#pragma once
// CVinesGroup: the print server's VINES login (StreetTalk user name and the
// write-only password), its VINES state and routing, and the print services
// it offers: a CVinesServiceTableGroup made at the first successful read and,
// for the diagnostics sheet, one CVinesServiceStatusGroup per row.
//
// The password never joins the list for a read: it is bound when the group is
// built and appended only for the write or file save that carries it. Once
// set, it is sent with every later write. The routing in use is a status
// value: it is filed for the record and never restored, since the device
// refuses it and the whole VINES write would fail.

#include <memory>
#include <string>
#include <vector>

#include "access/nw_groups/vines_service_status_group.h"
#include "access/nw_groups/vines_service_table_group.h"

class CVinesGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kEnabled,
        kUserName,
        kServiceCount,
        kErrorText,
        kRoutingStatus,
        kRoutingMode,
        kPortCount,
        kVariableCount
    };
    // A unit offers at most six print services; the port lists take at most 16.
    static constexpr int kMaxServiceRows = 6;
    static constexpr int kMaxPorts = 16;
    static constexpr size_t kMaxPassword = 255;

    explicit CVinesGroup(BOOL withStatusRows = FALSE);
    ~CVinesGroup() override;

    int LoadFromFileId(UINT sectionId, const char* file) override;
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    virtual int SaveToFileWithPassword(UINT sectionId, const char* file,
                                       const std::string& password);

    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int GetUserName(std::string& t) const { return GetValueBytes(kUserName, t); }
    int SetUserName(const std::string& t) { return SetText(kUserName, t); }
    // The rows the group holds (0 until read); the device's count, cut to 0..6.
    int GetServiceCount(int& n) const { return GetCount(kServiceCount, kMaxServiceRows, n); }
    int GetErrorText(std::string& t) const { return GetText(kErrorText, t); }
    int GetRoutingStatus(int& n) const { return GetInt(kRoutingStatus, n); }
    int GetRoutingMode(int& n) const { return GetInt(kRoutingMode, n); }
    int GetPortCount(int& n) const { return GetCount(kPortCount, kMaxPorts, n); }

    // Up to 255 characters; 3153 (and nothing changed) for a longer one.
    int SetPassword(const std::string& text);
    bool IsPasswordPending() const { return m_bPasswordPending; }
    const std::string& GetPassword() const { return m_strPassword; }

    int GetRowCount() const { return m_nRows; }
    int CheckRow(int row) const;
    int GetServiceName(int row, std::string& text) const;
    int GetServicePort(int row, int& port) const;
    int SetServiceName(int row, const std::string& text);
    int SetServicePort(int row, int port);
    CVinesServiceTableGroup* GetServiceTable() const { return m_pServiceTable.get(); }
    CVinesServiceStatusGroup* GetServiceStatusGroup(int row) const;

private:
    int AppendPassword();

    std::string m_strPasswordOid;
    std::string m_strPassword;
    bool m_bPasswordPending = false;
    std::unique_ptr<CVinesServiceTableGroup> m_pServiceTable;
    int m_nRows = 0;
    bool m_bWithStatusRows;
    std::vector<std::unique_ptr<CVinesServiceStatusGroup>> m_statusGroups;
};
