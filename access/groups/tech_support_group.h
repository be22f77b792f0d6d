#pragma once
// CTechSupportGroup: the vendor's support texts; the support text's lines
// are separated by ";".

#include "access/session/mib_group.h"

class CTechSupportGroup : public CMibGroup {
public:
    enum Index { kLevel, kCompanyName, kCompanyLocation, kCompanyPhone, kTechnicalSupport };
    CTechSupportGroup();
    int Probe(CSnmpSession& session, int index) override;

    // The texts are the unit's octets as they are, for a window to show
    // through the text codec.

    int GetCompanyName(std::string& text) const { return GetValueBytes(kCompanyName, text); }
    int GetCompanyLocation(std::string& text) const {
        return GetValueBytes(kCompanyLocation, text);
    }
    int GetCompanyPhone(std::string& text) const { return GetValueBytes(kCompanyPhone, text); }
    int GetTechnicalSupport(std::string& text) const {
        return GetValueBytes(kTechnicalSupport, text);
    }
};
