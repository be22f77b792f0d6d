/*
 * Builds the TCP/IP group, then on each Refresh probes the level and appends the variables that
 * level has before reading them all. The password is kept out of files except while LoadFromFile
 * or SaveToFileWithPassword includes it around the base call.
 */
#include "access/groups/tcp_ip_group.h"

#include "res/string_ids_mib.h"

CTcpIpGroup::CTcpIpGroup() {
    for (UINT id :
         {IDS_OID_IP_ADDRESS, IDS_OID_ADDRESS_MODE, IDS_OID_SUBNET_MASK, IDS_OID_DEFAULT_GATEWAY,
          IDS_OID_TIMEOUT_CHECKING, IDS_OID_TCPIP_LEVEL, IDS_OID_TCPIP_ENABLED, IDS_OID_TCPIP_ERROR,
          IDS_OID_ADDRESS_METHODS, IDS_OID_ADDRESS_SOURCE, IDS_OID_SOURCE_SERVER})
        AddVariable(id);
    for (int i : {kLevel, kEnabled, kErrorText, kAddressSource, kSourceServer}) Exclude(i);
}

int CTcpIpGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}

int CTcpIpGroup::Refresh(CSnmpSession& session) {
    int rc = Probe(session, -1);
    if (rc != 0) return rc;
    // Example: level 3 appends indexes 11 to 15 (password through unsolicited ARP), level 4 adds
    // feature flags too, and any level outside 1 to 4 appends all eight.
    int last = kSourceServer;  // levels 1 and 2
    if (m_nLevel == 3)
        last = kUnsolicitedArp;
    else if (m_nLevel == 4)
        last = kFeatureFlags;
    else if (m_nLevel < 1 || m_nLevel > 4)
        last = kVariable18;
    static const UINT kAppended[] = {IDS_OID_TELNET_PASSWORD, IDS_OID_WINS_SERVER,
                                     IDS_OID_WINS_BY_DHCP,    IDS_OID_CONNECTION_TIMEOUT,
                                     IDS_OID_UNSOLICITED_ARP, IDS_OID_TCPIP_FEATURES,
                                     IDS_OID_FIRST_RAW_PORT,  IDS_OID_TCPIP_18};
    // Starting at the current count means a repeat Refresh appends nothing, and a later higher
    // level only adds the missing tail; no variable is ever removed.
    for (int i = GetVariableCount(); i <= last; ++i) {
        AddVariable(kAppended[i - kTelnetHttpPassword]);
        // The password is write-only on the device; the feature bits are state.
        if (i == kTelnetHttpPassword || i == kFeatureFlags) Exclude(i);
    }
    rc = GetAll(session);
    if (rc != 0) m_nLevel = kMibLevelUnknown;
    return rc;
}

int CTcpIpGroup::LoadFromFile(const char* section, const char* file) {
    // A password the user typed into a saved file goes to the device with the rest.
    bool hasPassword = GetVariableCount() > kTelnetHttpPassword;
    if (hasPassword) Include(kTelnetHttpPassword);
    int rc = CMibGroup::LoadFromFile(section, file);
    // Excluded again whatever the load returned, so later saves leave the password out.
    if (hasPassword) Exclude(kTelnetHttpPassword);
    return rc;
}

int CTcpIpGroup::SaveToFileWithPassword(UINT sectionId, const char* file,
                                        const std::string& password) {
    bool withPassword = !password.empty() && GetVariableCount() > kTelnetHttpPassword;
    if (withPassword) {
        // The password is stored in the variable first; if that fails, nothing is included and the
        // save is skipped.
        int rc = SetTelnetHttpPassword(password);
        if (rc != 0) return rc;
        Include(kTelnetHttpPassword);
    }
    int rc = SaveToFileId(sectionId, file);
    if (withPassword) Exclude(kTelnetHttpPassword);
    return rc;
}

int CTcpIpGroup::GetAddressSourceText(std::string& text) const {
    static const CodeName kSources[] = {{1, 4257}, {2, 4258}, {3, 4259},
                                        {4, 4260}, {5, 4261}, {6, 4262}};
    int n = 0;
    int rc = GetInt(kAddressSource, n);
    if (rc == 0) text = CodeText(n, kSources);
    return rc;
}

int CTcpIpGroup::CheckIpAddress(const std::string& text) {
    BYTE octets[4];
    return ParseDottedQuad(text, octets);
}

void CTcpIpGroup::ClearAddresses() {
    // At levels 1 and 2 the WINS variable is not appended, which the null check allows for.
    for (int i : {kIpAddress, kSubnetMask, kDefaultGateway, kWinsServer})
        if (CSnmpVar* var = GetVariable(i)) var->SetBytes(nullptr, 0);
}
