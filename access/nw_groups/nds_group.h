#pragma once
// CNdsGroup: the print server's NDS settings: the name of the directory
// print-server object it logs in as, the tree, the file server, and the
// device's serial number (read only, for default object names).
//
// The device keeps the print-server name as UTF-16LE code units; our text is
// UTF-8, so the name converts exactly in both directions, and a name that
// does not convert (odd octets, an unpaired surrogate, more than 255 units)
// is refused whole, never cut. The group files the name itself, as text.

#include "access/session/mib_group.h"

class CNdsGroup : public CMibGroup {
public:
    enum Index { kPrintServerName, kTree, kFileServer, kSerialNumber };
    // The most UTF-16 code units of a name sent to the device.
    static constexpr size_t kMaxNameUnits = 255;

    CNdsGroup();
    int Refresh(CSnmpSession& session) override;
    int SaveToFileId(UINT sectionId, const char* file) override;
    int LoadFromFileId(UINT sectionId, const char* file) override;

    // 3153 (text unchanged) when the device's octets are no name.
    int GetPrintServerName(std::string& text) const;
    // 3153 and nothing set when the text is no valid name.
    int SetPrintServerName(const std::string& text);
    int GetTree(std::string& t) const { return GetValueBytes(kTree, t); }
    int GetFileServer(std::string& t) const { return GetValueBytes(kFileServer, t); }
    int GetSerialNumber(std::string& t) const { return GetText(kSerialNumber, t); }
    int SetTree(const std::string& t) { return SetText(kTree, t); }
    int SetFileServer(const std::string& t) { return SetText(kFileServer, t); }

    // The conversions, for their tests: false when the input does not convert.
    static bool Utf16LeToUtf8(const std::vector<BYTE>& octets, std::string& text);
    static bool Utf8ToUtf16Le(const std::string& text, std::vector<BYTE>& octets);
};
