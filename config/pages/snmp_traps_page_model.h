#pragma once
// The rules of the SNMP Traps page without widgets: the destinations of the
// three trap tables (TCP/IP, NetWare, e-mail), which one is shown, which
// ports and printer conditions it traps, and adding, editing and removing
// destinations. Edits of the shown destination reach the groups only
// through CopyControls, which runs before every switch, before Add and in
// Apply, so switching never loses them.

#include <memory>
#include <string>
#include <vector>

#include "access/groups/smtp_trap_dest_group.h"
#include "access/groups/trap_dest_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "config/sheet/page_controls.h"

class CProtocolListGroup;

class CSnmpTrapsPageModel {
public:
    enum Control : int {
        IDC_PORTS = 3092,
        IDC_PROTOCOL = 3093,
        IDC_PRINTER_TRAPS = 3095,
        IDC_ADDRESS_LABEL = 3109,
        IDC_SMTP_SERVER_LABEL = 3110,
        IDC_ADDRESS = 3203,
        IDC_ADD = 3204,
        IDC_EDIT = 3205,
        IDC_REMOVE = 3206,
        IDC_SMTP_SERVER = 3325,
    };
    // Fields of the Trap Destination dialog, for the focus of a refusal.
    enum DialogField : int { kFirstEdit = 3208, kSecondEdit = 3209 };
    enum Protocol : int { kEmail = 0, kTcpIp = 1, kNetWare = 2 };
    static constexpr DWORD kNone = 0xFFFF;  // the "<none>" placeholder's entry
    // What the Trap Destination dialog's edits take, per protocol; a NetWare
    // destination's network and node are hexadecimal digits, two an octet.
    static constexpr int kEmailLimit = 64;
    static constexpr int kIpAddressLimit = 15;
    static constexpr int kNetworkDigits = 8;
    static constexpr int kNodeDigits = 12;

    CSnmpTrapsPageModel();

    void SetProtocolList(CProtocolListGroup* pList) { m_pList = pList; }
    int LoadFromDevice(CSnmpSession& session);
    void InitControls();
    void UpdateControls();
    // Masks of the current entry into the check lists, and its label.
    void ShowEntry();
    void CopyControls();
    // Handlers.
    void OnProtocol();
    void OnAddress();
    // Add: 5352 when the table is full; else the dialog may run.
    CPageCheck CanAdd() const;
    // The Trap Destination dialog's input for the current protocol (NetWare
    // parts are padded and cut in place); 3019, 3001 or 3006 with the field.
    CPageCheck CheckDestination(std::string& first, std::string& second) const;
    // A checked destination: the first free entry, trapping everything.
    void AddDestination(const std::string& first, const std::string& second);
    // Edit: the dialog's starting texts; false for the placeholder.
    bool EditTexts(std::string& first, std::string& second) const;
    void ReplaceDestination(const std::string& first, const std::string& second);
    void RemoveDestination();

    // Shown or restored: e-mail, then TCP/IP, then NetWare; the first error.
    int Apply(CSnmpSession& session);
    int LoadFromFile(const char* file);
    int SaveToFile(const char* file);

    int GetProtocol() const { return m_nProtocol; }
    int GetEntry() const { return m_nEntry; }
    int GetTrapLevel() const { return m_nTrapLevel; }
    int GetSupportedTraps() const { return m_nSupported; }
    const std::vector<WORD>& GetFreeEntries() const { return m_free; }
    CTrapDestGroup* TcpIpGroup() const { return m_pTcpIp.get(); }
    CIpxTrapDestGroup* IpxGroup() const { return m_pIpx.get(); }
    CSmtpTrapDestGroup* SmtpGroup() const { return m_pSmtp.get(); }

    CPageControls m_ctl;

private:
    int TableSize() const;
    int RealEntries() const;
    bool ShowsPlaceholder() const;
    bool UsesBidiTraps() const { return m_nTrapLevel >= 2; }
    void TakeSelection();
    int Masks(int& ports, int& traps) const;
    void SetMasks(int entry, int ports, int traps);
    std::string DisplayText(const std::string& first, const std::string& second) const;
    void SetEditButtons(bool on);

    CProtocolListGroup* m_pList = nullptr;
    std::unique_ptr<CTrapDestGroup> m_pTcpIp;
    std::unique_ptr<CIpxTrapDestGroup> m_pIpx;
    std::unique_ptr<CSmtpTrapDestGroup> m_pSmtp;
    int m_nPortCount = 0;
    int m_nProtocol = kEmail;
    int m_nEntry = 0;
    int m_nComboIndex = 0;
    std::vector<WORD> m_free;
    std::string m_strRemembered;
    int m_nTrapLevel = 255;
    int m_nSupported = 0;
};
