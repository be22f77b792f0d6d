#pragma once
// CTechSupportGroup: the vendor's support texts; the support text's lines
// are separated by ";".

#include "access/session/mib_group.h"

class CTechSupportGroup : public CMibGroup {
public:
    enum Index { kLevel, kCompanyName, kCompanyLocation, kCompanyPhone, kTechnicalSupport };
    CTechSupportGroup();
    int Probe(CSnmpSession& session, int index) override;

    int GetCompanyName(std::string& text) const { return GetText(kCompanyName, text); }
    int GetCompanyLocation(std::string& text) const { return GetText(kCompanyLocation, text); }
    int GetCompanyPhone(std::string& text) const { return GetText(kCompanyPhone, text); }
    int GetTechnicalSupport(std::string& text) const { return GetText(kTechnicalSupport, text); }
};
