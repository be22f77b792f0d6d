/*
 * Declares a group whose variable indices follow the Index enum, which must stay in the order the
 * constructor adds variables. Each getter and setter is a one-line wrapper naming one index. The
 * port number is kept only so GetPort can report it.
 */
#pragma once
// CEtherTalkPortGroup: the EtherTalk settings of one printer port.

#include "access/session/mib_group.h"

class CEtherTalkPortGroup : public CMibGroup {
public:
    // kLevel is the scalar level. Values 1 to 7 are columns of row m_nPort+1, so index n is the
    // n-th AddVariable call.
    enum Index {
        kLevel,
        kEnabled,
        kPrinterName,
        kCurrentPrinterName,
        kPrinterType1,
        kPrinterType2,
        kZone,
        kCurrentZone,
    };
    explicit CEtherTalkPortGroup(int port);
    int Probe(CSnmpSession& session, int index) override;
    int GetPort() const { return m_nPort; }

    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int GetPrinterName(std::string& t) const { return GetValueBytes(kPrinterName, t); }
    int GetCurrentPrinterName(std::string& t) const { return GetText(kCurrentPrinterName, t); }
    int GetPrinterType1(std::string& t) const { return GetValueBytes(kPrinterType1, t); }
    int GetPrinterType2(std::string& t) const { return GetValueBytes(kPrinterType2, t); }
    int GetZone(std::string& t) const { return GetValueBytes(kZone, t); }
    int GetCurrentZone(std::string& t) const { return GetText(kCurrentZone, t); }
    int SetEnabled(int n) { return SetInt(kEnabled, n); }
    int SetPrinterName(const std::string& t) { return SetText(kPrinterName, t); }
    int SetPrinterType1(const std::string& t) { return SetText(kPrinterType1, t); }
    int SetPrinterType2(const std::string& t) { return SetText(kPrinterType2, t); }
    int SetZone(const std::string& t) { return SetText(kZone, t); }

private:
    int m_nPort;
};
