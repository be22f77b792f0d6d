#pragma once
// CSpxPrintServer: the record of a unit on a NetWare network. Its IPX
// address comes from the bindery (the NET_ADDRESS of its device-line object,
// named by a prefix and the serial number), from a SAP reply or from a typed
// network-node text; the query then asks the unit over SPX for its identity,
// NetWare role, communities and status.
//
// The query reads its own few SNMP variables under the prefix of the unit's
// device line and leaves g_strEnterpriseOid alone (it may run on a search
// worker): callers build MIB groups for the unit only after
// CZedra32App::SelectEnterpriseOid has chosen the prefix.

#include <atomic>
#include <string>
#include <vector>

#include "access/discovery/print_server.h"

// Set by the NetWare searches when the view shows a per-port column or the
// System Name: the SPX query then also reads those over SNMP.
extern std::atomic<BOOL> g_bReadSpxDetails;

struct SpxPortEntry;

class CSpxPrintServer : public CPrintServer {
public:
    static constexpr UINT kNotInBinderyText = 5045;
    static constexpr UINT kNoConnectionText = 5033;
    static constexpr UINT kNoPacketText = 5034;

    explicit CSpxPrintServer(CPleaseWaitDlg* pWait);

    // 0 answered, 2 cancelled, -1 no address, else the failing step's code.
    int Query(BYTE* pReply) override;
    void ClearInfo() override;
    // The target gets the record's wait window; its address is asked once,
    // then again while nSeconds last.
    int QueryTarget(int nSeconds, CSnmpTarget* pTarget) override;
    // The status report, or the message of the step that failed; 2 when the
    // user cancelled, else 0.
    int GetStatusText(std::string& text, int nPort) override;

    int QueryBySerial(const char* serial);
    // address: network, '-', node (each part at most 8 and 12 digits).
    int QueryByAddress(const char* address, CPleaseWaitDlg* pWait = nullptr);
    // With a serial number: QueryBySerial once; then Query while it fails
    // (not cancelled) and fewer than nSeconds whole seconds have passed.
    int QueryWithRetry(int nSeconds, const char* serial);
    // The name the unit was found under (a SAP or bindery name): its prefix
    // becomes the vendor tag when the unit gives none otherwise.
    void SetFoundName(const std::string& name) { m_strFoundName = name; }

    const char* GetNwName() const { return m_szNwName; }
    const char* GetNetwork() const { return m_szNetwork; }
    std::string GetAddressText() const;

    // The device-line prefixes a bindery or SAP name may begin with: string
    // 8016, string 8019 and the tags of the device-line table.
    static std::vector<std::string> AcceptedPrefixes();
    // The accepted prefix name begins with, or empty.
    static std::string PrefixOf(const std::string& name);

private:
    void Step(UINT id);
    int LookUpBySerial(BYTE address[12]);
    void TakePorts(const std::vector<SpxPortEntry>& ports);
    void TakeFirmware(const std::string& firmware);
    void Report(const std::string& firmware);
    // The NW Name of a unit without one of its own: tag and serial number.
    void NameByTag();
    // Formats 1 and 2: the names a PServer or RPrinter gives over SNMP, and
    // the system name and printer texts when the view shows them.
    int ReadSnmpDetails(int mode);
    std::string EnterprisePrefix() const;

    char m_szNwName[48] = {};
    char m_szNetwork[9] = {};
    char m_szFileServer[96] = {};
    char m_szMode[9] = {};
    std::string* m_pStepText = nullptr;
    std::string m_strFoundName;
};
