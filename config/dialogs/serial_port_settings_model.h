#pragma once
// The rules of the "Serial Port Settings" dialog without widgets: the lists
// by the bidirectional choice (baud codes 1 to 5 without bidirectional data,
// 6 to 9 with it, each only where the port offers the speed; DTR/DSR alone
// as flow control with it), the selection of the page's values, and the
// switch of the bidirectional choice, which moves the baud code by 5 and
// tells the user (5355) when a setting had to change.

#include <string>

#include "config/sheet/page_controls.h"

class CSerialPortSettingsModel {
public:
    enum Control : int {
        IDD = 3170,
        IDC_BAUD_RATE = 3246,
        IDC_PARITY = 3248,
        IDC_BIDIRECTIONAL = 3251,
        IDC_FLOW_CONTROL = 3253,
        IDC_DATA_BITS = 3255,
        IDC_STOP_BITS = 3256,
    };

    // What the page hands over.
    struct Values {
        int bidirectional = 0;
        int baud = 1, flow = 1, parity = 1, stopBits = 1, dataBits = 8;
    };

    CSerialPortSettingsModel();
    void InitDialog(int portBits, const Values& values);
    // After the user chose in the bidirectional combo: accepted, or 5355
    // with the control that gets the focus (the baud combo then drops down).
    CPageCheck OnBidirectionalChanged();
    bool DropBaudList() const { return m_bDropBaud; }
    // The chosen entries.
    Values Chosen() const;

    CPageControls m_ctl;

private:
    void FillSpeedAndFlow(int bidirectional);
    int SelData(int id) const;

    int m_nPortBits = 0;
    int m_nBidirectional = 0;
    bool m_bDropBaud = false;
};
