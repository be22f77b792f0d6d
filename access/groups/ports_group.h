/*
 * Declares the ports group, whose per-port accessors all route through CheckRow and two forwarding
 * templates to the matching CPortEntryGroup member. The group owns its port groups. GetPortGroup
 * hands out a non-owning pointer that holds until a Refresh that rereads the count clears m_ports.
 */
#pragma once
// CPortsGroup: the number of output ports and the port capability word, with
// one CPortEntryGroup per port. Once the number is known, a refresh reads the
// port groups only; each port is filed in a section of its own (Port1, ...).

#include <memory>
#include <vector>

#include "access/groups/port_entry_group.h"

class CPortsGroup : public CMibGroup {
public:
    // kCapabilities exists only after Refresh appends it at levels outside 1 to 4.
    enum Index { kLevel, kPortCount, kCapabilities };
    CPortsGroup();
    int Probe(CSnmpSession& session, int index) override;
    int Refresh(CSnmpSession& session) override;
    int SetModified(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    // Copies the cached count and always returns 0. The count is 0 before the first successful
    // Refresh.
    int GetPortCount(int& n) const;
    // Variable 2 as read.
    int GetCapabilities(int& word) const { return GetInt(kCapabilities, word); }
    // The word the pages use: fixed at ports levels 1 to 4, else as read.
    int GetCapabilityWord(int& word) const;
    // Returns kMibPortOutOfRange for a port outside 0 to count-1, kMibRowOutOfRange when no row
    // group exists for it, and 0 otherwise.
    int CheckRow(int port) const;
    // The port group of a checked port, or null.
    CPortEntryGroup* GetPortGroup(int port) const;

    // For a bad p, each forwarder returns CheckRow's code unchanged and leaves the output
    // untouched. Otherwise it returns the row group's code.
    int GetName(int p, std::string& t) const { return Fwd(p, &CPortEntryGroup::GetName, t); }
    int GetStateText(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetStateText, t);
    }
    int GetErrorText(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetErrorText, t);
    }
    int GetError(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetError, n); }
    int GetCurrentProtocolText(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetCurrentProtocolText, t);
    }
    int GetMode(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetMode, n); }
    int GetPrinterType(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetPrinterType, n); }
    int GetConfigPageLanguage(int p, int& n) const {
        return Fwd(p, &CPortEntryGroup::GetConfigPageLanguage, n);
    }
    int GetPclSequence(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetPclSequence, t);
    }
    int GetPostScriptSequence(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetPostScriptSequence, t);
    }
    int GetOutputType(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetOutputType, n); }
    int GetPrinterModel(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetPrinterModel, t);
    }
    int GetFrontPanelDisplay(int p, std::string& t) const {
        return Fwd(p, &CPortEntryGroup::GetFrontPanelDisplay, t);
    }
    int GetPjlStatusSupport(int p, int& n) const {
        return Fwd(p, &CPortEntryGroup::GetPjlStatusSupport, n);
    }
    int GetPortCapabilities(int p, int& n) const {
        return Fwd(p, &CPortEntryGroup::GetPortCapabilities, n);
    }
    int GetFlowControl(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetFlowControl, n); }
    int GetDataBits(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetDataBits, n); }
    int GetStopBits(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetStopBits, n); }
    int GetParity(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetParity, n); }
    int GetBaudRate(int p, int& n) const { return Fwd(p, &CPortEntryGroup::GetBaudRate, n); }

    // Setters check p the same way before writing through to the row group.
    int SetName(int p, const std::string& t) { return FwdSet(p, &CPortEntryGroup::SetName, t); }
    int SetPrinterType(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetPrinterType, n); }
    int SetMode(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetMode, n); }
    int SetConfigPageLanguage(int p, int n) {
        return FwdSet(p, &CPortEntryGroup::SetConfigPageLanguage, n);
    }
    int SetPclSequence(int p, const std::string& t) {
        return FwdSet(p, &CPortEntryGroup::SetPclSequence, t);
    }
    int SetPostScriptSequence(int p, const std::string& t) {
        return FwdSet(p, &CPortEntryGroup::SetPostScriptSequence, t);
    }
    int SetOutputType(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetOutputType, n); }
    int SetPjlStatusSupport(int p, int n) {
        return FwdSet(p, &CPortEntryGroup::SetPjlStatusSupport, n);
    }
    int SetFlowControl(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetFlowControl, n); }
    int SetDataBits(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetDataBits, n); }
    int SetStopBits(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetStopBits, n); }
    int SetParity(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetParity, n); }
    int SetBaudRate(int p, int n) { return FwdSet(p, &CPortEntryGroup::SetBaudRate, n); }

private:
    // T is deduced from the output reference and must match the getter's parameter type exactly,
    // such as int& for GetMode or std::string& for GetName.
    template <typename T>
    int Fwd(int p, int (CPortEntryGroup::*get)(T&) const, T& out) const {
        int rc = CheckRow(p);
        return rc != 0 ? rc : (m_ports[p].get()->*get)(out);
    }
    // Separate T and A let an int or std::string argument bind to setters taking int or const
    // std::string&.
    template <typename T, typename A>
    int FwdSet(int p, int (CPortEntryGroup::*set)(A), const T& value) {
        int rc = CheckRow(p);
        return rc != 0 ? rc : (m_ports[p].get()->*set)(value);
    }

    // Nonzero only after a successful count read; while it is 0, Refresh rereads the count.
    int m_nPortCount = 0;
    // Index equals port number. Each group is owned here and created with that port.
    std::vector<std::unique_ptr<CPortEntryGroup>> m_ports;
};
