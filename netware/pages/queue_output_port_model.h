#pragma once
// The rules of "Queue Output Port" without widgets: one "Port n" entry per
// port of the unit, the queue's port selected, the selection taken on OK.

#include "config/sheet/page_controls.h"

class CQueueOutputPortModel {
public:
    enum Control : int { IDD = 3144, IDC_PORTS = 3145 };

    CQueueOutputPortModel(int nPort, int nPortCount) : m_nPort(nPort), m_nPortCount(nPortCount) {
        m_ctl.Add(IDC_PORTS, CtlKind::List);
    }
    void InitControls();
    void OnOK();

    CPageControls m_ctl;
    int m_nPort;  // 0-based
    int m_nPortCount;
};
