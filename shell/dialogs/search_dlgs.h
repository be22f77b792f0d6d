#pragma once
// The Search command's dialogs: an IP address to find in a TCP/IP view, and
// in a NetWare view an address (network number and hardware address), a SAP
// broadcast or a key word among the listed devices. Their checks are plain
// functions, so tests run them without a window.

#include <string>

#include "platform/ui/windows/dialog.h"

constexpr UINT IDD_SEARCH_IP = 115;
constexpr UINT IDD_SEARCH_IPX = 167;

// 0 when text is a dotted quad (exactly three dots, parts 0 to 255), else the
// message to show (5003).
UINT CheckSearchIpAddress(const std::string& text);

// Choice 0 (by address): the network number, then the hardware address, must
// be hexadecimal digits (empty passes). 0, or the control id of the first that
// is not (its message is 3006).
int CheckIpxSearchAddress(const std::string& network, const std::string& hardware);

// What the NetWare search needs of the program, so its steps run against fakes.
class INetWareSearchHost {
public:
    virtual ~INetWareSearchHost() = default;
    // The views manager's FindOrAddDevice (add, port 0): 0 found, -1 not.
    virtual int FindOrAddDevice(const std::string& text) = 0;
    // The H/W Address of a listed unit with the text in a column (any case), or "".
    virtual std::string ListedHardwareAddress(const std::string& text) = 0;
    // Tells the frame a search starts, so it takes the records that follow.
    virtual void SearchStarted() = 0;
    // Wraps the node query in the wait window (text 6102).
    virtual int FindOrAddInWait(const std::string& text) = 0;
};
// One run of the NetWare search after the dialog's OK: TRUE when the command
// ends (found, or a SAP search started), FALSE when the unit was not found.
BOOL RunNetWareSearch(INetWareSearchHost& host, int choice, const std::string& network,
                      const std::string& hardware, const std::string& keyWord);

class CIpSearchDlg : public CDialog {
public:
    explicit CIpSearchDlg(CWnd* pParent);
    const std::string& GetAddress() const { return m_strAddress; }

protected:
    void BuildTemplate() override;
    void OnOK() override;

private:
    std::string m_strAddress;
};

class CIpxSearchDlg : public CDialog {
public:
    enum Choice { ByAddress = 0, BySap = 1, ByKeyWord = 2 };
    explicit CIpxSearchDlg(CWnd* pParent);

    // Kept between runs: the dialog opens again with them after a failure.
    std::string m_strHardware, m_strKeyWord, m_strNetwork;
    int m_nChoice = ByAddress;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnChoice(int choice);

    // Ended with OK before: opened again, the entry of the chosen search is
    // the one to correct.
    bool m_bSearched = false;
};
