/*
 * Collects settings for many print servers as SNMP variables and writes them to one unit per Apply
 * call. Each Add method creates a CSnmpVar in m_scalars or m_ports. Its name is a loaded OID text
 * with "0" placeholders for the enterprise prefix and, for port settings, for the port number.
 * Apply replaces the placeholders, sends each scalar in its own request, and sends each port
 * setting as one request covering every port. Failures are summarised as the last failing code,
 * with no-such-name answers ignored.
 */
#include "config/multi/multi_config_list.h"

#include "access/session/mib_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "res/string_table.h"

namespace {

constexpr int kNoSuchName = 3157;
constexpr UINT kPortCountOid = 4053;

// Strings 4000 to 4189 of the MIB's OIDs.
enum MultiOid : UINT {
    kTcpIpEnabled = 4067,
    kNetWareEnabled = 4086,
    kEtherTalkEnabled = 4139,
    kLanManagerEnabled = 4137,
    kVinesEnabled = 4114,
    kIpxDirectPrint = 4164,
    kJetAdmin = 4050,
    kLanguageSwitching = 4059,
    kPrinterType = 4058,
    kPclSequence = 4061,
    kPostScriptSequence = 4062,
    kConfigPageLanguage = 4060,
    kSubnetMask = 4072,
    kDefaultGateway = 4071,
    kWinsServer = 4166,
    kUseDhcpForWins = 4169,
    kAddressMode = 4073,
    kAddressMethods = 4074,
    kUnsolicitedArp = 4170,
    kTimeoutChecking = 4077,
    kTelnetPassword = 4167,
    kFrameFormat = 4090,
    kQueueScanTime = 4094,
    kPacketSignature = 4161,
    kDisableSap = 4183,
    kPacketChecksum = 4160,
    kJobNotification = 4106,
    kFormsChecking = 4104,
    kFormNumber = 4105,
    kSystemContact = 4003,
    kTrapDestination = 4079,
    kGetCommunity = 4031,
    kSetCommunity = 4032,
    kTrapCommunity = 4033,
    kPjlStatus = 4154,
};

std::string OidString(UINT id) {
    // An id with no string loads as an empty text.
    return LoadString(id).value_or(std::string());
}

// A stored OID with its placeholders replaced: the leading "0" by the
// enterprise prefix (only where the resource began with "."), and, for a
// port setting, the trailing "0" by the port digit.
std::string ScalarOid(const CSnmpVar& v) {
    // A stored "0.x.y.0" becomes the enterprise prefix followed by ".x.y.0". A text that does not
    // start with "0.", such as one from a resource without a leading dot, is used as it stands.
    std::string text = v.GetName().GetText();
    if (text.size() > 1 && text[0] == '0' && text[1] == '.')
        return g_strEnterpriseOid + text.substr(1);
    return text;
}

std::string PortOid(const CSnmpVar& v, int port) {
    std::string text = v.GetName().GetText();
    // "0" + ".x.y." + "0": drop both placeholders, keep the dots.
    if (text.size() >= 3) text = text.substr(1, text.size() - 2);
    // For "0.x.y.0" and port 3, the result is the prefix, then ".x.y.", then "3".
    return g_strEnterpriseOid + text + std::to_string(port);
}

// A setting's value under its OID on one unit (naming a variable clears its value).
CSnmpVar Bind(const CSnmpVar& setting, const std::string& oid) {
    CSnmpVar b(oid.c_str());
    // The syntax decides which getter copies the value; anything that is neither an integer nor an
    // IP address is copied as raw bytes.
    switch (setting.GetSyntax()) {
        case SNMP_SYNTAX_INT: {
            int n = 0;
            setting.GetInt(n);
            b.SetInt(n);
            break;
        }
        case SNMP_SYNTAX_IPADDR: {
            BYTE octets[4] = {};
            DWORD length = sizeof octets;
            setting.GetIpAddress(octets, length);
            b.SetIpAddress(length, octets);
            break;
        }
        default: {
            std::vector<BYTE> octets;
            setting.GetBytes(octets);
            b.SetBytes(octets.data(), octets.size());
            break;
        }
    }
    return b;
}

int Send(CSnmpSession& session, CSnmpVar* vars, int count) {
    int status = 0, index = 0;
    // The error status and index are dropped; only the call's return code counts.
    return session.Set(vars, count, status, index);
}

}  // namespace

CMultiConfigList::CMultiConfigList() = default;
CMultiConfigList::~CMultiConfigList() = default;

int CMultiConfigList::SetScalarOid(int index, UINT oidId, const char* suffix) {
    // An out-of-range index returns kMibRowOutOfRange and leaves every variable untouched.
    if (index < 0 || index >= static_cast<int>(m_scalars.size())) return kMibRowOutOfRange;
    std::string oid = OidString(oidId);
    // A leading dot marks a text under the enterprise prefix and gets the "0" placeholder that
    // ScalarOid looks for. A null suffix appends nothing.
    if (!oid.empty() && oid[0] == '.') oid.insert(0, "0");
    oid.append(suffix ? suffix : "");
    m_scalars[index]->SetOidText(oid.c_str());
    return 0;
}

int CMultiConfigList::SetPortOid(int index, UINT oidId) {
    if (index < 0 || index >= static_cast<int>(m_ports.size())) return kMibRowOutOfRange;
    // Port OIDs always get both placeholders, whatever the resource starts with: ".x.y." becomes
    // "0.x.y.0".
    std::string oid = "0" + OidString(oidId);
    oid.append("0");
    m_ports[index]->SetOidText(oid.c_str());
    return 0;
}

CSnmpVar& CMultiConfigList::NewScalar(UINT oidId, const char* suffix) {
    // The variable is held through unique_ptr, so the returned reference stays valid while later
    // additions grow the vector. The index check in SetScalarOid always passes here.
    m_scalars.push_back(std::make_unique<CSnmpVar>());
    SetScalarOid(static_cast<int>(m_scalars.size()) - 1, oidId, suffix);
    return *m_scalars.back();
}

CSnmpVar& CMultiConfigList::NewPort(UINT oidId) {
    m_ports.push_back(std::make_unique<CSnmpVar>());
    SetPortOid(static_cast<int>(m_ports.size()) - 1, oidId);
    return *m_ports.back();
}

void CMultiConfigList::AddSwitch(UINT oidId, BOOL on) {
    // Switches encode on as 2 and off as 1.
    NewScalar(oidId).SetInt(on ? 2 : 1);
}
void CMultiConfigList::AddInt(UINT oidId, int value) {
    NewScalar(oidId).SetInt(value);
}
void CMultiConfigList::AddText(UINT oidId, const std::string& text) {
    NewScalar(oidId).SetBytes(reinterpret_cast<const BYTE*>(text.data()), text.size());
}
void CMultiConfigList::AddAddress(UINT oidId, DWORD address, const char* suffix) {
    // The most significant byte comes first: 0xFFFFFF00 gives 255.255.255.0.
    const BYTE octets[4] = {static_cast<BYTE>(address >> 24), static_cast<BYTE>(address >> 16),
                            static_cast<BYTE>(address >> 8), static_cast<BYTE>(address)};
    NewScalar(oidId, suffix).SetIpAddress(4, octets);
}
void CMultiConfigList::AddPortInt(UINT oidId, int value) {
    NewPort(oidId).SetInt(value);
}
void CMultiConfigList::AddPortText(UINT oidId, const std::string& text) {
    NewPort(oidId).SetBytes(reinterpret_cast<const BYTE*>(text.data()), text.size());
}

void CMultiConfigList::AddTcpIpEnabled(BOOL on) {
    AddSwitch(kTcpIpEnabled, on);
}
void CMultiConfigList::AddNetWareEnabled(BOOL on) {
    AddSwitch(kNetWareEnabled, on);
}
void CMultiConfigList::AddEtherTalkEnabled(BOOL on) {
    AddSwitch(kEtherTalkEnabled, on);
}
void CMultiConfigList::AddLanManagerEnabled(BOOL on) {
    AddSwitch(kLanManagerEnabled, on);
}
void CMultiConfigList::AddVinesEnabled(BOOL on) {
    AddSwitch(kVinesEnabled, on);
}
void CMultiConfigList::AddIpxDirectPrint(BOOL on) {
    AddSwitch(kIpxDirectPrint, on);
}
void CMultiConfigList::AddJetAdminSupport(BOOL on) {
    AddSwitch(kJetAdmin, on);
}
void CMultiConfigList::AddSubnetMask(DWORD address) {
    AddAddress(kSubnetMask, address);
}
void CMultiConfigList::AddDefaultGateway(DWORD address) {
    AddAddress(kDefaultGateway, address);
}
void CMultiConfigList::AddWinsServer(DWORD address) {
    AddAddress(kWinsServer, address);
}
void CMultiConfigList::AddUseDhcpForWins(BOOL on) {
    // Encoded the other way round from AddSwitch: on is 1 and off is 2.
    AddInt(kUseDhcpForWins, on ? 1 : 2);
}
void CMultiConfigList::AddAddressMode(BOOL fromNetwork) {
    AddSwitch(kAddressMode, fromNetwork);
}
void CMultiConfigList::AddAddressMethods(int mask) {
    AddInt(kAddressMethods, mask);
}
void CMultiConfigList::AddUnsolicitedArp(int minutes) {
    AddInt(kUnsolicitedArp, minutes);
}
void CMultiConfigList::AddTimeoutChecking(BOOL on) {
    AddSwitch(kTimeoutChecking, on);
}
void CMultiConfigList::AddTelnetHttpPassword(const std::string& password) {
    AddText(kTelnetPassword, password);
}
void CMultiConfigList::AddFrameFormat(int format) {
    AddInt(kFrameFormat, format);
}
void CMultiConfigList::AddQueueScanTime(int tenths) {
    AddInt(kQueueScanTime, tenths);
}
void CMultiConfigList::AddPacketSignature(int level) {
    AddInt(kPacketSignature, level);
}
void CMultiConfigList::AddDisableSapBroadcast(BOOL on) {
    AddSwitch(kDisableSap, on);
}
void CMultiConfigList::AddPacketChecksum(BOOL on) {
    AddSwitch(kPacketChecksum, on);
}
void CMultiConfigList::AddSystemContact(const std::string& contact) {
    AddText(kSystemContact, contact);
}
void CMultiConfigList::AddFirstTrapDestination(DWORD address) {
    // The suffix "1" is appended after the loaded OID text.
    AddAddress(kTrapDestination, address, "1");
}
void CMultiConfigList::AddGetCommunity(const std::string& community) {
    AddText(kGetCommunity, community);
}
void CMultiConfigList::AddSetCommunity(const std::string& community) {
    AddText(kSetCommunity, community);
}
void CMultiConfigList::AddTrapCommunity(const std::string& community) {
    AddText(kTrapCommunity, community);
}
void CMultiConfigList::AddLanguageSwitching(int mode) {
    AddPortInt(kLanguageSwitching, mode);
}
void CMultiConfigList::AddPrinterType(int type) {
    AddPortInt(kPrinterType, type);
}
void CMultiConfigList::AddPclSequence(const std::string& sequence) {
    AddPortText(kPclSequence, sequence);
}
void CMultiConfigList::AddPostScriptSequence(const std::string& sequence) {
    AddPortText(kPostScriptSequence, sequence);
}
void CMultiConfigList::AddConfigPageLanguage(int language) {
    AddPortInt(kConfigPageLanguage, language);
}
void CMultiConfigList::AddJobNotification(BOOL on) {
    // Port on/off values use the same encoding as AddSwitch: 2 for on, 1 for off.
    AddPortInt(kJobNotification, on ? 2 : 1);
}
void CMultiConfigList::AddFormsChecking(BOOL on) {
    AddPortInt(kFormsChecking, on ? 2 : 1);
}
void CMultiConfigList::AddFormNumber(int number) {
    AddPortInt(kFormNumber, number);
}
void CMultiConfigList::AddPjlStatusSupport(BOOL on) {
    AddPortInt(kPjlStatus, on ? 2 : 1);
}

// Every scalar is sent even after a failure. last keeps only the latest code that is neither 0 nor
// kNoSuchName, so a later failure hides an earlier one.
int CMultiConfigList::Apply(CSnmpSession& session, int port) {
    int last = 0;
    auto note = [&last](int rc) {
        if (rc != 0 && rc != kNoSuchName) last = rc;
    };
    for (const auto& setting : m_scalars) {
        CSnmpVar binding = Bind(*setting, ScalarOid(*setting));
        note(Send(session, &binding, 1));
    }
    // With no port settings, the port count is never queried.
    if (m_ports.empty()) return last;

    std::vector<int> ports;
    // A positive port writes only that port; otherwise the unit's port count is read first.
    if (port > 0) {
        ports.push_back(port);
    } else {
        CSnmpVar count((g_strEnterpriseOid + OidString(kPortCountOid)).c_str());
        int status = 0, index = 0;
        // A failed count read returns its code at once, discarding any scalar failure noted above.
        if (int rc = session.Get(&count, 1, status, index); rc != 0) return rc;
        int n = 0;
        // A count of 0 or less gives no ports. A count of 4 binds ports 1 to 4, and a count above
        // kMaxPorts is cut to kMaxPorts.
        count.GetInt(n);
        // One request per setting: a unit has one to six ports.
        for (int p = 1; p <= n && p <= kMaxPorts; ++p) ports.push_back(p);
    }
    // With no ports, the port settings are skipped and the scalar result is returned.
    if (ports.empty()) return last;
    for (const auto& setting : m_ports) {
        std::vector<CSnmpVar> bindings;
        // All ports of one setting go into a single request, so with four ports each port setting
        // is one SET of four bindings.
        for (int p : ports) bindings.push_back(Bind(*setting, PortOid(*setting, p)));
        note(Send(session, bindings.data(), static_cast<int>(bindings.size())));
    }
    return last;
}
