/*
 * Implements CIpPrintServer, which asks one unit for its discovery reply over UDP and copies the
 * reply's fields into the record's column texts. Query opens a socket and sends the empty 6-byte
 * request to m_pQueryAddress. It then waits through the please-wait dialog for a whole reply from
 * that same address and passes it to ParseReply. QueryAddress and QueryWithRetry set the address
 * and repeat Query. ParseReply picks the layout from the format byte, decodes addresses, community
 * strings and port states, and may read printer ids over SNMP, passing up that read's cancel code.
 */
#include "access/discovery/ip_print_server.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_settings.h"
#include "access/discovery/discovery_socket.h"
#include "access/env/community_scramble.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

constexpr int kCancelCode = 3161;  // the SNMP client layer's "cancelled by the user"
constexpr DWORD kFirstNoticeMs = 200;

// Firmware texts that, when matched whole, set STATUS_FIRMWARE_ERROR in the general status.
const char* const kFirmwareErrors[] = {
    "Error Reading or Writing to Flash Memory",
    "Self Test Detected an Error",
    "CRC Error, Code Space Invalid",
};

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// Each octet is at most 255, so the longest result, 15 characters plus NUL, fits the 16-byte
// buffer.
void Dotted(char (&out)[16], const BYTE* octets) {
    std::snprintf(out, sizeof out, "%u.%u.%u.%u", octets[0], octets[1], octets[2], octets[3]);
}

// A field of the reply as text: up to its NUL or its width.
std::string Field(const BYTE* reply, size_t offset, size_t width) {
    const char* start = reinterpret_cast<const char*>(reply + offset);
    return std::string(start, ::strnlen(start, width));
}

}  // namespace

CIpPrintServer::CIpPrintServer(CPleaseWaitDlg* pWait) : CPrintServer(pWait) {
    // The column table points at the record's own buffers, so any later write to them shows in the
    // list without copying.
    m_pColumn[COL_IP_ADDRESS] = m_szIpAddress;
    m_pColumn[COL_SUBNET_MASK] = m_szSubnetMask;
    m_pColumn[COL_DEFAULT_GATEWAY] = m_szGateway;
    // The call is qualified, so this class's ClearInfo runs whatever the dynamic type is.
    CIpPrintServer::ClearInfo();
    SelectPort(0);
    // Queries go to the record's own IP text, so SetIpAddress changes where Query sends. A parsed
    // reply rewrites that same text.
    m_pQueryAddress = m_szIpAddress;
    m_nTargetKind = kTargetUdp;
    m_bConfigured = FALSE;
}

void CIpPrintServer::ClearInfo() {
    m_szHwAddress[0] = '\0';
    m_szSubnetMask[0] = '\0';
    m_szGateway[0] = '\0';
    CPrintServer::ClearInfo();
}

void CIpPrintServer::SetIpAddress(const char* address) {
    CopyField(m_szIpAddress, address ? address : "");
}

std::string CIpPrintServer::PortStatusText(BYTE onlineState, BYTE printerState) {
    // Online state 2 means off-line and any other value means on-line. For example, states 2 and 4
    // give the off-line text, ': ' and the paper-out text.
    std::string text = Text(onlineState == 2 ? IDS_PORT_OFFLINE : IDS_PORT_ONLINE);
    if (printerState == 1) return text;
    // State 0, and any state above 6, falls back to the printer-error text.
    UINT id = IDS_PORT_PRINTER_ERROR;
    switch (printerState) {
        case 2:
            id = IDS_PORT_NO_PRINTER;
            break;
        case 3:
            id = IDS_PORT_TONER_LOW;
            break;
        case 4:
            id = IDS_PORT_PAPER_OUT;
            break;
        case 5:
            id = IDS_PORT_PAPER_JAM;
            break;
        case 6:
            id = IDS_PORT_DOOR_OPEN;
            break;
        default:
            break;
    }
    return text + ": " + Text(id);
}

int CIpPrintServer::ParseReply(const BYTE* reply, size_t length) {
    // A null or short reply clears the record and marks it unreplied.
    if (!reply || length < kDiscoveryReplySize) {
        m_bReplied = FALSE;
        ClearInfo();
        return -1;
    }
    // The six bytes at offset 54 become twelve upper-case hex digits. The last three of those
    // bytes are the unit id at offset 57.
    std::snprintf(m_szHwAddress, sizeof m_szHwAddress, "%02X%02X%02X%02X%02X%02X",
                  reply[kReplyHwAddress], reply[kReplyHwAddress + 1], reply[kReplyHwAddress + 2],
                  reply[kReplyHwAddress + 3], reply[kReplyHwAddress + 4],
                  reply[kReplyHwAddress + 5]);
    // The format byte is stored even when it turns out to be unknown.
    m_nReplyFormat = reply[3];
    const ReplyLayout* layout = LayoutOfFormat(reply[3]);
    if (!layout) {
        m_bReplied = FALSE;
        ClearInfo();
        CopyField(m_szDeviceStatus, "Bad Format");
        ReportError(IDS_ERR_NEWER_FIRMWARE, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return -1;
    }

    CopyField(m_szProductNumber, Field(reply, kReplyProductNumber, 8).c_str(), 9);
    CopyField(m_szProductType, Field(reply, kReplyProductType, 20).c_str(), 20);
    CopyField(m_szDatecode, Field(reply, kReplyDatecode, 17).c_str(), 6);
    CopyField(m_szVendorTag, Field(reply, kReplyTag, kReplyTagSize).c_str(), 3);
    // Format 3 carries the serial as text. Formats 1 and 2 give it as the unit id read as a 24-bit
    // number, so 0A 1B 2C gives 662316.
    if (layout->serialText) {
        CopyField(m_szSerialNumber, Field(reply, layout->serialText, 12).c_str(), 8);
    } else {
        const unsigned serial = (unsigned{reply[kReplyUnitId]} << 16) |
                                (unsigned{reply[kReplyUnitId + 1]} << 8) | reply[kReplyUnitId + 2];
        std::snprintf(m_szSerialNumber, sizeof m_szSerialNumber, "%u", serial);
    }
    Dotted(m_szIpAddress, reply + layout->ip);
    Dotted(m_szSubnetMask, reply + layout->mask);
    Dotted(m_szGateway, reply + layout->gateway);
    CopyField(m_szSystemName, Field(reply, layout->systemName, 128).c_str(), 127);

    BYTE community[kCommunityFieldSize];
    std::memcpy(community, reply + layout->getCommunity, sizeof community);
    // Each community field is unscrambled with one octet of the unit's IP address as its key,
    // taken from the same layout's ip offset.
    UnscrambleCommunity(community, sizeof community, reply[layout->ip + kGetCommunityKeyOctet]);
    std::memcpy(m_szGetCommunity, community, sizeof community);
    // The terminator goes one byte past the field, so each member array holds kCommunityFieldSize
    // + 1 bytes.
    m_szGetCommunity[kCommunityFieldSize] = '\0';
    std::memcpy(community, reply + layout->setCommunity, sizeof community);
    UnscrambleCommunity(community, sizeof community, reply[layout->ip + kSetCommunityKeyOctet]);
    std::memcpy(m_szSetCommunity, community, sizeof community);
    m_szSetCommunity[kCommunityFieldSize] = '\0';

    // Never more than six ports, whatever the count byte says: the entries of
    // six ports always fit inside the 548 bytes.
    const size_t block = layout->statusBlock;
    // The port count sits right after the 80-byte firmware text. For example, format 1 reads it at
    // 266 + 80 = 346.
    int count = reply[block + kFirmwareTextSize];
    if (count > kMaxPorts) count = kMaxPorts;
    m_nPortCount = count;
    // Status words are rebuilt from zero on every parse, so bits from an earlier reply never
    // linger.
    m_dwGeneralStatus = 0;
    for (DWORD& word : m_dwPortStatus) word = 0;
    const std::string firmware = Field(reply, block, kFirmwareTextSize);
    for (const char* error : kFirmwareErrors)
        if (firmware == error) m_dwGeneralStatus |= STATUS_FIRMWARE_ERROR;
    // Download mode matches anywhere in the text, unlike the error texts, which must match
    // exactly.
    if (firmware.find("Download Mode") != std::string::npos) m_dwGeneralStatus |= STATUS_FW_UPDATE;
    for (int k = 0; k < count; ++k) {
        // Entry k starts past the text and the count byte. Byte 0 is the on-line state, byte 1 the
        // printer state, and bytes 2 to 17 the name. For example, format 1, k = 1 starts at 266 +
        // 81 + 18 = 365.
        const BYTE* entry = reply + block + kFirmwareTextSize + 1 + kPortEntrySize * k;
        CopyField(m_szPrinterName[k], Field(entry, 2, kPortNameSize).c_str());
        CopyField(m_szPortStatus[k], PortStatusText(entry[0], entry[1]).c_str(), 29);
        // Port numbers are the single digits '1' upward, one character each because count is
        // capped at kMaxPorts.
        m_szPortNumber[k][0] = static_cast<char>('1' + k);
        m_szPortNumber[k][1] = '\0';
        if (entry[0] == 2) m_dwPortStatus[k] |= STATUS_OFFLINE;
        m_dwPortStatus[k] |= PrinterStateBit(entry[1]);
    }
    // Status texts are rebuilt only after every status bit is set.
    UpdateStatusTexts();
    m_bConfigured = std::strcmp(m_szIpAddress, "192.0.2.254") != 0 &&
                    std::strcmp(m_szIpAddress, "0.0.0.0") != 0;
    // While the list shows printer columns; only a cancel stops the discovery.
    if (g_bReadPrinterIds.load() && ReadPrinterIds() == kCancelCode) return kCancelCode;
    return 0;
}

int CIpPrintServer::ParseDiscoveryReply(const BYTE* reply, size_t length) {
    m_bReplied = TRUE;
    // Any result other than the cancel code, including -1, becomes 0 here, and the caller still
    // delivers the record.
    return ParseReply(reply, length) == kCancelCode ? 2 : 0;
}

int CIpPrintServer::Query(BYTE* pReply) {
    // Both flags are cleared first, so every failure path leaves the record unconfigured and
    // unreplied.
    m_bConfigured = FALSE;
    m_bReplied = FALSE;
    // The address is kept apart: the record's own text may be what a reply
    // overwrites.
    const std::string address = m_pQueryAddress ? m_pQueryAddress : "";
    ws::SOCKET s = ws::INVALID_SOCKET;
    // The please-wait window receives the socket notices that WaitForMessage waits on.
    if (OpenUdpDatagramSocket(&s, m_pWait->GetSafeHwnd()) != 0) {
        MarkNoResponse();
        return -1;
    }
    // A short first wait lets the user cancel before anything is sent. A notice or a timeout here
    // goes on to send.
    if (m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, kFirstNoticeMs) == CPleaseWaitDlg::kCancelled) {
        CloseDatagramSocket(s);
        MarkNoResponse();
        return 2;
    }
    // An empty id list gives the bare 6-byte query.
    const std::vector<BYTE> request = BuildDiscoveryRequest({});
    if (SendDiscoveryDatagram(s, address.c_str(), request.data(),
                              static_cast<int>(request.size())) != 0) {
        CloseDatagramSocket(s);
        MarkNoResponse();
        return -1;
    }
    BYTE reply[kDiscoveryReplySize];
    int result = -1;
    for (;;) {
        std::string sender;
        const int n = ReceiveUdpDatagram(s, sender, reply, sizeof reply);
        if (n >= 0) {
            // A datagram from another sender, or one that is not a whole reply, is dropped and
            // reading continues.
            if (sender == address && IsDiscoveryReply(reply, static_cast<size_t>(n))) {
                result = 0;
                break;
            }
            continue;
        }
        // The loop waits only when nothing is queued. A notice reads again, a timeout ends with
        // -1, and a cancel ends with 2.
        const int wait =
            m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, static_cast<DWORD>(g_nBroadcastTimeout));
        if (wait == CPleaseWaitDlg::kCancelled) {
            result = 2;
            break;
        }
        if (wait == CPleaseWaitDlg::kTimedOut) break;
    }
    CloseDatagramSocket(s);
    if (result != 0) {
        MarkNoResponse();
        return result;
    }
    // What the unit told last is forgotten only once it answers again.
    ClearInfo();
    m_bReplied = TRUE;
    // The raw reply is copied out before parsing; GetStatusText reads the firmware text from that
    // copy.
    if (pReply) std::memcpy(pReply, reply, sizeof reply);
    // ParseReply's result, including a cancel during the printer-id read, is not passed on, and
    // Query returns 0.
    ParseReply(reply, sizeof reply);
    return 0;
}

int CIpPrintServer::QueryAddress(const char* address) {
    SetIpAddress(address);
    return Query(nullptr);
}

int CIpPrintServer::QueryTargetAddress(const CSnmpTarget* pTarget) {
    SetIpAddress(pTarget ? pTarget->szAddress : "");
    return Query(nullptr);
}

int CIpPrintServer::QueryTarget(int nSeconds, CSnmpTarget* pTarget) {
    if (!pTarget) return -1;
    // The target borrows the record's dialog when it has none.
    if (!pTarget->pWaitDlg) pTarget->pWaitDlg = m_pWait;
    QueryTargetAddress(pTarget);  // its result is not used: the retries decide
    return QueryWithRetry(nSeconds, nullptr);
}

int CIpPrintServer::QueryWithRetry(int nSeconds, const char* address) {
    const std::time_t start = std::time(nullptr);
    int result = -1;
    if (address) result = QueryAddress(address);
    // Elapsed time is counted in whole seconds, so nSeconds 0 makes no Query here and the first
    // result stands.
    while (result != 0 && result != 2 && std::time(nullptr) - start < nSeconds)
        result = Query(nullptr);
    return result;
}

int CIpPrintServer::GetStatusText(std::string& text, int nPort) {
    m_pWait->SetTextId(IDS_READING_STATUS);
    BYTE reply[kDiscoveryReplySize] = {};
    const int result = Query(reply);
    if (result == 2) return 2;
    if (result != 0) {
        text = Text(IDS_ERR_CANNOT_COMMUNICATE);
        return result;
    }
    const ReplyLayout* layout = LayoutOfFormat(reply[3]);
    if (!layout) {
        // An unknown format is appended to text rather than replacing it.
        text += "Unknown Format";
        return -1;
    }
    // Port 255 lists every reported port, one line each. Any index outside 0 to kMaxPorts - 1 adds
    // no port line.
    if (nPort == 255) {
        for (int k = 0; k < m_nPortCount; ++k) {
            char line[32];
            std::snprintf(line, sizeof line, "Printer %i: ", k + 1);
            text += line;
            text += m_szPortStatus[k];
            text += "\n";
        }
    } else if (nPort >= 0 && nPort < kMaxPorts) {
        text += "Printer: ";
        text += m_szPortStatus[nPort];
        text += "\n";
    }
    text += "General Status: ";
    text += Field(reply, layout->statusBlock, kFirmwareTextSize);
    return 0;
}
