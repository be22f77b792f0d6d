#pragma once
// CLoadedValues: the variables of a group as the unit held them at load. A
// save compares what it would write with them, and a variable set back to
// what the unit holds (a look, a change taken back, a value derived again)
// is not sent.

#include <vector>

#include "access/session/mib_group.h"
#include "access/session/snmp_var.h"

class CLoadedValues {
public:
    void Keep(const CMibGroup& group);
    // Clears the modified mark of every variable equal to its kept value.
    void DropUnchanged(CMibGroup& group) const;
    static bool Same(const CSnmpVar& a, const CSnmpVar& b);

private:
    std::vector<CSnmpVar> m_values;
};
