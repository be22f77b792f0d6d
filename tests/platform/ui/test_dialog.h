/*
 * A test dialog with one control of each kind that records what reaches it. BuildTemplate lays out
 * the rows, and OnInitDialog fills the combo and the list before handing over to the base class.
 * DoDataExchange moves four public members to and from the controls under length and range checks.
 * Each WM_COMMAND is logged by OnCommand, and every other message is logged by WindowProc, so no
 * message is logged twice.
 */
#pragma once
// A dialog with one control of each kind, recording what reaches it.

#include <QComboBox>
#include <QListWidget>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/dialog_layout.h"

// Each control id must differ. DDX_Radio is given only IDC_RADIO_A and m_radio indexes the group
// from there, so A, B and C keep this order.
enum : int {
    IDC_NAME = 1001,
    IDC_COUNT = 1002,
    IDC_FLAG = 1003,
    IDC_TRISTATE = 1004,
    IDC_RADIO_A = 1005,
    IDC_RADIO_B = 1006,
    IDC_RADIO_C = 1007,
    IDC_PROTOCOL = 1008,
    IDC_ENTRIES = 1009,
    IDC_ADD = 1010,
    IDC_NOTES = 1011,
    IDC_NAME_LABEL = 1012,
};

constexpr UINT IDD_TEST = 4242;

class CTestDlg : public CDialog {
public:
    // The IDC_ADD handler only counts. OnCommand still logs the click before the base class
    // dispatches it here.
    explicit CTestDlg(CWnd* parent = nullptr, UINT id = IDD_TEST) : CDialog(id, parent) {
        MapCommand(IDC_ADD, [this] { ++m_adds; });
    }

    // id is the low word and code the high word of the command's wParam. The == operator and
    // PrintTo let gtest compare and print vectors of these.
    struct Command {
        int id;
        int code;
        bool operator==(const Command&) const = default;
        // The code is printed in hex, then std::dec is restored so later output on the stream is
        // decimal again.
        friend void PrintTo(const Command& c, std::ostream* os) {
            *os << "{" << c.id << ", 0x" << std::hex << c.code << std::dec << "}";
        }
    };
    std::vector<Command> m_commands;
    // Holds every message except WM_COMMAND, which goes to m_commands instead.
    std::vector<UINT> m_messages;
    int m_inits = 0;
    int m_oks = 0;
    int m_adds = 0;
    // The lParam of the latest WM_COMMAND, cast to a window handle.
    HWND m_lastControl = 0;

    // Exchanged with the controls.
    std::string m_name = "initial";
    // These start values differ from empty controls, so a test can see them arrive. m_radio = 2 is
    // the third button, C.
    int m_count = 5;
    int m_flag = 1;
    int m_radio = 2;

protected:
    // Rows appear in the order of these calls. Only the name edit is given a label id, so its
    // label can be looked up.
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(IDC_NAME, "&Name:", 0, IDC_NAME_LABEL);
        rows.AddEdit(IDC_COUNT, "&Count:");
        rows.AddCheck(IDC_FLAG, "&Flag");
        rows.AddCheck(IDC_TRISTATE, "&Tri-state");
        rows.AddRadio(IDC_RADIO_A, "A");
        rows.AddRadio(IDC_RADIO_B, "B");
        rows.AddRadio(IDC_RADIO_C, "C");
        QComboBox* combo = rows.AddCombo(IDC_PROTOCOL, "&Protocol:");
        rows.AddList(IDC_ENTRIES, "&Entries:", 40);
        rows.AddMultiLineEdit(IDC_NOTES, "N&otes:", 30);
        rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_ADD, "&Add"}});
        (void)combo;
        SetWindowText("Test");
    }
    // The counter and the strings come before the base call, so the lists are filled by the time
    // it returns.
    BOOL OnInitDialog() override {
        ++m_inits;
        GetComboBox(IDC_PROTOCOL)->AddString("TCP/IP");
        GetComboBox(IDC_PROTOCOL)->AddString("NetWare");
        GetListBox(IDC_ENTRIES)->AddString("<Default>");
        GetListBox(IDC_ENTRIES)->AddString("10.1.*");
        return CDialog::OnInitDialog();
    }
    // Each check follows the exchange of its own field: the name is limited to 8 characters and
    // the count to 0 through 100.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 0, 100);
        DDX_Check(pDX, IDC_FLAG, m_flag);
        DDX_Radio(pDX, IDC_RADIO_A, m_radio);
    }
    // Counted before the base call, so an OK is recorded whatever the base does next.
    void OnOK() override {
        ++m_oks;
        CDialog::OnOK();
    }
    // Logs first, then lets the base class dispatch mapped commands such as IDC_ADD.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_commands.push_back({LOWORD(wParam), HIWORD(wParam)});
        m_lastControl = static_cast<HWND>(lParam);
        return CDialog::OnCommand(wParam, lParam);
    }
    // WM_COMMAND is left out here because OnCommand already logs it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_COMMAND) m_messages.push_back(message);
        return CDialog::WindowProc(message, wParam, lParam);
    }
};
