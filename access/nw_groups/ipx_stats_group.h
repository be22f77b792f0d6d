#pragma once
// CIpxStatsGroup: the print server's IPX driver counters, shown on the
// Statistics page of the status sheet. The device answers them as INTEGER
// or as Counter32, depending on its firmware.

#include "access/session/mib_group.h"

class CIpxStatsGroup : public CMibGroup {
public:
    enum Index {
        kLevel,
        kRxPackets,
        kTxPackets,
        kNoEcb,
        kRxErrors,
        kTxErrors,
        kTxRetries,
        kChecksumErrors,
    };
    CIpxStatsGroup();
    int Probe(CSnmpSession& session, int index) override;

    int GetRxPacketsText(std::string& t) const { return CounterText(kRxPackets, t); }
    int GetTxPacketsText(std::string& t) const { return CounterText(kTxPackets, t); }
    int GetNoEcbText(std::string& t) const { return CounterText(kNoEcb, t); }
    int GetRxErrorsText(std::string& t) const { return CounterText(kRxErrors, t); }
    int GetTxErrorsText(std::string& t) const { return CounterText(kTxErrors, t); }
    int GetTxRetriesText(std::string& t) const { return CounterText(kTxRetries, t); }
    int GetChecksumErrorsText(std::string& t) const { return CounterText(kChecksumErrors, t); }

private:
    // "%li" of the counter; text untouched on error.
    int CounterText(int index, std::string& text) const;
};
