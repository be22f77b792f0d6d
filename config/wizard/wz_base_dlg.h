#pragma once
// CWzBaseDlg: the base of every page of the setup wizard (CWzWizardSheet).
//
// A wizard page adds two operations to the framework's page: its section of
// the Finish page's summary and the write of its changes on Finish. The user
// walks the pages in the order of the sheet's page-id list, not in the order
// of the sheet's tabs: Next and Back return the template id that follows or
// precedes this page's id there, passing over ids the sheet holds no page
// for (a subsystem the program lacks).
//
// Like the configuration pages, a wizard page keeps its rules in a model
// over a CPageControls record and binds it here (BindControls); PushControls
// shows it, PullControls reads the user's input back, and change
// notifications a push causes never reach the page's handlers.

#include <functional>
#include <string>

#include "config/sheet/page_controls.h"
#include "config/wizard/wz_summary.h"
#include "platform/ui/windows/property_page.h"

class CSnmpSession;
class CWzWizardSheet;

class CWzBaseDlg : public CPropertyPage {
public:
    explicit CWzBaseDlg(UINT nIDTemplate);
    ~CWzBaseDlg() override;

    // The page's section of the Finish page's summary.
    virtual std::string GetChangeSummary() = 0;
    // Writes the page's changes to the unit; 0 or the error code.
    virtual int Apply(CSnmpSession* pSession) = 0;
    // The error category of the code Apply last returned: the unit's (SNMP)
    // unless the page says the code is another layer's.
    virtual int ApplyErrorCategory() const;

    // The first page of the sheet shows Next, the last Back and Finish, the
    // others Back and Next.
    BOOL OnSetActive() override;
    // Takes the controls' values and runs OnKillActive (whose answer does
    // not stop the move), then the id after this page's in the page-id list.
    LRESULT OnWizardNext() override;
    // Takes the controls' values; the id before this page's.
    LRESULT OnWizardBack() override;

    // The wizard this page belongs to (null before it is added to one).
    CWzWizardSheet* GetWizardSheet() const;

    CPageControls* GetControlState() const { return m_pControls; }
    void PushControls();
    void PullControls();

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void BindControls(CPageControls* pControls) { m_pControls = pControls; }
    // Pulls, runs a model step, pushes: the shape of every handler.
    void RunModel(const std::function<void()>& step);
    // Shows a refusal (its box, then the focus on its control); FALSE.
    BOOL Refuse(const CPageCheck& check);

private:
    CPageControls* m_pControls = nullptr;
    int m_nFilling = 0;
};
