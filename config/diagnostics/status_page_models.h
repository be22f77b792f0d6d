#pragma once
// The rules of the diagnostics sheet's five status pages without widgets.
// Each model owns its page's MIB group, fills the page's text members from
// it (Update), and, once the page is initialised, puts them into the page's
// control record (m_ctl) for the page to show. So the report writers can
// refresh the texts of a page that was never shown.

#include <string>

#include "access/groups/ports_group.h"
#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tech_support_group.h"
#include "access/nw_groups/ipx_stats_group.h"
#include "config/sheet/page_controls.h"

class CPjlPageModel;
class CReportFile;

// Control ids of the status pages (labels: the box's id + 1000).
enum StatusControl : int {
    IDC_PS_PRODUCT_NAME = 3407,
    IDC_PS_PRODUCT_NUMBER = 3408,
    IDC_PS_HW_ADDRESS = 3409,
    IDC_PS_SERIAL = 3410,
    IDC_PS_CABLE = 3411,
    IDC_PS_DATE_CODE = 3412,
    IDC_PS_FIRMWARE = 3413,
    IDC_PS_MIB_VERSION = 3415,
    IDC_PS_NET_SPEED = 3441,
    IDC_TS_COMPANY = 3417,
    IDC_TS_LOCATION = 3418,
    IDC_TS_PHONE = 3419,
    IDC_TS_SUPPORT = 3447,
    IDC_ST_RX_TOTAL = 3421,
    IDC_ST_NO_ECB = 3422,
    IDC_ST_RX_ERRORS = 3423,
    IDC_ST_CHECKSUM = 3424,
    IDC_ST_TX_TOTAL = 3425,
    IDC_ST_TX_ERRORS = 3426,
    IDC_ST_RETRIES = 3427,
    IDC_PR_STATE = 3428,
    IDC_PR_ERROR = 3429,
    IDC_PR_PORT = 3430,
    IDC_PR_PROTOCOL = 3431,
    IDC_PR_PORT_NAME = 3440,
    IDC_PR_FRONT_PANEL = 3450,
    IDC_PR_MODEL = 3451,
    IDC_SY_UP_TIME = 3442,
    IDC_SY_CONTACT = 3443,
    IDC_SY_NAME = 3444,
    IDC_SY_LOCATION = 3445,
    IDC_SY_DESCRIPTION = 3446,
};
constexpr int LabelOf(int box) {
    return box + 1000;
}

// Output types of input ports.
constexpr int kOutputInfraredInput = 32758;
constexpr int kOutputSerialInput = 32761;

class CPrinterStatusModel {
public:
    CPrinterStatusModel();
    // The capability word, the port combo and what the word hides.
    void InitControls();
    // Only once initialised: the selected port's texts, input ports greyed.
    void Update(bool initialised);
    void SelectPort(int index);
    // The PJL page's port count and per-port state bytes.
    void FillPjlPortStates(CPjlPageModel& pjl) const;

    CPortsGroup m_group;
    CPageControls m_ctl;
    int m_nSelectedPort = 0;
    int m_dwCapabilities = 0;
    std::string m_strError = "None", m_strProtocol = "Unknown", m_strState = "Unknown",
                m_strPortName = "Unknown", m_strFrontPanel = "Unknown", m_strModel = "Unknown";
};

class CPrintServerStatusModel {
public:
    CPrintServerStatusModel();
    void Update(bool initialised);
    // The nine texts in report order.
    void Texts(std::string (&texts)[9]) const;
    void WriteReport(CReportFile& file);

    CSystemInfoGroup m_group;
    CPageControls m_ctl;
    std::string m_strCableType, m_strDateCode, m_strHwAddress, m_strMibVersion, m_strProductName,
        m_strProductNumber, m_strNetSpeed, m_strSerialNumber, m_strFwVersion;
};

class CStatisticsStatusModel {
public:
    CStatisticsStatusModel();
    void Update(bool initialised);

    CIpxStatsGroup m_group;
    CPageControls m_ctl;
    std::string m_strRxTotal, m_strTxTotal, m_strNoEcb, m_strRxErrors, m_strTxErrors, m_strRetries,
        m_strChecksum;
};

class CSystemStatusModel {
public:
    CSystemStatusModel();
    void Update(bool initialised);
    void WriteReport(CReportFile& file);

    CSystemGroup m_group;
    CPageControls m_ctl;
    std::string m_strContact, m_strDescription, m_strLocation, m_strName, m_strUpTime;
};

class CTechSupportStatusModel {
public:
    CTechSupportStatusModel();
    void Update(bool initialised);
    void WriteReport(CReportFile& file);

    CTechSupportGroup m_group;
    CPageControls m_ctl;
    std::string m_strCompanyName, m_strCompanyLocation, m_strCompanyPhone, m_strTechSupport;
};
