#pragma once
// CNetWareGroup: the device-wide NetWare settings by MIB level, the
// write-only print-server password and the connection-status table.
//
// The extension variables join the list by the level the device reports
// (level 0 counts as the highest). The password never joins the list for a
// read: it is appended only for the one write or file operation that carries
// it. The status values filed with the section (frame type in use, row count)
// are read-only on the device, so a restore skips them.

#include <memory>
#include <string>

#include "access/discovery/netware_server_table.h"

class CNetWareGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kEnabled,
        kFrameType,
        kFrameFormat,
        kMode,
        kPrintServerName,
        kQueueScanTime,
        kText,
        kServerCount,
        kErrorString,
        kRPrinterServer,
        kChecksum,
        kPacketSignature,
        kFlags,
        kDirectPrinting,
        kJetAdminMark,
        kCapabilities,
        kSapDisabled,
        kVariableCount
    };
    // The most connection-status rows held.
    static constexpr int kMaxServerRows = 64;

    CNetWareGroup();
    ~CNetWareGroup() override;
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;
    int SaveToFileWithPassword(UINT sectionId, const char* file, const std::string& password);

    // Connection-status rows.
    int GetServerRows() const { return m_nServerRows; }
    CNetWareServerTable* GetServerTable() const { return m_pServerTable.get(); }
    int GetServerName(std::string& text, int row) const;
    int GetServerStatus(int& status, int row) const;
    int GetServerStatusText(std::string& text, int row) const;
    int SetServerName(const std::string& text, int row);

    int SetPassword(const std::string& text);
    bool IsPasswordSet() const { return m_bPasswordSet; }
    const std::string& GetPassword() const { return m_strPassword; }

    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int GetFrameTypeText(std::string& t) const;
    int GetFrameFormatText(std::string& t) const;
    int GetFrameFormat(int& n) const { return GetInt(kFrameFormat, n); }
    int SetFrameFormat(int n) { return SetInt(kFrameFormat, n); }
    int GetModeText(std::string& t) const;
    int GetMode(int& n) const { return GetInt(kMode, n); }
    int SetMode(int n) { return SetInt(kMode, n); }
    int GetPrintServerName(std::string& t) const { return GetValueBytes(kPrintServerName, t); }
    int SetPrintServerName(const std::string& t) { return SetText(kPrintServerName, t); }
    int GetQueueScanTime(int& n) const { return GetInt(kQueueScanTime, n); }
    int SetQueueScanTime(int n) { return SetInt(kQueueScanTime, n); }
    int GetServerCount(int& n) const { return GetInt(kServerCount, n); }
    int GetErrorString(std::string& t) const { return GetText(kErrorString, t); }
    int GetRPrinterServer(std::string& t) const { return GetValueBytes(kRPrinterServer, t); }
    int SetRPrinterServer(const std::string& t) { return SetText(kRPrinterServer, t); }
    int GetChecksum(int& n) const { return GetInt(kChecksum, n); }
    int SetChecksumValue(int n) { return SetInt(kChecksum, n); }
    int GetPacketSignature(int& n) const { return GetInt(kPacketSignature, n); }
    int GetPacketSignatureText(std::string& t) const;
    int SetPacketSignature(int n) { return SetInt(kPacketSignature, n); }
    // 11 without a request when the level is 1 or below.
    int GetFlags(int& n) const;
    int GetDirectPrinting(int& n) const { return GetInt(kDirectPrinting, n); }
    int SetDirectPrinting(int n) { return SetInt(kDirectPrinting, n); }
    int GetJetAdminMark(int& n) const { return GetInt(kJetAdminMark, n); }
    int GetCapabilities(int& n) const { return GetInt(kCapabilities, n); }
    int GetSapDisabled(int& n) const { return GetInt(kSapDisabled, n); }
    int SetSapDisabled(int n) { return SetInt(kSapDisabled, n); }

private:
    int CheckServerRow(int row) const;
    int IntText(int index, const CodeName* table, size_t count, std::string& t) const;
    int AppendPassword();

    std::unique_ptr<CNetWareServerTable> m_pServerTable;
    int m_nServerRows = 0;
    std::string m_strPassword;
    bool m_bPasswordSet = false;
};
