// The PJL printers of a simulated unit, spoken to over plain sockets: the
// answer's shape in each mode, the request log, the connection rows that
// come and go with the connections, and the table's faults.

#include "sim/pjl/pjl_responder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

namespace {

using namespace sim;
using namespace std::chrono_literals;

// The PJL Universal Exit Language sequence, 9 characters long.
const std::string kUel = "\033%-12345X";

// The command sits between two UEL sequences, followed by a space and CRLF; the request log is
// compared byte for byte, so this exact framing matters.
std::string Request(const std::string& command) {
    return kUel + "@PJL INFO " + command + " \r\n" + kUel;
}

class Client {
public:
    // errno of the connect, 0 when connected.
    int Connect(const std::string& address, int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in name{};
        name.sin_family = AF_INET;
        name.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &name.sin_addr);
        // Returning errno rather than a flag lets the refused case expect ECONNREFUSED.
        return ::connect(m_fd, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 ? 0 : errno;
    }
    void Send(const std::string& bytes) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE
        // and ending the test process.
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // What arrives within ms; "" on silence; closed set at end of stream.
    std::string Receive(int ms, bool* closed = nullptr) {
        pollfd p{m_fd, POLLIN, 0};
        // On a timeout or a poll error, the result is empty and closed is left as the caller set
        // it.
        if (::poll(&p, 1, ms) <= 0) return {};
        // A single recv takes at most 70000 bytes, so larger answers come back over several calls.
        char buffer[70000];
        ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // Both end of stream (0) and an error (negative) count as closed.
        if (closed) *closed = n <= 0;
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    // Everything until a form feed, the end of the stream or ms of silence.
    std::string ReceiveAnswer(int ms) {
        std::string all;
        for (;;) {
            bool closed = false;
            std::string piece = Receive(ms, &closed);
            all += piece;
            // Stops on an empty piece, meaning silence or close, or once a form feed appears
            // anywhere in the collected text; bytes after the form feed in the same piece are
            // kept.
            if (piece.empty() || closed || all.find('\f') != std::string::npos) return all;
        }
    }
    uint16_t LocalPort() const { return ntohs(Local().sin_port); }
    std::string LocalAddress() const {
        char text[INET_ADDRSTRLEN] = {};
        sockaddr_in name = Local();
        inet_ntop(AF_INET, &name.sin_addr, text, sizeof text);
        return text;
    }
    void Close() {
        // Closing twice is harmless because the descriptor is reset to -1.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    ~Client() { Close(); }

private:
    sockaddr_in Local() const {
        sockaddr_in name{};
        socklen_t size = sizeof name;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&name), &size);
        return name;
    }
    int m_fd = -1;
};

class PjlResponderTest : public ::testing::Test {
protected:
    void Start(const std::string& extra = {}) {
        // The value 6.3.1.4.17.0 sets the base port the first test expects (10000); printer i
        // listens on 10000 + i. The two tcp_connections rows are the listening rows that the table
        // test expects to find before any client connects.
        auto profile = ParseProfile(
            "general=5\nports=6\ntcpip=5\nport_count=2\nprotocols=1:TCP/IP\n"
            "value.6.3.1.4.17.0=10000\n"
            "tcp_connections=2:0.0.0.0:23:0.0.0.0:0,2:0.0.0.0:9100:0.0.0.0:0\n" +
            extra);
        ASSERT_TRUE(profile.has_value());
        address = testsupport::LoopbackAddress(2);
        unit = std::make_unique<CSimDeviceUnit>(*profile, address);
        std::string error;
        ASSERT_TRUE(unit->Start(&error)) << error;
        pjl = std::make_unique<SimPjlResponder>(SimPjlResponder::ForDevice(*unit));
        // A 150 ms gap between pieces lets the Pieces test receive the first part of an answer on
        // its own.
        pjl->SetPieceGapMs(150);
        ASSERT_TRUE(pjl->Start(&error)) << error;
    }
    void TearDown() override {
        // The responder is stopped before the unit it was built from; both are null-checked
        // because Start may assert out before creating them.
        if (pjl) pjl->Stop();
        if (unit) unit->Stop();
    }
    std::string address;
    std::unique_ptr<CSimDeviceUnit> unit;
    std::unique_ptr<SimPjlResponder> pjl;
};

TEST_F(PjlResponderTest, AnswersEachInfoRequestOnTheRawPortOfItsPrinter) {
    Start();
    EXPECT_EQ(pjl->GetOptions().basePort, 10000);
    // Only printer 1 is renamed; printer 0 keeps "LaserJet 1".
    pjl->SetModel(1, "Model Two");
    struct Row {
        const char* command;
        int port;
        const char* body;
    } rows[] = {
        {"ID", 1, "\"Model Two\"\r\n"},
        {"ID", 0, "\"LaserJet 1\"\r\n"},
        {"PAGECOUNT", 0, "PAGECOUNT=18211\r\n"},
        {"STATUS", 1, "CODE=10001\r\nDISPLAY=\"READY\"\r\nONLINE=TRUE\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // The log is cleared for each row, so exactly one request must be recorded.
        pjl->ClearRequests();
        Client client;
        ASSERT_EQ(client.Connect(address, 10000 + row.port), 0);
        client.Send(Request(row.command));
        EXPECT_EQ(client.ReceiveAnswer(2000),
                  std::string("@PJL INFO ") + row.command + "\r\n" + row.body + "\f");
        // Waits on the log, because the request may be logged after the answer has already been
        // sent.
        ASSERT_TRUE(pjl->WaitForRequests(1, 2000));
        const auto requests = pjl->Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].portIndex, row.port);
        const std::string logged(requests[0].bytes.begin(), requests[0].bytes.end());
        EXPECT_EQ(logged, Request(row.command));
    }
    // A padded request (the comment line of spaces) is answered the same way.
    Client client;
    ASSERT_EQ(client.Connect(address, 10000), 0);
    std::string padded = kUel + "@PJL INFO MEMORY\r\n@PJL COMMENT ";
    // The spaces bring the request to exactly 1032 bytes: the 11 subtracted are the CRLF (2) and
    // the closing UEL (9).
    padded += std::string(1032 - padded.size() - 11, ' ') + "\r\n" + kUel;
    client.Send(padded);
    EXPECT_EQ(client.ReceiveAnswer(2000),
              "@PJL INFO MEMORY\r\nTOTAL=5242880\r\nLARGEST=4194304\r\n\f");
}

TEST_F(PjlResponderTest, ModesMisbehaveAsAskedFor) {
    Start();
    {
        SCOPED_TRACE("pieces");
        // The first receive must hold the echo line but no form feed; the rest ends with one, and
        // together they equal the full CONFIG answer.
        pjl->SetMode(PjlMode::Pieces);
        Client client;
        ASSERT_EQ(client.Connect(address, 10000), 0);
        client.Send(Request("CONFIG"));
        std::string first = client.Receive(2000);
        EXPECT_EQ(first.rfind("@PJL INFO CONFIG\r\n", 0), 0u);
        EXPECT_EQ(first.find('\f'), std::string::npos);
        std::string rest = client.ReceiveAnswer(2000);
        EXPECT_EQ(rest.back(), '\f');
        EXPECT_EQ(first + rest, "@PJL INFO CONFIG\r\n" + pjl->AnswerFor(0, "CONFIG") + "\f");
    }
    {
        SCOPED_TRACE("silent");
        pjl->SetMode(PjlMode::Silent);
        Client client;
        ASSERT_EQ(client.Connect(address, 10000), 0);
        client.Send(Request("ID"));
        EXPECT_EQ(client.Receive(300), "");
    }
    {
        SCOPED_TRACE("banner first");
        pjl->SetMode(PjlMode::Banner);
        Client client;
        ASSERT_EQ(client.Connect(address, 10000), 0);
        EXPECT_EQ(client.ReceiveAnswer(2000), SimPjlResponder::kBanner);
        client.Send(Request("ID"));
        EXPECT_EQ(client.ReceiveAnswer(2000), "@PJL INFO ID\r\n\"LaserJet 1\"\r\n\f");
    }
    {
        SCOPED_TRACE("closed at once");
        pjl->SetMode(PjlMode::CloseAtOnce);
        Client client;
        ASSERT_EQ(client.Connect(address, 10000), 0);
        bool closed = false;
        EXPECT_EQ(client.Receive(2000, &closed), "");
        EXPECT_TRUE(closed);
    }
    {
        SCOPED_TRACE("endless");
        // Up to 2000 receives, stopping at 200000 bytes; each must bring data within a second and
        // none may contain a form feed.
        pjl->SetMode(PjlMode::Endless);
        Client client;
        ASSERT_EQ(client.Connect(address, 10000), 0);
        client.Send(Request("VARIABLES"));
        size_t total = 0;
        for (int i = 0; i < 2000 && total < 200000; ++i) {
            std::string piece = client.Receive(1000);
            ASSERT_FALSE(piece.empty());
            EXPECT_EQ(piece.find('\f'), std::string::npos);
            total += piece.size();
        }
        EXPECT_GE(total, 200000u);
    }
    {
        SCOPED_TRACE("refused");
        pjl->SetMode(PjlMode::Refused);
        // The pauses give the responder time to act on each mode change before connecting; the
        // connect to printer 1 afterwards shows that listening has resumed.
        std::this_thread::sleep_for(200ms);
        Client client;
        EXPECT_EQ(client.Connect(address, 10000), ECONNREFUSED);
        pjl->SetMode(PjlMode::Answer);
        std::this_thread::sleep_for(200ms);
        Client again;
        EXPECT_EQ(again.Connect(address, 10001), 0);
    }
}

TEST_F(PjlResponderTest, OpenConnectionsAreRowsOfTheTcpTable) {
    Start();
    // The MIB-II tcpConnState column, where 2 is listen and 5 is established.
    const Oid column = *ParseOid("1.3.6.1.2.1.6.13.1.1");
    auto rows = [&] { return unit->TcpConnections().Rows(); };
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0], (TcpConnRow{2, "0.0.0.0", 23, "0.0.0.0", 0}));
    Client client;
    ASSERT_EQ(client.Connect(address, 10001), 0);
    const TcpConnRow open{5, address, 10001, client.LocalAddress(), client.LocalPort()};
    // Polls up to 100 × 20 ms for the connection row to appear; a row is indexed by both ends of
    // the connection, taken from getsockname.
    for (int i = 0; i < 100 && rows().size() < 3; ++i) std::this_thread::sleep_for(20ms);
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(rows()[2], open);
    auto state = unit->Agent().Mib().Get(
        *ParseOid("1.3.6.1.2.1.6.13.1.1." + SimTcpConnTable::IndexText(open)));
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->m_value.m_integer, 5);
    client.Close();
    for (int i = 0; i < 100 && rows().size() > 2; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_EQ(rows().size(), 2u);

    // The walk's faults.
    SimMibStore& mib = unit->Agent().Mib();
    auto first = mib.Next(column);
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(mib.Next(first->m_oid)->m_oid, first->m_oid);
    // With the first fault set, Next on the first row returns that same OID, so a walk would not
    // advance.
    unit->TcpConnections().SetFaults({true, false});
    EXPECT_EQ(mib.Next(first->m_oid)->m_oid, first->m_oid);
    // With the second fault set, the step after the first row gives the OID ending .255.255.
    unit->TcpConnections().SetFaults({false, true});
    auto last = mib.Next(mib.Next(first->m_oid)->m_oid);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(OidText(last->m_oid), "1.3.6.1.2.1.6.13.1.1.255.255");
    unit->TcpConnections().SetFaults({});
    // With no faults, two steps from the first of the two rows leave the column and land in column
    // 2.
    EXPECT_EQ(
        OidText(mib.Next(mib.Next(first->m_oid)->m_oid)->m_oid).rfind("1.3.6.1.2.1.6.13.1.2.", 0),
        0u);
}

TEST(TcpConnRows, ProfileTextGivesRowsAndRefusesBadOnes) {
    std::vector<TcpConnRow> rows;
    // Rows are comma-separated, each state:local address:local port:remote address:remote port.
    EXPECT_TRUE(ParseTcpConnRows("2:0.0.0.0:80:0.0.0.0:0,5:127.0.0.2:9100:127.0.0.1:40000", rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (TcpConnRow{5, "127.0.0.2", 9100, "127.0.0.1", 40000}));
    // Rejected rows: an address with three parts, a missing remote port, a state that is not a
    // number, and port 70000, which is above 65535.
    for (const char* bad : {"5:1.2.3:80:0.0.0.0:0", "5:0.0.0.0:80:0.0.0.0", "x:0.0.0.0:1:0.0.0.0:0",
                            "5:0.0.0.0:70000:0.0.0.0:0"}) {
        std::vector<TcpConnRow> out;
        EXPECT_FALSE(ParseTcpConnRows(bad, out)) << bad;
    }
    // A bad tcp_connections value makes the whole profile fail to parse.
    EXPECT_FALSE(ParseProfile("tcp_connections=5:bad").has_value());
}

}  // namespace
