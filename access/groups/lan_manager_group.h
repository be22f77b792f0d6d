#pragma once
// CLanManagerGroup: the LAN Manager protocol, which has no page of its own.

#include "access/session/mib_group.h"

class CLanManagerGroup : public CMibGroup {
public:
    enum Index { kLevel, kEnabled };
    CLanManagerGroup();
    int Probe(CSnmpSession& session, int index) override;
    int GetEnabled(int& n) const { return GetInt(kEnabled, n); }
    int SetEnabled(int n) { return SetInt(kEnabled, n); }
};
