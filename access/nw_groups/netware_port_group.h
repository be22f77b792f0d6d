/*
 * Declares one port's group: the Index follows the column order the constructor lists, typed
 * getters and setters address those columns, and the port number is kept for section naming.
 */
#pragma once
// CNetWarePortGroup: one printer port's NetWare settings, a row of the
// device's NetWare port table (printer number, font download and its two
// queues, forms checking, job notification).

#include "access/session/mib_group.h"

class CNetWarePortGroup : public CMibGroup {
public:
    // Index i is column OID kFirstColumnOid + i, so the order here must match the device's column
    // order.
    enum Index {
        // Excluded from filing and has no accessor.
        kText,
        kPrinterNumber,
        kFontDownload,
        kPclFontQueue,
        kPostScriptFontQueue,
        kFormsChecking,
        kFormNumber,
        kJobNotification
    };
    // port counts from 0; the device row used is port + 1.
    explicit CNetWarePortGroup(int port);
    int GetPort() const { return m_nPort; }

    int GetPrinterNumber(int& n) const { return GetInt(kPrinterNumber, n); }
    int GetFontDownload(int& n) const { return GetInt(kFontDownload, n); }
    int GetPclFontQueue(std::string& t) const { return GetValueBytes(kPclFontQueue, t); }
    int GetPostScriptFontQueue(std::string& t) const {
        return GetValueBytes(kPostScriptFontQueue, t);
    }
    int GetFormsChecking(int& n) const { return GetInt(kFormsChecking, n); }
    int GetFormNumber(int& n) const { return GetInt(kFormNumber, n); }
    int GetJobNotification(int& n) const { return GetInt(kJobNotification, n); }
    int SetPrinterNumber(int n) { return SetInt(kPrinterNumber, n); }
    int SetFontDownload(int n) { return SetInt(kFontDownload, n); }
    int SetPclFontQueue(const std::string& t) { return SetText(kPclFontQueue, t); }
    int SetPostScriptFontQueue(const std::string& t) { return SetText(kPostScriptFontQueue, t); }
    int SetFormsChecking(int n) { return SetInt(kFormsChecking, n); }
    int SetFormNumber(int n) { return SetInt(kFormNumber, n); }
    int SetJobNotification(int n) { return SetInt(kJobNotification, n); }

private:
    // Zero-based; the list passes it to FormatSectionName to name this port's section.
    int m_nPort;
};
