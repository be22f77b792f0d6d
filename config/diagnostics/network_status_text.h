#pragma once
// The Network page's texts, as functions of the groups it reads: the status
// text of each protocol, and the TCP connection table read by a get-next
// walk and shown row by row.

#include <string>

#include "access/session/snmp_session.h"

class CEtherTalkGroup;
class CLanManagerGroup;
class CTcpIpGroup;
class CVinesGroup;

// "(Enabled)\r\n" for a state variable of 2, "(Disabled)\r\n" otherwise.
std::string FormatStateLine(int state);
// The TCP/IP status; connections is the connection table's text.
std::string FormatTcpIpStatus(const CTcpIpGroup& group, const std::string& connections);
std::string FormatLanManagerStatus(const CLanManagerGroup& group);
std::string FormatEtherTalkStatus(const CEtherTalkGroup& group);
// The VINES status, from a group read with its service status rows.
std::string FormatVinesStatus(const CVinesGroup& group);

// MIB-II TCP connection states: "CLOSED" .. "TIME_WAIT", else "<n>-UNKNOWN".
std::string TcpStateText(long state);
// The local port with a note for the well-known ones ("9100 (Raw)").
std::string LocalPortText(unsigned long port);

// One row of the connection walk as its name gives it.
struct TcpConnIndex {
    std::string localAddress;
    unsigned long localPort = 0;
    std::string remoteAddress;
    unsigned long remotePort = 0;
};
// The row of a name under the state column: false unless the name lies in
// the column and its index has exactly ten parts.
bool ParseTcpConnRow(const smiUINT32* ids, size_t count, TcpConnIndex& row);
// "  %s\t%s : %s\t%s\r\n" of a row and its state.
std::string FormatTcpConnRow(const TcpConnIndex& row, long state);
extern const char* const kTcpConnectionsHeader;

// The connection table as text: empty when it has no row. The walk ends at
// the first error, the first name outside the column or of another shape,
// and at a name not beyond the one before (an agent that does not advance).
std::string ReadTcpConnections(CSnmpSession& session);
