/*
 * Declares the row group's Index enum and its typed accessors, each a one-line wrapper over a base
 * getter or setter for a single index. Indices 0 to 12 exist from construction. Indices 13 to 21
 * exist only once Refresh has appended them, in enum order. The escaped-format helpers are static
 * and need no group.
 */
#pragma once
// CPortEntryGroup: one output port's row of the device's port table. Its
// level is the ports level; columns that exist only at higher levels are
// appended after the probe.

#include "access/session/mib_group.h"

class CPortEntryGroup : public CMibGroup {
public:
    // Must match the constructor's AddVariable order for 0 to 12 and the kAppended table in
    // Refresh for 13 to 21. Inserting a value shifts every later variable.
    enum Index {
        kLevel,
        kName,
        kColumn3,
        kState,
        kError,
        kOwner,
        kPrinterType,
        kMode,
        kConfigPageLanguage,
        kPclSequence,
        kPostScriptSequence,
        kColumn11,
        kOutputType,
        // This is the first appended index, and Refresh relies on it equalling the base variable
        // count.
        kPjlStatusSupport,
        kPrinterModel,
        kFrontPanelDisplay,
        kPortCapabilities,
        kFlowControl,
        kDataBits,
        kStopBits,
        kParity,
        kBaudRate,
    };
    explicit CPortEntryGroup(int port);
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int GetPort() const { return m_nPort; }

    int GetName(std::string& t) const { return GetValueBytes(kName, t); }
    int GetStateText(std::string& t) const;
    int GetErrorText(std::string& t) const;
    int GetError(int& n) const { return GetInt(kError, n); }
    int GetCurrentProtocolText(std::string& t) const;
    int GetMode(int& n) const { return GetInt(kMode, n); }
    int GetModeText(std::string& t) const;
    int GetPrinterType(int& n) const { return GetInt(kPrinterType, n); }
    int GetPrinterTypeText(std::string& t) const;
    int GetConfigPageLanguage(int& n) const { return GetInt(kConfigPageLanguage, n); }
    int GetConfigPageLanguageText(std::string& t) const;
    // PCL and PostScript sequences are raw octets that are shown and entered in escaped text form.
    int GetPclSequence(std::string& t) const { return GetEscaped(kPclSequence, t); }
    int GetPostScriptSequence(std::string& t) const { return GetEscaped(kPostScriptSequence, t); }
    int GetOutputType(int& n) const { return GetInt(kOutputType, n); }
    int GetOutputTypeText(std::string& t) const;
    // From here the getters read appended columns. There are none at ports level 1. PJL, model and
    // display appear at any other level, port capabilities at levels other than 1 and 2, and the
    // serial settings only outside levels 1 to 5.
    int GetPrinterModel(std::string& t) const { return GetValueBytes(kPrinterModel, t); }
    int GetFrontPanelDisplay(std::string& t) const { return GetValueBytes(kFrontPanelDisplay, t); }
    int GetPjlStatusSupport(int& n) const { return GetInt(kPjlStatusSupport, n); }
    int GetPortCapabilities(int& n) const { return GetInt(kPortCapabilities, n); }
    int GetFlowControl(int& n) const { return GetInt(kFlowControl, n); }
    int GetDataBits(int& n) const { return GetInt(kDataBits, n); }
    int GetStopBits(int& n) const { return GetInt(kStopBits, n); }
    int GetParity(int& n) const { return GetInt(kParity, n); }
    int GetBaudRate(int& n) const { return GetInt(kBaudRate, n); }

    int SetName(const std::string& t) { return SetText(kName, t); }
    int SetPrinterType(int n) { return SetInt(kPrinterType, n); }
    int SetMode(int n) { return SetInt(kMode, n); }
    int SetConfigPageLanguage(int n) { return SetInt(kConfigPageLanguage, n); }
    int SetPclSequence(const std::string& t) { return SetEscaped(kPclSequence, t); }
    int SetPostScriptSequence(const std::string& t) { return SetEscaped(kPostScriptSequence, t); }
    int SetOutputType(int n) { return SetInt(kOutputType, n); }
    int SetPjlStatusSupport(int n) { return SetInt(kPjlStatusSupport, n); }
    int SetFlowControl(int n) { return SetInt(kFlowControl, n); }
    int SetDataBits(int n) { return SetInt(kDataBits, n); }
    int SetStopBits(int n) { return SetInt(kStopBits, n); }
    int SetParity(int n) { return SetInt(kParity, n); }
    int SetBaudRate(int n) { return SetInt(kBaudRate, n); }

    // Both directions of the escaped form are defined by FormatEscapedOctets and ParseEscapedText.
    static std::string FormatEscaped(const BYTE* octets, size_t len) {
        return FormatEscapedOctets(octets, len);
    }
    static Octets ParseEscaped(const std::string& text) { return ParseEscapedText(text); }

private:
    int GetEscaped(int i, std::string& t) const;
    int SetEscaped(int i, const std::string& t);
    // Zero-based port number; the device row is m_nPort + 1.
    int m_nPort;
};
