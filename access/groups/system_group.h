#pragma once
// CSystemGroup: the standard MIB-II system variables. It has no level
// variable; description, object id and up time stay out of files.

#include "access/session/mib_group.h"

class CSystemGroup : public CMibGroup {
public:
    enum Index { kDescription, kObjectId, kUpTime, kContact, kName, kLocation };
    CSystemGroup();

    // The texts are the unit's octets as they are, for a window to show
    // through the text codec.

    int GetDescription(std::string& text) const { return GetValueBytes(kDescription, text); }
    int GetContact(std::string& text) const { return GetValueBytes(kContact, text); }
    int GetName(std::string& text) const { return GetValueBytes(kName, text); }
    int GetLocation(std::string& text) const { return GetValueBytes(kLocation, text); }
    int GetObjectIdText(std::string& text) const { return GetOidText(kObjectId, text); }
    int GetUpTimeText(std::string& text) const;
    int SetContact(const std::string& text) { return SetText(kContact, text); }
    int SetName(const std::string& text) { return SetText(kName, text); }
    int SetLocation(const std::string& text) { return SetText(kLocation, text); }
};
