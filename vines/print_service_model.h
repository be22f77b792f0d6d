#pragma once
// The "Print Service" dialog's rules without widgets: one VINES print
// service's StreetTalk name and the printer port it prints to. OK refuses an
// empty or invalid name, which would leave the wizard's row free while the
// list shows an item for it.

#include <string>

#include "config/sheet/page_controls.h"

class CVinesClient;

class CPrintServiceModel {
public:
    enum Control : int { IDD = 4645, IDC_BROWSE = 4808, IDC_NAME = 4812, IDC_PORT = 4813 };
    static constexpr int kMaxName = 64;

    // port 0: none chosen (the first entry is selected).
    CPrintServiceModel(const std::string& name, int port, int portCount, CVinesClient* pClient);
    void InitDialog();
    void OnBrowse();
    // The name and the port of the chosen entry (1 when none is).
    CPageCheck OnOK();
    const std::string& GetName() const { return m_strName; }
    int GetPort() const { return m_nPort; }

    CPageControls m_ctl;

private:
    std::string m_strName;
    int m_nPort;
    int m_nPortCount;
    CVinesClient* m_pClient;
};
