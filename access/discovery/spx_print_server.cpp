/*
 * Asks one print server on a NetWare network for its state and fills the record's texts and status
 * bits from the answers. Query takes the unit's IPX address either from the bindery, by prefix and
 * serial number, or from the network and node texts, then opens an SPX connection and runs the
 * Info command. By the Info reply's format it then runs either the Config, Community and
 * Port-status commands, or reads the rest from the Info reply itself and possibly over SNMP.
 * QueryBySerial, QueryByAddress, QueryTarget and QueryWithRetry each choose Query's address source
 * before calling it. While GetStatusText runs, m_pStepText points at its text, so every step's
 * message and the final port report land there.
 */
#include "access/discovery/spx_print_server.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_print_server.h"
#include "access/discovery/ipx_socket.h"
#include "access/discovery/spx_connection.h"
#include "access/env/nw_binding.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

constexpr UINT kOmrPrefixText = 8016;
constexpr UINT kOwnPrefixText = 8002;
constexpr const char* kSysNameOid = "1.3.6.1.2.1.1.5.0";
constexpr UINT kQkpPrefixText = 8019;

// A resource string, or an empty text when LoadString has none.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// Two upper-case hex digits per byte, e.g. bytes 0x00 0x1B give "001B"; the three-byte buffer
// holds both digits and the NUL.
std::string Hex(const BYTE* bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

}  // namespace

std::atomic<BOOL> g_bReadSpxDetails{FALSE};

// The base record's network columns point at this class's own buffers, so they show whatever Query
// writes into them.
CSpxPrintServer::CSpxPrintServer(CPleaseWaitDlg* pWait) : CPrintServer(pWait) {
    m_pColumn[COL_NW_NAME] = m_szNwName;
    m_pColumn[COL_NETWORK_NUMBER] = m_szNetwork;
    m_pColumn[COL_FILE_SERVER] = m_szFileServer;
    m_pColumn[COL_MODE] = m_szMode;
    SelectPort(0);
    m_bConfigured = TRUE;
}

// Only the SPX-specific texts and the reply format are cleared here; the base class clears the
// rest. Query saves and restores the serial number and vendor tag around this call.
void CSpxPrintServer::ClearInfo() {
    m_szNwName[0] = '\0';
    m_szFileServer[0] = '\0';
    m_szMode[0] = '\0';
    m_nReplyFormat = 0;
    CPrintServer::ClearInfo();
}

// The two resource prefixes come first, then at most kMaxOemEntries OEM tags, even when
// g_nOemCount is larger.
std::vector<std::string> CSpxPrintServer::AcceptedPrefixes() {
    std::vector<std::string> prefixes = {Text(kOmrPrefixText), Text(kQkpPrefixText)};
    for (int k = 0; k < g_nOemCount && k < kMaxOemEntries; ++k) prefixes.push_back(g_strOemTags[k]);
    return prefixes;
}

// Only the first three characters are compared, and those three are returned, e.g. a longer OEM
// tag still yields just its first three letters. A prefix shorter than three characters, such as a
// missing resource string, never matches, and a name shorter than three returns empty at once.
std::string CSpxPrintServer::PrefixOf(const std::string& name) {
    if (name.size() < 3) return {};
    for (const std::string& prefix : AcceptedPrefixes())
        if (prefix.size() >= 3 && name.compare(0, 3, prefix, 0, 3) == 0) return prefix.substr(0, 3);
    return {};
}

// Network and node joined by a dash, the form QueryByAddress stores and the SNMP target is
// addressed by.
std::string CSpxPrintServer::GetAddressText() const {
    return std::string(m_szNetwork) + "-" + m_szHwAddress;
}

// Sets a message only while GetStatusText has pointed m_pStepText at its output. A later failure
// leaves the last step's message as the status text.
void CSpxPrintServer::Step(UINT id) {
    if (m_pStepText) *m_pStepText = Text(id);
}

// Each prefix plus the serial number is tried as a bindery object name under the prefix's device
// type, OEM tags using the OMR type; the first whose NET_ADDRESS segment 1 can be read wins. Its
// first 12 bytes become the address (network 4, node 6, socket 2) and its prefix the vendor tag.
// Names too long for the bindery are skipped; -1 when no candidate answers.
int CSpxPrintServer::LookUpBySerial(BYTE address[12]) {
    struct Candidate {
        std::string prefix;
        uint16_t word;
    };
    std::vector<Candidate> candidates = {{Text(kOmrPrefixText), NW_TYPE_DEVICE_OMR},
                                         {Text(kQkpPrefixText), NW_TYPE_DEVICE_QKP}};
    for (int k = 0; k < g_nOemCount && k < kMaxOemEntries; ++k)
        candidates.push_back({g_strOemTags[k], NW_TYPE_DEVICE_OMR});
    uint32_t conn = 0;
    NwQueryDefaultConnection(&conn);
    for (const Candidate& c : candidates) {
        const std::string name = c.prefix + m_szSerialNumber;
        if (name.size() >= NW_MAX_BINDERY_NAME) continue;
        uint8_t data[NW_SEGMENT_SIZE] = {};
        uint8_t more = 0, flags = 0;
        if (NwReadPropertySegment(conn, name.c_str(), c.word, "NET_ADDRESS", 1, data, &more,
                                  &flags) != 0)
            continue;
        CopyField(m_szVendorTag, c.prefix.c_str(), 3);
        std::memcpy(address, data, 12);
        return 0;
    }
    return -1;
}

int CSpxPrintServer::Query(BYTE*) {
    m_bReplied = FALSE;
    // A unit that does not answer keeps the texts it told last, with the
    // status No Response; one never heard from is listed under the name the
    // bindery knows it by, as an answering unit without a name of its own.
    auto fail = [this](int r) {
        MarkNoResponse();
        if (m_szNwName[0] == '\0' && m_szVendorTag[0] != '\0' && m_szSerialNumber[0] != '\0')
            NameByTag();
        return r;
    };

    // The serial number takes precedence and goes through the bindery, whose address then refills
    // the network and node texts; otherwise typed network and node texts are parsed and the unit
    // socket appended; with neither, the query fails with -1 at once.
    BYTE address[12] = {};
    if (m_szSerialNumber[0] != '\0') {
        Step(kNotInBinderyText);
        if (LookUpBySerial(address) != 0) return fail(-1);
        // Bytes 4 to 9 are the node and bytes 0 to 3 the network, shown as hex texts.
        CopyField(m_szHwAddress, Hex(address + 4, 6).c_str());
        CopyField(m_szNetwork, Hex(address, 4).c_str());
    } else if (m_szHwAddress[0] != '\0' && m_szNetwork[0] != '\0') {
        if (!ParseIpxAddressText(GetAddressText(), address, address + 4)) return fail(-1);
        // The socket is stored big-endian in bytes 10 and 11, e.g. 0x400B gives 0x40 then 0x0B.
        address[10] = static_cast<BYTE>(kSpxUnitSocket >> 8);
        address[11] = static_cast<BYTE>(kSpxUnitSocket & 0xFF);
    } else {
        return fail(-1);
    }
    // A tag not known yet comes from the name the unit was found under, when it begins with an
    // accepted prefix.
    if (m_szVendorTag[0] == '\0') CopyField(m_szVendorTag, PrefixOf(m_strFoundName).c_str());

    // Each stage's message is set before it runs, so a failure shows the bindery lookup, the
    // connection or the first reply as the step that failed.
    Step(kNoConnectionText);
    CSpxConnection connection(m_pWait);
    if (const int r = connection.Open(address)) return fail(r);
    Step(kNoPacketText);

    CSpxInfoCommand info;
    // Any nonzero code, including 2 for a cancel, leaves through fail, so the record keeps what
    // the unit told before.
    if (const int r = info.Run(&connection)) return fail(r);
    {
        // The unit answers: forget what it told before. The serial number
        // and the tag it was looked up or found under survive.
        char serial[sizeof m_szSerialNumber];
        std::memcpy(serial, m_szSerialNumber, sizeof serial);
        const std::string tag = m_szVendorTag;
        ClearInfo();
        std::memcpy(m_szSerialNumber, serial, sizeof serial);
        CopyField(m_szVendorTag, tag.c_str());
    }
    const SpxInfo& i = info.m_info;
    CopyField(m_szProductNumber, i.m_strProductNumber.c_str());
    CopyField(m_szProductType, i.m_strProductType.c_str());
    CopyField(m_szDatecode, i.m_strDatecode.c_str());
    if (m_szSerialNumber[0] == '\0') CopyField(m_szSerialNumber, i.m_strSerial.c_str());
    // Status bits are rebuilt for this answer; TakePorts and TakeFirmware only OR bits in.
    m_dwGeneralStatus = 0;
    for (DWORD& word : m_dwPortStatus) word = 0;

    // The Info reader returns any format other than 0, 1 or 2 as an error, so else means 1 or 2.
    // Format 0 carries only identity, so mode, names, communities and ports need further commands
    // on the same connection; formats 1 and 2 carry them all, plus printer names.
    if (i.m_nFormat == 0) {
        CSpxConfigCommand config;
        if (const int r = config.Run(&connection)) return fail(r);
        CopyField(m_szMode, SpxModeText(config.m_config.m_nMode));
        CopyField(m_szFileServer, config.m_config.m_strFileServer.c_str());
        CopyField(m_szNwName, config.m_config.m_strNwName.c_str());
        // Date codes whose first four characters compare below "9540" get reply format 0 and no
        // Community command; the rest get format 1 and the unit's communities.
        if (std::strncmp(m_szDatecode, "9540", 4) < 0) {
            m_nReplyFormat = 0;
        } else {
            m_nReplyFormat = 1;
            CSpxCommunityCommand community;
            if (const int r = community.Run(&connection)) return fail(r);
            CopyField(m_szGetCommunity, community.m_strGet.c_str());
            CopyField(m_szSetCommunity, community.m_strSet.c_str());
        }
        // The Port-status reader picks its layout from the product number just stored; a number
        // missing from the model table fails the query.
        CSpxPortStatusCommand ports(m_szProductNumber);
        if (const int r = ports.Run(&connection)) return fail(r);
        TakePorts(ports.m_status.m_ports);
        TakeFirmware(ports.m_status.m_strFirmware);
    } else {
        CopyField(m_szMode, SpxModeText(i.m_nMode));
        CopyField(m_szFileServer, i.m_strFileServer.c_str());
        CopyField(m_szNwName, i.m_strNwName.c_str());
        CopyField(m_szGetCommunity, i.m_strGetCommunity.c_str());
        CopyField(m_szSetCommunity, i.m_strSetCommunity.c_str());
        m_nReplyFormat = 1;
        TakePorts(i.m_ports);
        // Only the first m_nPortCount entries are taken, a count TakePorts has already capped at
        // kMaxPorts.
        for (int k = 0; k < m_nPortCount; ++k)
            CopyField(m_szPrinterName[k], i.m_ports[static_cast<size_t>(k)].m_strName.c_str());
        TakeFirmware(i.m_strFirmware);
        // Only a cancel from the SNMP reads fails the query; other SNMP errors leave the SPX
        // answer standing.
        if (ReadSnmpDetails(i.m_nMode) == kSnmpCancelled) return fail(2);
    }
    connection.Close();

    UpdateStatusTexts();
    // The tag falls back to the prefix of the unit's own NW name, and a unit still without a name
    // is named by tag and serial, as fail does for one never heard from.
    if (m_szVendorTag[0] == '\0') CopyField(m_szVendorTag, PrefixOf(m_szNwName).c_str());
    if (m_szNwName[0] == '\0') NameByTag();
    m_bReplied = TRUE;
    return 0;
}

// Tag and serial are joined with no separator, e.g. a tag followed by 123456.
void CSpxPrintServer::NameByTag() {
    const std::string name = std::string(m_szVendorTag) + m_szSerialNumber;
    CopyField(m_szNwName, name.c_str());
}

// At most kMaxPorts entries are kept; each gets its status text, a one-digit port number '1', '2'
// and so on, and its bits: online value 2 adds STATUS_OFFLINE and the state adds its printer-state
// bit.
void CSpxPrintServer::TakePorts(const std::vector<SpxPortEntry>& ports) {
    m_nPortCount = static_cast<int>(ports.size() < kMaxPorts ? ports.size() : kMaxPorts);
    for (int k = 0; k < m_nPortCount; ++k) {
        const SpxPortEntry& e = ports[static_cast<size_t>(k)];
        CopyField(m_szPortStatus[k],
                  CIpPrintServer::PortStatusText(e.m_nOnline, e.m_nState).c_str(), 29);
        m_szPortNumber[k][0] = static_cast<char>('1' + k);
        m_szPortNumber[k][1] = '\0';
        if (e.m_nOnline == 2) m_dwPortStatus[k] |= STATUS_OFFLINE;
        m_dwPortStatus[k] |= PrinterStateBit(e.m_nState);
    }
}

void CSpxPrintServer::TakeFirmware(const std::string& firmware) {
    // Any text other than "None" or "Error: None" marks a NetWare error; the text is reported
    // either way.
    if (firmware != "None" && firmware != "Error: None") m_dwGeneralStatus |= STATUS_NETWARE_ERROR;
    Report(firmware);
}

// One "Printer n: " line per port, then the General Status line, replacing whatever step message
// the output held.
void CSpxPrintServer::Report(const std::string& firmware) {
    if (!m_pStepText) return;
    std::string report;
    for (int k = 0; k < m_nPortCount; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "Printer %i: ", k + 1);
        report += line;
        report += m_szPortStatus[k];
        report += "\n";
    }
    report += "General Status: ";
    report += firmware;
    *m_pStepText = report;
}

std::string CSpxPrintServer::EnterprisePrefix() const {
    // Kept here, not in the process-wide prefix: this may run on a search worker.
    std::string prefix = LoadString(kOwnPrefixText).value_or(kDefaultEnterpriseOid);
    // Under the own-device tag the resource prefix stays; otherwise the last OEM entry whose tag
    // equals the vendor tag supplies the OID prefix, and an unknown tag keeps the resource one.
    if (m_szVendorTag != Text(IDS_OWN_DEVICE_TAG))
        for (int k = 0; k < g_nOemCount && k < kMaxOemEntries; ++k)
            if (g_strOemTags[k] == m_szVendorTag) prefix = g_strOemOids[k];
    return prefix;
}

// Mode 1 without a file server, or mode 2, always opens a session to read names; otherwise SNMP
// runs only when g_bReadSpxDetails is set. The unit is addressed by its IPX text with the get
// community just read.
int CSpxPrintServer::ReadSnmpDetails(int mode) {
    const bool names = (mode == 1 && m_szFileServer[0] == '\0') || mode == 2;
    if (!names && !g_bReadSpxDetails.load()) return 0;
    CSnmpTarget target;
    target.nKind = kTargetIpx;
    CopyTargetText(target.szAddress, sizeof target.szAddress, GetAddressText().c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, m_szGetCommunity);
    target.pWaitDlg = m_pWait;
    int rc = 0;
    CSnmpSession session(&target, rc);
    // A session that cannot be set up returns its code; Query fails only when that code is the
    // cancel.
    if (rc != 0) return rc;
    session.SetTimeout(g_nGetTimeout);
    const std::string prefix = EnterprisePrefix();
    int status = 0, index = 0;
    // The NW name comes as UTF-16 bytes, cut to 512 bytes and converted to at most 47 UTF-8 bytes;
    // the file server is kept only when not empty. A failed Get other than a cancel keeps the SPX
    // values.
    if (mode == 1 && m_szFileServer[0] == '\0') {
        CSnmpVar vars[2] = {CSnmpVar((prefix + ".6.3.2.4.13.0").c_str()),
                            CSnmpVar((prefix + ".6.3.2.4.14.0").c_str())};
        rc = session.Get(vars, 2, status, index);
        if (rc == kSnmpCancelled) return rc;
        if (rc == 0) {
            std::vector<BYTE> name;
            if (vars[0].GetBytes(name) == 0) {
                if (name.size() > 512) name.resize(512);
                CopyField(m_szNwName, Utf16ToText(name.data(), name.size(), 47).c_str());
            }
            std::string server;
            if (vars[1].GetText(server) == 0 && !server.empty())
                CopyField(m_szFileServer, server.c_str());
        }
    } else if (mode == 2) {
        // The sysName is appended with a dash, e.g. NW name ABC and sysName lab give ABC-lab.
        CSnmpVar sysName(kSysNameOid);
        rc = session.Get(&sysName, 1, status, index);
        if (rc == kSnmpCancelled) return rc;
        std::string text;
        if (rc == 0 && sysName.GetText(text) == 0 && !text.empty()) {
            const std::string joined = std::string(m_szNwName) + "-" + text;
            CopyField(m_szNwName, joined.c_str(), 47);
        }
    }
    // All details come in one Get: sysName first, then for each port n the .16.n and .15.n
    // columns, so entry 1+2k is port k's display text and 2+2k its id; two ports make five
    // variables.
    if (!g_bReadSpxDetails.load()) return 0;
    const int ports = m_nPortCount < kMaxPorts ? m_nPortCount : kMaxPorts;
    std::vector<CSnmpVar> vars;
    vars.emplace_back(kSysNameOid);
    for (int n = 1; n <= ports; ++n) {
        vars.emplace_back((prefix + ".6.2.3.2.1.16." + std::to_string(n)).c_str());
        vars.emplace_back((prefix + ".6.2.3.2.1.15." + std::to_string(n)).c_str());
    }
    rc = session.Get(vars.data(), static_cast<int>(vars.size()), status, index);
    // Here every failure, not only a cancel, returns before any detail text is copied.
    if (rc != 0) return rc;
    // An unreadable variable gives an empty text; tabs among the first 64 characters become
    // spaces.
    auto text = [&](size_t k) {
        std::string t;
        if (vars[k].GetText(t) != 0) t.clear();
        for (size_t i = 0; i < t.size() && i < 64; ++i)
            if (t[i] == '\t') t[i] = ' ';
        return t;
    };
    CopyField(m_szSystemName, text(0).c_str());
    for (int k = 0; k < ports; ++k) {
        CopyField(m_szPrinterDisplay[k], text(1 + 2 * static_cast<size_t>(k)).c_str(), 29);
        CopyField(m_szPrinterId[k], text(2 + 2 * static_cast<size_t>(k)).c_str(), 29);
    }
    return 0;
}

// The text starts as the cannot-communicate message, so a query that fails before any step keeps
// it. Every result except a cancel returns 0; the outcome is in the text.
int CSpxPrintServer::GetStatusText(std::string& text, int) {
    m_pWait->SetTextId(IDS_READING_STATUS);
    text = Text(IDS_ERR_CANNOT_COMMUNICATE);
    m_pStepText = &text;
    const int result = Query(nullptr);
    m_pStepText = nullptr;
    return result == 2 ? 2 : 0;
}

// Network, node and tag are cleared so Query must use the bindery; a null serial becomes empty,
// which Query rejects with -1.
int CSpxPrintServer::QueryBySerial(const char* serial) {
    m_szNetwork[0] = '\0';
    m_szHwAddress[0] = '\0';
    m_szVendorTag[0] = '\0';
    CopyField(m_szSerialNumber, serial ? serial : "");
    return Query(nullptr);
}

// Each part is left-padded with zeros, e.g. "1A-5" gives network 0000001A and node 000000000005;
// no dash or a part too long returns -1 without querying.
int CSpxPrintServer::QueryByAddress(const char* address, CPleaseWaitDlg* pWait) {
    if (pWait) m_pWait = pWait;
    const std::string text = address ? address : "";
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return -1;
    std::string net = text.substr(0, dash);
    std::string node = text.substr(dash + 1);
    if (net.size() > 8 || node.size() > 12) return -1;
    net.insert(0, 8 - net.size(), '0');
    node.insert(0, 12 - node.size(), '0');
    // The H/W Address column is upper case, whatever was typed.
    for (char& c : net) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : node) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    CopyField(m_szNetwork, net.c_str());
    CopyField(m_szHwAddress, node.c_str());
    // An empty serial makes Query use these texts, not the bindery.
    m_szSerialNumber[0] = '\0';
    return Query(nullptr);
}

// The first query's result is dropped; with a null serial QueryWithRetry starts from -1 and
// queries again while time remains.
int CSpxPrintServer::QueryTarget(int nSeconds, CSnmpTarget* pTarget) {
    if (!pTarget) return -1;
    pTarget->pWaitDlg = m_pWait;
    QueryByAddress(pTarget->szAddress, pTarget->pWaitDlg);  // the retries decide
    return QueryWithRetry(nSeconds, nullptr);
}

// time() counts whole seconds, so nSeconds of 0 or less runs no Query in the loop. Retries stop at
// success (0) or a cancel (2).
int CSpxPrintServer::QueryWithRetry(int nSeconds, const char* serial) {
    const std::time_t start = std::time(nullptr);
    int result = -1;
    if (serial) result = QueryBySerial(serial);
    while (result != 0 && result != 2 && std::time(nullptr) - start < nSeconds)
        result = Query(nullptr);
    return result;
}
