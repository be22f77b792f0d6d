#pragma once
// The Options sheet: device-access lists, timeouts, status-icon levels and
// the double-click, refresh and discovery-port choices. The pages move values
// between their controls and the models of options_models.h; what OK changes
// outside the profile (the main frame's icon flag, the list's double-click
// command, the refresh policy) goes through the targets the caller gives.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls/image_list.h"
#include "platform/ui/windows/property_sheet.h"
#include "shell/dialogs/options_models.h"

class CListCtrl;

constexpr UINT IDD_ACCESS_ENTRY = 160;

// What the sheet's OK reaches beyond the profile and the settings.
struct COptionsTargets {
    DWORD networkFlags = 0;  // the environment's protocols
    BOOL appIcon = FALSE;    // the main frame's flag as it stands
    std::function<void(BOOL)> setAppIcon;
    std::function<void(UINT)> setDoubleClickCommand;
    std::function<void(BOOL)> setRefreshAlways;
    HWND mainWnd = 0;  // gets Refresh List when the icon masks changed
};

class CAccessEntryDlg : public CDialog {
public:
    CAccessEntryDlg(int protocol, CWnd* pParent);
    const std::string& GetEntry() const { return m_strEntry; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string m_strEntry;
    std::string m_strPrompt;
    int m_nProtocol;
};

class CDeviceAccessPage : public CPropertyPage {
public:
    explicit CDeviceAccessPage(const COptionsTargets& targets);
    CDeviceAccessModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    void OnProtocolChange();
    void OnSelChange();
    void OnCommunityEdited();
    void OnAdd();
    void OnDelete();
    void ShowEntry(int index);

    const COptionsTargets& m_targets;
    CDeviceAccessModel m_model;
    bool m_bFilling = false;
};

class CTimeoutPage : public CPropertyPage {
public:
    CTimeoutPage();
    const std::vector<int>& Values() const { return m_values; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnApply() override;

private:
    void OnDefaults();
    std::vector<int> m_values;
    std::vector<int> m_shown;  // as the page showed them first
};

class CIconsPage : public CPropertyPage {
public:
    explicit CIconsPage(const COptionsTargets& targets);
    ~CIconsPage() override;
    const CIconsModel& Model() const { return m_model; }
    CListCtrl* GetList() const { return m_pList; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    void SetSelectedLevel(int level);
    void OnDoubleClick();
    void ShowRow(int row, bool insert);
    int Selected() const;

    const COptionsTargets& m_targets;
    CIconsModel m_model;
    CImageList m_images;
    CListCtrl* m_pList = nullptr;
};

class CMiscPage : public CPropertyPage {
public:
    explicit CMiscPage(const COptionsTargets& targets);
    const CMiscModel& Model() const { return m_model; }
    // After an OK the store refused: the targets get back what the page showed.
    void Revert();

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

private:
    const COptionsTargets& m_targets;
    CMiscModel m_model;
};

class COptionsPropertySheet : public CPropertySheet {
public:
    COptionsPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage,
                          COptionsTargets targets);
    CDeviceAccessPage& AccessPage() { return m_access; }

protected:
    BOOL OnInitDialog() override;
    // The pages' writes are one transaction.
    void OnOK() override;

private:
    COptionsTargets m_targets;
    CDeviceAccessPage m_access;
    CTimeoutPage m_timeouts;
    CIconsPage m_icons;
    CMiscPage m_misc;
};
