#pragma once
// CDevicePage: the base of every page of the configuration sheet and of the
// diagnostics sheet's status pages.
//
// It fixes the order in which a page works: LoadFromDevice reads the page's
// MIB groups before the sheet is shown; when the user first opens the page,
// OnInitDialog sets the initialised flag and runs InitControls (one-time
// set-up: limits, lists, what the unit lacks) and UpdateControls (the
// groups' values into the controls). The configuration pages add
// LoadFromFile, Apply and SaveToFile, which the sheet calls.
//
// A page keeps its rules in a model class over a CPageControls record (see
// page_controls.h) and binds that record here: PushControls shows it,
// PullControls reads the user's input back. Program fills never count as the
// user's edits: change notifications that a push causes are not passed on.

#include <functional>
#include <string>

#include "config/sheet/page_controls.h"
#include "platform/ui/windows/property_page.h"

class CSnmpSession;
class CComboBox;

class CDevicePage : public CPropertyPage {
public:
    explicit CDevicePage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CDevicePage() override;

    // Reads the page's groups from the device; 0 or the error code.
    virtual int LoadFromDevice(CSnmpSession* pSession) = 0;
    virtual void InitControls() {}
    virtual void UpdateControls() = 0;
    // Selects the first entry whose item data equals dwData and returns its
    // index; -1 with the selection unchanged when there is none.
    virtual int SelectComboItem(CComboBox* pCombo, DWORD dwData);

    // --- Configuration pages --------------------------------------------
    // Counts the load, then the groups load their sections.
    virtual int LoadFromFile(const char* file);
    // Shown: the controls go into the groups first. Never shown and no file
    // loaded: nothing to write (0). Then the groups' changed variables.
    virtual int Apply(CSnmpSession* pSession);
    virtual int SaveToFile(const char* file);
    // Pages with a write-only value (TCP/IP, SNMP, VINES) take it here; an
    // empty text stays out of the file.
    virtual int SaveToFile(const char* file, const std::string& writeOnly);

    int IsInitialized() const { return m_bInitialized; }
    // The user acted on one of the page's controls (a focus change is no act);
    // a sheet nobody touched has nothing to save.
    bool HasUserInput() const { return m_bUserInput; }
    // The user's input would make the page's save write something; a page
    // that compares what it would write with what it loaded says so itself.
    virtual bool HasChanges() { return HasUserInput(); }
    // Before the sheet writes anything: what the page would save (a value
    // restored from a file too) passes the checks a typed one does. A page
    // that refuses shows why and keeps the user on it (FALSE).
    virtual BOOL CheckBeforeSave() { return TRUE; }
    int GetFileLoadCount() const { return m_nFileLoads; }

    // The bound record (null before BindControls).
    CPageControls* GetControlState() const { return m_pControls; }
    // Model record to widgets / widgets to model record (no-ops without a window).
    void PushControls();
    void PullControls();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The parts of LoadFromFile, Apply and SaveToFile a page supplies.
    virtual int LoadGroupsFromFile(const char* file);
    virtual void CopyControls() {}
    virtual int ApplyGroups(CSnmpSession& session);
    virtual int SaveGroupsToFile(const char* file, const std::string& writeOnly);

    void BindControls(CPageControls* pControls) { m_pControls = pControls; }
    // Pulls, runs a model step, pushes: the shape of every handler.
    void RunModel(const std::function<void()>& step);
    // Shows a refusal (its box, then the focus on its control); FALSE.
    BOOL Refuse(const CPageCheck& check);
    BOOL IsFilling() const { return m_nFilling > 0; }
    // The command being handled changed nothing (navigation, a dialog left by
    // Cancel): the page counts as touched only if it was before.
    void DiscardInput() { m_bUserInput = m_bInputBefore; }

    int m_bInitialized = 0;
    int m_nFileLoads = 0;

private:
    // Runs a command's or notification's handling; input: it is the user's act.
    BOOL Handle(bool input, const std::function<BOOL()>& handler);

    CPageControls* m_pControls = nullptr;
    int m_nFilling = 0;
    bool m_bUserInput = false;
    bool m_bInputBefore = false;  // before the command or notification being handled
    int m_nHandling = 0;
};

// Shows a refusal of a model check in a dialog (page or not).
void ShowPageCheck(CDialog& dlg, const CPageCheck& check);
// OK of a dialog over a model: a refusal is shown and the dialog stays, else it ends with IDOK.
void EndDialogIfAccepted(CDialog& dlg, const CPageCheck& check);
// Moves a control record to a dialog's controls and back.
void PushControlState(CDialog& dlg, const CPageControls& controls);
void PullControlState(const CDialog& dlg, CPageControls& controls);
