#pragma once
// CSystemGroup: the standard MIB-II system variables. It has no level
// variable; description, object id and up time stay out of files.

#include "access/session/mib_group.h"

class CSystemGroup : public CMibGroup {
public:
    enum Index { kDescription, kObjectId, kUpTime, kContact, kName, kLocation };
    CSystemGroup();

    int GetDescription(std::string& text) const { return GetText(kDescription, text); }
    int GetContact(std::string& text) const { return GetText(kContact, text); }
    int GetName(std::string& text) const { return GetText(kName, text); }
    int GetLocation(std::string& text) const { return GetText(kLocation, text); }
    int GetObjectIdText(std::string& text) const { return GetOidText(kObjectId, text); }
    int GetUpTimeText(std::string& text) const;
    int SetContact(const std::string& text) { return SetText(kContact, text); }
    int SetName(const std::string& text) { return SetText(kName, text); }
    int SetLocation(const std::string& text) { return SetText(kLocation, text); }
};
