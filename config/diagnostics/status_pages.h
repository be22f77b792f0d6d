/*
 * Declares the six pages, one class each, each owning its model by value and handing it out
 * through Model(). Every page overrides LoadFromDevice, UpdateControls and BuildTemplate. Printer
 * and Network also override InitControls and add a second LoadFromDevice that takes an int. Print
 * Server, System, Tech Support and Network write report sections, while Printer and Network also
 * feed the PJL page's model.
 */
#pragma once
// The diagnostics sheet's status pages: Printer, Print Server, Statistics,
// System, Tech Support and Network. Each is a CDevicePage over its model
// (status_page_models.h, network_status_model.h); the pages only show what
// the models put into their control records.

#include <string>

#include "config/diagnostics/network_status_model.h"
#include "config/diagnostics/status_page_models.h"
#include "config/sheet/device_page.h"

// Forward declarations are enough, since both appear only as references in this header.
class CPjlPage;
class CReportFile;

class CPrinterPage : public CDevicePage {
public:
    CPrinterPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    // The port index of the device list; the page still starts at port 1.
    int LoadFromDevice(CSnmpSession* pSession, int nPortIndex);
    void InitControls() override;
    void UpdateControls() override;
    void FillPjlPortStates(CPjlPage& pjl) const;
    CPrinterStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CPrinterStatusModel m_model;
};

class CPrintServerPage : public CDevicePage {
public:
    CPrintServerPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    void UpdateControls() override;
    void WriteReport(CReportFile& file);
    CPrintServerStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CPrintServerStatusModel m_model;
};

class CStatisticsPage : public CDevicePage {
public:
    CStatisticsPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    void UpdateControls() override;
    CStatisticsStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CStatisticsStatusModel m_model;
};

class CSystemPage : public CDevicePage {
public:
    CSystemPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    void UpdateControls() override;
    void WriteReport(CReportFile& file);
    CSystemStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CSystemStatusModel m_model;
};

class CTechSupportPage : public CDevicePage {
public:
    CTechSupportPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    void UpdateControls() override;
    void WriteReport(CReportFile& file);
    CTechSupportStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CTechSupportStatusModel m_model;
};

class CNetworkPage : public CDevicePage {
public:
    CNetworkPage();
    int LoadFromDevice(CSnmpSession* pSession) override;
    // nNetWareFlag is passed straight on to the network model's load.
    int LoadFromDevice(CSnmpSession* pSession, int nNetWareFlag);
    void InitControls() override;
    void UpdateControls() override;
    void SetPjlBasePort(CPjlPage& pjl) const;
    void WriteReport(CReportFile& file);
    CNetworkStatusModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;

private:
    CNetworkStatusModel m_model;
};
