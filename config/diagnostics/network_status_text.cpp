/*
 * Turns what the protocol groups report into the Network page's status texts, one function per
 * protocol, each starting with the shared state line and stopping there when the protocol is not
 * enabled (state 2). The TCP connection table is read separately by ReadTcpConnections, a get-next
 * walk that starts at a fixed column and turns each row's name into addresses and ports, then
 * formats it with TcpStateText and LocalPortText. FormatTcpIpStatus only appends the text of that
 * walk, which its caller passes in. A small printf-style helper sizes every output string exactly.
 */
#include "config/diagnostics/network_status_text.h"

#include <algorithm>
#include <cstdio>

#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/nw_groups/vines_group.h"
#include "res/string_ids_vines.h"
#include "res/string_table.h"

namespace {

constexpr UINT kIdsEnabled = 4254;
constexpr UINT kIdsDisabled = 4255;
constexpr UINT kIdsPermanent = 4257;
constexpr UINT kIdsDhcp = 4261;

// The name prefix that every answer of the connection walk must start with; the ten index parts
// follow it.
const smiUINT32 kStateColumn[] = {1, 3, 6, 1, 2, 1, 6, 13, 1, 1};
constexpr size_t kColumnLength = sizeof kStateColumn / sizeof kStateColumn[0];
constexpr size_t kIndexLength = 10;

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}
std::string Enabled() {
    return Text(kIdsEnabled);
}
std::string Disabled() {
    return Text(kIdsDisabled);
}

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // The first call only measures the output. The string gets exactly n characters, and the
    // second call may write n+1 including the terminator. For example "%lu" with 9100 measures 4.
    // A negative result, meaning a format error, yields an empty string.
    int n = std::snprintf(nullptr, 0, format, args...);
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}

bool StartsWithColumn(const smiUINT32* ids, size_t count) {
    // A name shorter than the prefix is rejected before std::equal can read past its end.
    return count >= kColumnLength && std::equal(kStateColumn, kStateColumn + kColumnLength, ids);
}

std::string Quad(const smiUINT32* ids) {
    return Format("%lu.%lu.%lu.%lu", static_cast<unsigned long>(ids[0]),
                  static_cast<unsigned long>(ids[1]), static_cast<unsigned long>(ids[2]),
                  static_cast<unsigned long>(ids[3]));
}

}  // namespace

const char* const kTcpConnectionsHeader =
    "\r\nConnections:\r\n  Port\tRemote Address : Port\tStatus\r\n";

// Any state other than 2, including 0 for a value that was never read, prints as disabled.
std::string FormatStateLine(int state) {
    return Format("(%s)\r\n", (state == 2 ? Enabled() : Disabled()).c_str());
}

std::string FormatTcpIpStatus(const CTcpIpGroup& group, const std::string& connections) {
    int enabled = 0;
    group.GetEnabled(enabled);
    std::string text = FormatStateLine(enabled);
    if (enabled != 2) return text;
    std::string error, ip, source, server, mask, gateway;
    group.GetErrorText(error);
    group.GetIpAddress(ip);
    group.GetAddressSourceText(source);
    group.GetSourceServer(server);
    group.GetSubnetMask(mask);
    group.GetDefaultGateway(gateway);
    text += Format("\r\nError:\t%s\r\n", error.c_str());
    text += Format("\r\nIP Address:\t%s\r\n", ip.c_str());
    // A permanent address has no source server, so only then is the server left out of the Source
    // line.
    if (source == Text(kIdsPermanent))
        text += Format("Source:\t%s\r\n", source.c_str());
    else
        text += Format("Source:\t%s  (%s)\r\n", source.c_str(), server.c_str());
    text += Format("Subnet Mask:\t%s\r\n", mask.c_str());
    text += Format("Default Gateway Address:\t%s\r\n", gateway.c_str());

    const int level = group.GetLevel();
    int features = 0;
    // Levels 1 to 3 use fixed feature sets, and higher levels read the flags from the group; the
    // WINS and ARP blocks below additionally need a level above 2.
    if (level == 1 || level == 2)
        features = 0x83F;
    else if (level == 3)
        features = 0xBFF;
    else
        group.GetFeatureFlags(features);
    if (level > 2) {
        if (features & 0x40) {
            std::string wins;
            int byDhcp = 0;
            group.GetWinsServer(wins);
            group.GetUseDhcpForWins(byDhcp);
            // The WINS server came from DHCP only when the address did and the
            // unit was told to take it from there.
            if (source == Text(kIdsDhcp) && byDhcp == 1)
                text += Format("WINS Server Address:\t%s (via DHCP)\r\n", wins.c_str());
            else
                text += Format("WINS Server Address:\t%s\r\n", wins.c_str());
        }
        if (features & 0x200) {
            int minutes = 0;
            group.GetUnsolicitedArp(minutes);
            // Zero minutes counts as disabled; otherwise the interval is shown, for example
            // "Enabled (15 minutes)".
            if (minutes != 0)
                text += Format("Unsolicited ARP Refresh:\t%s (%i minutes)\r\n", Enabled().c_str(),
                               minutes);
            else
                text += Format("Unsolicited ARP Refresh:\t%s\r\n", Disabled().c_str());
        }
    }
    if (features & 0x4) {
        int checking = 0;
        group.GetTimeoutChecking(checking);
        if (checking == 2) {
            // Below level 3 no timeout is read, and 300 seconds is printed.
            int seconds = 300;
            if (level >= 3) group.GetConnectionTimeout(seconds);
            text += Format("Timeout Checking:\t%s (%i seconds)\r\n", Enabled().c_str(), seconds);
        } else {
            text += Format("Timeout Checking:\t%s\r\n", Disabled().c_str());
        }
    }
    // The connection text follows only for an enabled protocol; a disabled one returned just its
    // state line above.
    return text + connections;
}

std::string FormatLanManagerStatus(const CLanManagerGroup& group) {
    int enabled = 0;
    group.GetEnabled(enabled);
    return FormatStateLine(enabled);
}

std::string FormatEtherTalkStatus(const CEtherTalkGroup& group) {
    int enabled = 0;
    group.GetEnabled(enabled);
    std::string text = FormatStateLine(enabled);
    if (enabled != 2) return text;
    std::string node, network, status;
    group.GetNodeAddressHex(node);
    group.GetNetworkAddressHex(network);
    group.GetStatus(status);
    text += Format("Node Address:\t%s\r\n", node.c_str());
    text += Format("Network Address:\t%s\r\n", network.c_str());
    text += Format("Status:\t%s\r\n", status.c_str());
    int ports = 0;
    group.GetPortCount(ports);
    // "   <label>:\t<in use>" and, when the configured one differs, " (<configured>)".
    auto pair = [](const char* label, const std::string& used, const std::string& configured) {
        // Equal names print once, and a difference prints the in-use value first, for example
        // "Printer Name: LW (LW2)".
        if (used == configured) return Format("   %s:\t%s\r\n", label, used.c_str());
        return Format("   %s:\t%s (%s)\r\n", label, used.c_str(), configured.c_str());
    };
    for (int p = 0; p < ports; ++p) {
        int on = 0;
        std::string name, current, type1, type2, zone, currentZone;
        group.GetPortEnabled(on, p);
        group.GetPrinterName(name, p);
        group.GetCurrentPrinterName(current, p);
        group.GetPrinterType1(type1, p);
        group.GetPrinterType2(type2, p);
        group.GetZone(zone, p);
        group.GetCurrentZone(currentZone, p);
        // Ports print 1-based, and a port state of 2 means enabled.
        text += Format("\r\nPort %i\t%s\r\n", p + 1, (on == 2 ? Enabled() : Disabled()).c_str());
        text += pair("Printer Name", current, name);
        text += Format("   Printer Type 1:\t%s\r\n", type1.c_str());
        // The second printer type line is written only when that type has text.
        if (!type2.empty()) text += Format("   Printer Type 2:\t%s\r\n", type2.c_str());
        text += pair("Zone Name", currentZone, zone);
    }
    return text;
}

std::string TcpStateText(long state) {
    static const char* const kStates[] = {"CLOSED",      "LISTEN",     "SYN_SENT",   "SYN_RCVD",
                                          "ESTABLISHED", "FIN_WAIT_1", "FIN_WAIT_2", "CLOSED_WAIT",
                                          "CLOSING",     "LAST_ACK",   "TIME_WAIT"};
    // States 1 to 11 index the table from 0, so 5 gives "ESTABLISHED"; anything else, 0 for
    // instance, gives "0-UNKNOWN".
    if (state >= 1 && state <= 11) return kStates[state - 1];
    return Format("%li-UNKNOWN", state);
}

std::string LocalPortText(unsigned long port) {
    std::string text = Format("%lu", port);
    // The padding shrinks as the number grows so the notes line up: "23   (Telnet)", "515  (LPD)"
    // and "9100 (Raw)" all put the note at the same column.
    if (port == 20 || port == 21) return text + "   (FTP)";
    if (port == 23) return text + "   (Telnet)";
    if (port == 25) return text + "   (SMTP)";
    if (port == 80) return text + "   (HTTP)";
    if (port == 110) return text + "  (POP3)";
    if (port == 515) return text + "  (LPD)";
    if (port == 631) return text + "  (IPP)";
    if (port >= 9100 && port <= 9112) return text + " (Raw)";
    return text;
}

bool ParseTcpConnRow(const smiUINT32* ids, size_t count, TcpConnIndex& row) {
    if (ids == nullptr || !StartsWithColumn(ids, count) || count != kColumnLength + kIndexLength)
        return false;
    const smiUINT32* index = ids + kColumnLength;
    row.localAddress = Quad(index);
    row.localPort = index[4];
    row.remoteAddress = Quad(index + 5);
    row.remotePort = index[9];
    return true;
}

std::string FormatTcpConnRow(const TcpConnIndex& row, long state) {
    // The remote port is formatted separately because LocalPortText annotates only the local side.
    return Format("  %s\t%s : %s\t%s\r\n", LocalPortText(row.localPort).c_str(),
                  row.remoteAddress.c_str(), Format("%lu", row.remotePort).c_str(),
                  TcpStateText(state).c_str());
}

std::string ReadTcpConnections(CSnmpSession& session) {
    std::string text;
    // The walk starts at the column itself; previous starts there too, so even the first answer
    // must sort after the start.
    CSnmpVar var("1.3.6.1.2.1.6.13.1.1");
    CSnmpOid previous = var.GetName();
    for (;;) {
        int status = 0, index = 0;
        // GetNext replaces var's name and value with the next entry, which is what the loop reads
        // next and feeds into the following request.
        if (session.GetNext(&var, 1, status, index) != 0) break;
        const CSnmpOid& name = var.GetName();
        TcpConnIndex row;
        if (!ParseTcpConnRow(name.GetIds(), name.GetLength(), row)) break;
        // Each answer must lie beyond the one before, or the walk never ends.
        const smiUINT32* a = name.GetIds();
        const smiUINT32* b = previous.GetIds();
        if (!std::lexicographical_compare(b, b + previous.GetLength(), a, a + name.GetLength()))
            break;
        long state = 0;
        var.GetLong(state);
        // The header is added with the first row, so a table with no rows yields empty text.
        if (text.empty()) text = kTcpConnectionsHeader;
        text += FormatTcpConnRow(row, state);
        previous = name;
    }
    return text;
}

std::string FormatVinesStatus(const CVinesGroup& group) {
    int enabled = 0;
    group.GetEnabled(enabled);
    std::string text = FormatStateLine(enabled);
    if (enabled != 2) return text;
    std::string error, user;
    group.GetErrorText(error);
    group.GetUserName(user);
    text += Format("\r\nError:\t%s\r\n", error.c_str());
    text += Format("\r\nUser Name:\t%s\r\n", user.c_str());
    for (int row = 0; row < group.GetRowCount(); ++row) {
        const CVinesServiceStatusGroup* status = group.GetServiceStatusGroup(row);
        std::string name;
        // Rows without a status group, with a name that fails to read, or with an empty name are
        // skipped; the service number printed is still row+1, so gaps can appear.
        if (!status || status->GetName(name) != 0 || name.empty()) continue;
        std::string serviceStatus, printerStatus;
        int port = 0, active = 0;
        status->GetStatus(serviceStatus);
        status->GetDestinationPort(port);
        status->GetPrinterStatus(printerStatus);
        status->GetJobActive(active);
        text += Format("\r\nPrint Service %i:\t%s\r\n", row + 1, name.c_str());
        text += Format("  Service Status:\t%s\r\n", serviceStatus.c_str());
        text += Format("  Destination:\tPort %i\r\n", port);
        text += Format("  Printer Status:\t%s\r\n", printerStatus.c_str());
        // The job details are written only for a job-active value of 2.
        if (active == 2) {
            std::string source, title, size, number;
            status->GetJobSource(source);
            status->GetJobTitle(title);
            status->GetJobSize(size);
            status->GetJobNumber(number);
            text += "  Job Active:\tYes\r\n";
            text += Format("     Job Source:\t%s\r\n", source.c_str());
            text += Format("     Job Title:\t%s\r\n", title.c_str());
            text += Format("     Job Size:\t%s\r\n", size.c_str());
            text += Format("     Job Number:\t%s\r\n", number.c_str());
        } else {
            text += "  Job Active:\tNo\r\n";
        }
    }
    int routing = 0, mode = 0;
    group.GetRoutingStatus(routing);
    std::string routingText = Text(4200);  // "UNKNOWN"
    // Any routing value other than the four listed keeps the default text.
    switch (routing) {
        case 1:
            routingText = Text(IDS_VINES_SEQUENCED_RTP);
            break;
        case 2:
            routingText = Text(IDS_VINES_NON_SEQUENCED_RTP);
            break;
        case 32766:
            routingText = Text(IDS_VINES_ROUTING_UNKNOWN);
            break;
        case 32767:
            routingText = Text(IDS_VINES_PROTOCOL_DISABLED);
            break;
        default:
            break;
    }
    // "Automatic" is added in front only when the mode reads without error and equals 1.
    if (group.GetRoutingMode(mode) == 0 && mode == 1)
        text += Format("\r\nRouting Protocol:\t%s (%s)\r\n",
                       Text(IDS_VINES_AUTOMATIC_ROUTING).c_str(), routingText.c_str());
    else
        text += Format("\r\nRouting Protocol:\t%s\r\n", routingText.c_str());
    return text;
}
