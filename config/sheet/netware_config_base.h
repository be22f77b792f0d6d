#pragma once
// CNetWareConfigBase: what the configuration sheet, the Protocols page, the
// setup wizard and the diagnostics Network page ask of a print server's
// NetWare configuration. The NetWare subsystem sits above this folder and
// supplies the real one (CNetWareConfig) through the sheet's factory table;
// without it the sheet uses CNullNetWareConfig, which reads and writes
// nothing and reports no NetWare features.

#include <memory>
#include <string>

#include "platform/core/types.h"

class CSnmpSession;

class CNetWareConfigBase {
public:
    virtual ~CNetWareConfigBase() = default;

    // The workstation's file-server connections; 0 or the client's error.
    virtual int ReadAttachedServers() = 0;
    virtual int LoadFromDevice(CSnmpSession* pSession) = 0;
    virtual int SaveToDevice(CSnmpSession* pSession) = 0;
    virtual int LoadFromFile(const char* file) = 0;
    // An empty password stays out of the file.
    virtual int SaveToFile(const char* file, const std::string& password) = 0;

    // A non-zero argument sets the flag; both return it.
    virtual int QueuesModified(int set) = 0;
    virtual int NdsModified(int set) = 0;
    // false: what the pages derive from the whole configuration (the "not
    // configured" mode, the default file server) is written only after the
    // user changed what it follows from; true (a restored file, the wizard's
    // own writes): always.
    virtual void SetTakenAsEdited(bool edited) { (void)edited; }

    virtual int GetNetWareLevel() = 0;  // 255 when unread
    virtual DWORD GetCapabilities() = 0;
    virtual void SetMediumKind(int kind) = 0;  // 1 Ethernet, 2 Token Ring
    virtual int GetMediumKind() const = 0;
    virtual int IsClientUsed() const = 0;
    virtual int IsDirectPrintingSupported() const = 0;
    virtual int IsDirectPrintingOn() = 0;
    virtual int SetDirectPrinting(int on) = 0;  // writes 2 or 1

    // The diagnostics Network page's status lines.
    virtual int GetEnabled(int& value) = 0;
    virtual int GetErrorString(std::string& text) = 0;
    virtual int GetServerCount(int& count) = 0;
    virtual int GetServerName(std::string& text, int row) = 0;
    virtual int GetServerStatusText(std::string& text, int row) = 0;
    virtual int GetFrameTypeText(std::string& text) = 0;
    virtual int GetModeText(std::string& text) = 0;
    virtual int AddFontQueue(const std::string& name) = 0;
    virtual int FormatQueueReport(std::string& text) = 0;
    // The status lines' names and values; a configuration without them
    // reports empty names, mode 0 and no ports.
    virtual int GetPrintServerName(std::string& text) const;
    virtual int GetMode() const { return 0; }    // the mode to be written (3 RPrinter)
    virtual int GetModeValue(int& value) const;  // the NetWare group's mode variable
    virtual int GetNdsFileServer(std::string& text) const;
    virtual int GetNdsTree(std::string& text) const;
    virtual int GetNdsPrintServer(std::string& text) const;
    virtual int GetQueueScanTime(int& tenths) const;
    virtual int GetPortCount() { return 0; }
    virtual int GetPortFontQueues(int port, std::string& pcl, std::string& postScript) const;
};

// No NetWare subsystem: level 255, no capabilities, every read and save 0,
// every flag 0, row accessors 3332.
class CNullNetWareConfig : public CNetWareConfigBase {
public:
    int ReadAttachedServers() override { return 0; }
    int LoadFromDevice(CSnmpSession*) override { return 0; }
    int SaveToDevice(CSnmpSession*) override { return 0; }
    int LoadFromFile(const char*) override { return 0; }
    int SaveToFile(const char*, const std::string&) override { return 0; }
    int QueuesModified(int) override { return 0; }
    int NdsModified(int) override { return 0; }
    int GetNetWareLevel() override { return 255; }
    DWORD GetCapabilities() override { return 0; }
    void SetMediumKind(int kind) override { m_nMediumKind = kind; }
    int GetMediumKind() const override { return m_nMediumKind; }
    int IsClientUsed() const override { return 0; }
    int IsDirectPrintingSupported() const override { return 0; }
    int IsDirectPrintingOn() override { return 0; }
    int SetDirectPrinting(int) override { return 0; }
    int GetEnabled(int& value) override;
    int GetErrorString(std::string& text) override;
    int GetServerCount(int& count) override;
    int GetServerName(std::string& text, int row) override;
    int GetServerStatusText(std::string& text, int row) override;
    int GetFrameTypeText(std::string& text) override;
    int GetModeText(std::string& text) override;
    int AddFontQueue(const std::string&) override { return 0; }
    int FormatQueueReport(std::string& text) override;

private:
    int m_nMediumKind = 0;
};

// The NetWare configuration a sheet, wizard or status page makes: the
// factory's (see SetNetWareConfigFactory), else the null one.
std::unique_ptr<CNetWareConfigBase> CreateNetWareConfig();
