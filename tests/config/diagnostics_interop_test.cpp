// The connection walk and the System page's read against net-snmp's agent:
// the agent lists this machine's TCP connections, and the rows of this
// test's own block (a listener and a connection the test opens) must read as
// net-snmp's own walk reads them.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "config/diagnostics/network_status_text.h"
#include "config/diagnostics/status_page_models.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// Starts the SNMP engine once for the whole binary, in the same way as the format tests.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    }
    void TearDown() override { SnmpCleanup(); }
};
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Opens an IPv4 stream socket that either binds and listens with a backlog of 4, or connects to
// address:port; if that step fails, the socket is closed and -1 is returned. SO_REUSEADDR lets a
// rerun bind the same port while old connections linger.
int Socket(const std::string& address, int port, bool listen) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &name.sin_addr);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int rc =
        listen ? (::bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 ? ::listen(fd, 4)
                                                                                   : -1)
               : ::connect(fd, reinterpret_cast<sockaddr*>(&name), sizeof name);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class SnmpdDiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        address = testsupport::LoopbackAddress(2);
        folder = testsupport::ScratchPath("snmpd-diag");
        std::string why;
        // If the agent cannot start, GTEST_SKIP in SetUp skips the test body; TearDown still runs
        // and stops the agent.
        if (!snmpd.Start(address, folder, &why)) GTEST_SKIP() << why;
        CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
    }
    void TearDown() override { snmpd.Stop(); }

    std::string address, folder;
    snmptest::CSnmpd snmpd;
    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
};

// The rows of a connections text that touch this test's block.
std::set<std::string> BlockRows(const std::string& text, const std::string& port1,
                                const std::string& port2) {
    std::set<std::string> rows;
    std::istringstream in(text);
    std::string line;
    // A row belongs to the block when it holds the loopback prefix anywhere, or when it starts
    // with two spaces, one of the two ports and a tab, which is where a row's local port stands.
    while (std::getline(in, line))
        if (line.find(testsupport::LoopbackPrefix()) != std::string::npos ||
            line.rfind("  " + port1 + "\t", 0) == 0 || line.rfind("  " + port2 + "\t", 0) == 0)
            rows.insert(line);
    return rows;
}

TEST_F(SnmpdDiagnosticsTest, ConnectionWalkReadsAsNetSnmpsOwn) {
    const int port = testsupport::LoopbackPortBase() + 7;
    const std::string server = testsupport::LoopbackAddress(3);
    // Both ends are accepted, so the table holds the listener and the connection as seen from each
    // side, three rows in all.
    const int listener = Socket(server, port, true);
    ASSERT_GE(listener, 0);
    const int client = Socket(server, port, false);
    ASSERT_GE(client, 0);
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    sockaddr_in local{};
    socklen_t size = sizeof local;
    ::getsockname(client, reinterpret_cast<sockaddr*>(&local), &size);
    const std::string clientPort = std::to_string(ntohs(local.sin_port));

    int error = -1;
    CSnmpSession session(&target, error);
    ASSERT_EQ(error, 0);
    session.SetTimeout(100);
    // Both walks run while the sockets are open; they close only after both texts have been read.
    const std::string ours = ReadTcpConnections(session);
    // -On prints numeric OIDs and -Oe prints the state as a number; the walk covers the
    // tcpConnState column, whose index is the local address, local port, remote address and remote
    // port.
    auto walk = snmptest::RunProcess({snmptest::FindProgram("snmpwalk"), "-v1", "-c", "public",
                                      "-On", "-Oe", address, "1.3.6.1.2.1.6.13.1.1"},
                                     snmptest::NetSnmpEnvironment(folder), 30000);
    ::close(accepted);
    ::close(client);
    ::close(listener);
    ASSERT_EQ(walk.exitCode, 0) << walk.output;

    // net-snmp's lines: ".1.3.6.1.2.1.6.13.1.1.<index> = INTEGER: <state>".
    std::string theirs;
    std::istringstream in(walk.output);
    std::string line;
    const std::string column = ".1.3.6.1.2.1.6.13.1.1.";
    while (std::getline(in, line)) {
        if (line.rfind(column, 0) != 0) continue;
        const size_t eq = line.find(" = INTEGER: ");
        ASSERT_NE(eq, std::string::npos) << line;
        // Each index is appended to the column's own ids to rebuild the full OID that
        // ParseTcpConnRow takes.
        std::vector<smiUINT32> ids = {1, 3, 6, 1, 2, 1, 6, 13, 1, 1};
        std::istringstream index(line.substr(column.size(), eq - column.size()));
        std::string part;
        while (std::getline(index, part, '.'))
            ids.push_back(static_cast<smiUINT32>(std::stoul(part)));
        TcpConnIndex row;
        ASSERT_TRUE(ParseTcpConnRow(ids.data(), ids.size(), row)) << line;
        // 12 is the length of " = INTEGER: ", so the state number starts at eq + 12. The rows are
        // formatted with this code's own row formatter, so only the table reading is being
        // compared.
        theirs += FormatTcpConnRow(row, std::stol(line.substr(eq + 12)));
    }
    const auto expected = BlockRows(theirs, std::to_string(port), clientPort);
    // The listener and both ends of the connection.
    EXPECT_EQ(expected.size(), 3u) << theirs;
    // Only rows in this test's block are compared, because the machine's other connections can
    // change between the two walks.
    EXPECT_EQ(BlockRows(ours, std::to_string(port), clientPort), expected) << ours;
    // Our text must start with the header, even though the header never reaches BlockRows.
    EXPECT_EQ(ours.rfind(kTcpConnectionsHeader, 0), 0u);
}

TEST_F(SnmpdDiagnosticsTest, SystemPageReadsTheSystemGroup) {
    int error = -1;
    CSnmpSession session(&target, error);
    ASSERT_EQ(error, 0);
    session.SetTimeout(100);
    CSystemStatusModel model;
    // The system group is read straight into the model, and Update(true) copies the values into
    // the model fields and the controls.
    ASSERT_EQ(model.m_group.Refresh(session), 0);
    model.Update(true);
    EXPECT_EQ(model.m_strLocation, "corvane lab");
    EXPECT_EQ(model.m_ctl.Text(IDC_SY_LOCATION), "corvane lab");
    // -Oqv prints the value alone. Line ends are stripped, and a pair of surrounding quotes is
    // removed, before the value is compared with the model's description.
    auto descr = snmptest::RunProcess({snmptest::FindProgram("snmpget"), "-v1", "-c", "public",
                                       "-Oqv", address, "1.3.6.1.2.1.1.1.0"},
                                      snmptest::NetSnmpEnvironment(folder));
    ASSERT_EQ(descr.exitCode, 0);
    std::string text = descr.output;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.size() >= 2 && text.front() == '"') text = text.substr(1, text.size() - 2);
    EXPECT_EQ(model.m_strDescription, text);
    // The up-time text is expected to contain " days ", whatever the count is.
    EXPECT_NE(model.m_strUpTime.find(" days "), std::string::npos);
}

}  // namespace
