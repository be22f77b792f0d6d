#pragma once
// CDialog: the dialog base in the framework's shape over a QDialog.
//
// A dialog is a message target: posts to it reach WindowProc; WM_COMMAND goes
// to OnCommand, which runs the handlers mapped with MapCommand/MapControl and
// turns IDOK and IDCANCEL into OnOK and OnCancel. Controls are laid out in C++
// by BuildTemplate (the dialog template) and registered under their control
// ids, so code and tests address them by number.
//
// The window exists from Create (modeless) or from the start of DoModal until
// DestroyWindow, or the end of DoModal: as with the framework, every DoModal
// builds fresh controls and runs OnInitDialog again; values outlive the window
// only in members (DoDataExchange). DoModal goes through the modal hook, so
// tests answer dialogs by template id without an event loop.
//
// Property pages derive from this class and override CreateDialogWidget to be
// a plain child widget inside their sheet.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/controls.h"
#include "platform/ui/windows/wnd.h"

class CDataExchange;
class CDlgNotifier;
class QDialog;
class QSize;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }

    virtual INT_PTR DoModal();
    // Modeless: makes the window (hidden) and runs OnInitDialog.
    virtual BOOL Create(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    // Virtual so that a sheet takes its pages' windows down with its own.
    virtual BOOL DestroyWindow();
    // Ends a modal run with nResult; hides a modeless dialog.
    void EndDialog(INT_PTR nResult);

    // --- Controls by id ---------------------------------------------------
    // Registers w (made a child of this dialog when it has no parent) under
    // nID with the wrapper its class calls for. Call from BuildTemplate.
    CWnd* AddControl(int nID, QWidget* w);
    // Registers a custom wrapper that already holds its widget.
    CWnd* AddControl(int nID, std::unique_ptr<CWnd> control, QWidget* w);

    CWnd* GetDlgItem(int nID) const;    // null when there is no such control
    CButton* GetButton(int nID) const;  // null when missing or not that kind
    CEdit* GetEdit(int nID) const;
    CComboBox* GetComboBox(int nID) const;
    CListBox* GetListBox(int nID) const;
    // Registered controls in registration (tab) order.
    const std::vector<CWnd*>& GetControls() const { return m_order; }

    void SetDlgItemText(int nID, const std::string& text);
    std::string GetDlgItemText(int nID) const;
    int GetDlgItemText(int nID, std::string& text) const;  // length
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // Decimal digits with leading and trailing blanks, '-' when signed; on a
    // bad text or overflow 0 and *lpTrans FALSE.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheck and clears every other radio button with an id in the range.
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck);
    int GetCheckedRadioButton(int nIDFirst, int nIDLast) const;  // 0 when none
    BOOL EnableDlgItem(int nID, BOOL bEnable = TRUE);
    // The button that Enter presses where the focus is on no push button
    // (IDOK unless set). A page's own has no effect: Enter is its sheet's.
    void SetDefID(UINT nID);
    UINT GetDefID() const { return m_nDefID; }
    // Fits the window to its visible controls (after some were shown or
    // hidden): no narrower than it was, around the same centre.
    void ResizeToContents();
    BOOL ShowDlgItem(int nID, int nCmdShow);
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // Sends WM_COMMAND to this dialog as control nID would.
    void SendCommand(int nID, WORD code = BN_CLICKED);

    // Data exchange with the controls: FALSE when a value did not validate
    // (the user was told and the focus is on the control).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // --- Modal machinery, for modal hooks -------------------------------
    // Makes the window and runs OnInitDialog; FALSE when there is no window.
    BOOL StartModal();
    // TRUE while no EndDialog has ended the run.
    BOOL ContinueModal() const { return m_bModalRunning; }
    INT_PTR GetModalResult() const { return m_nModalResult; }
    // Shows the dialog and runs Qt's modal loop until EndDialog.
    INT_PTR RunModalLoop();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Dialog units to pixels for the application's font (as templates measure).
    static int DluToPixelsX(int dlu);
    static int DluToPixelsY(int dlu);

protected:
    // Lays out the controls; runs once each time the window is made.
    virtual void BuildTemplate();
    // Default: UpdateData(FALSE); TRUE gives the first control the focus.
    virtual BOOL OnInitDialog();
    // Default: UpdateData(TRUE), then EndDialog(IDOK) when it validated.
    virtual void OnOK();
    virtual void OnCancel();
    // Mapped handlers first, then IDOK / IDCANCEL / help; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY from a control (list, tree): the mapped handler, if any; TRUE
    // when handled. *pResult is what the control gets back (0 by default).
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void DoDataExchange(CDataExchange* pDX);
    // F1 or ID_HELP: help context m_nIDHelp.
    virtual void OnHelp();
    // The widget of the window; default a QDialog (a page overrides).
    virtual QWidget* CreateDialogWidget(QWidget* pParent);

    // The message map: handlers for (id, notification code).
    using Handler = std::function<void()>;
    void MapCommand(UINT nID, Handler handler) { MapControl(BN_CLICKED, nID, std::move(handler)); }
    void MapControl(WORD code, UINT nID, Handler handler);
    using NotifyHandler = std::function<void(NMHDR* pNMHDR, LRESULT* pResult)>;
    void MapNotify(UINT code, UINT nID, NotifyHandler handler);

    UINT m_nIDTemplate;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

    // Makes the widget (CreateDialogWidget), the controls (BuildTemplate) and
    // runs OnInitDialog. FALSE when the window exists already or there is no
    // QApplication.
    BOOL CreateDialogWindow(CWnd* pParent);
    // The least size the controls of BuildTemplate need, laid out in a window
    // made and taken down again without OnInitDialog (as a template is
    // measured before its dialog exists). An empty size without a window.
    QSize MeasureTemplate(CWnd* pParent);

private:
    CWnd* Find(int nID) const;
    void ShowDefaultButton();
    // Enter that no control took.
    void PressDefaultButton();
    template <class T>
    T* FindAs(int nID) const;

    std::unique_ptr<CDlgNotifier> m_pNotifier;
    std::map<int, std::unique_ptr<CWnd>> m_controls;
    std::vector<CWnd*> m_order;
    std::vector<std::unique_ptr<CWnd>> m_unnamed;  // statics without an id, duplicates
    std::map<std::pair<UINT, WORD>, Handler> m_handlers;
    std::map<std::pair<UINT, UINT>, NotifyHandler> m_notifyHandlers;
    QDialog* m_pQtDialog = nullptr;  // the widget when it is a QDialog
    bool m_bModal = false;
    bool m_bModalRunning = false;
    bool m_bInQtLoop = false;
    INT_PTR m_nModalResult = 0;
    UINT m_nDefID = IDOK;
};

// --- Data exchange ------------------------------------------------------

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
        : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}
    // The control the next checks refer to (focused on failure).
    CWnd* PrepareCtrl(int nIDC);
    // Ends the exchange: the user has been told what is wrong.
    [[noreturn]] void Fail();

    CDialog* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    int m_idLastControl = 0;
};

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);   // "Please enter an integer."
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // "Please enter a positive integer."
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value: index of the checked button among the radio buttons registered
// consecutively from nIDC on, -1 when none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, std::string& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// On load limits the last edit to nChars; on save refuses a longer text.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
