// COM ports: names and paths, the virtual line (escaping, breaks, time-outs,
// exclusivity, reconnection) and the termios back end on a pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/serial/comm_port.h"
#include "platform/serial/termios_port.h"
#include "platform/serial/virtual_line.h"
#include "tests/support/scratch.h"

namespace {

using namespace serial;
using Bytes = std::vector<std::uint8_t>;

// ComNumber accepts exactly "COM1" to "COM9" and gives 0 for every other name (COM0, two digits,
// lower case, a trailing colon, other device names, the empty string); a name without a number
// cannot be opened and reports NoSuchPort.
TEST(ComPortNames, OnlyComOneToNine) {
    struct Case {
        const char* name;
        int n;
    } cases[] = {{"COM1", 1}, {"COM9", 9},  {"COM0", 0}, {"COM10", 0}, {"com1", 0},
                 {"COM", 0},  {"COM1:", 0}, {"LPT1", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.n, ComNumber(c.name));
    }
    CommResult result;
    EXPECT_EQ(nullptr, OpenCommPort("COM10", &result));
    EXPECT_EQ(CommResult::NoSuchPort, result);
}

// Lookup order, traced for COM3: with no setting and no variable it is /dev/ttyS2 (the port number
// minus one); the environment variable overrides that; SetPortPath overrides the variable; setting
// an empty path removes the override, so the variable shows through again. Numbers outside 1 to 9
// get an empty path.
TEST(ComPortNames, PathsComeFromTheSettingThenTheEnvironment) {
    ::unsetenv("CORVANE_COM3");
    EXPECT_EQ("/dev/ttyS2", PortPath(3));
    ::setenv("CORVANE_COM3", "/tmp/elsewhere", 1);
    EXPECT_EQ("/tmp/elsewhere", PortPath(3));
    SetPortPath(3, "/tmp/inprocess");
    EXPECT_EQ("/tmp/inprocess", PortPath(3));
    SetPortPath(3, "");
    EXPECT_EQ("/tmp/elsewhere", PortPath(3));
    ::unsetenv("CORVANE_COM3");
    EXPECT_EQ("/dev/ttyS0", PortPath(1));
    EXPECT_EQ("", PortPath(10));
}

// Each test listens on a new socket and points COM4 at it, so m_port (the workstation end) and
// m_line (the device end) are the two ends of one virtual cable.
class VirtualLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter gives each test its own socket name (com1.sock, com2.sock, ...), so a socket
        // left by an earlier test cannot collide with this one.
        m_path = testsupport::ScratchPath("com" + std::to_string(++s_count) + ".sock");
        int error = 0;
        m_line = CVirtualLine::Listen(m_path, &error);
        ASSERT_NE(nullptr, m_line) << error;
        // Must come before OpenCommPort, which resolves "COM4" through PortPath.
        SetPortPath(4, m_path);
        CommResult result;
        m_port = OpenCommPort("COM4", &result);
        ASSERT_EQ(CommResult::Ok, result);
        ASSERT_TRUE(m_port->SetSettings(CommSettings{}));
        // Both ends get short time-outs, so a read that receives fewer octets than asked ends
        // after a bounded wait instead of holding up the test.
        Quick(*m_port);
        Quick(*m_line);
    }
    // Removes the COM4 override, so later tests resolve the port through the default rules again.
    void TearDown() override { SetPortPath(4, ""); }

    static void Quick(CCommPort& p) {
        CommTimeouts t;
        t.m_readInterval = 200;
        t.m_readTotalConstant = 500;
        t.m_writeTotalConstant = 500;
        p.SetTimeouts(t);
    }
    // ASSERT inside a void helper returns only from the helper; the calling test goes on, with the
    // failure recorded.
    static void Send(CCommPort& p, const Bytes& data) {
        DWORD written = 0;
        ASSERT_TRUE(p.Write(data.data(), static_cast<DWORD>(data.size()), &written));
        ASSERT_EQ(data.size(), written);
    }
    // Shrinks the buffer to the count Read reported, so a timed-out read gives a shorter vector
    // and an empty one compares equal to Bytes{}.
    static Bytes Take(CCommPort& p, std::size_t n) {
        Bytes data(n);
        DWORD read = 0;
        EXPECT_TRUE(p.Read(data.data(), static_cast<DWORD>(n), &read));
        data.resize(read);
        return data;
    }

    static int s_count;
    std::string m_path;
    std::unique_ptr<CVirtualLine> m_line;
    std::unique_ptr<CCommPort> m_port;
};
int VirtualLine::s_count = 0;

TEST_F(VirtualLine, OctetsTravelUnchangedBothWays) {
    // Every octet value, the escape octet among them and next to the signals.
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // The octets sent must come back byte for byte in both directions, with no error flags left
    // afterwards.
    all.insert(all.end(), {0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0x02});
    Send(*m_port, all);
    EXPECT_EQ(all, Take(*m_line, all.size()));
    Send(*m_line, all);
    EXPECT_EQ(all, Take(*m_port, all.size()));
    // ClearErrors returns the error bits gathered so far, and 0 means none were raised.
    EXPECT_EQ(0u, m_port->ClearErrors());
}

TEST_F(VirtualLine, BreaksAreEventsWithBreakAndFramingErrors) {
    struct Case {
        const char* what;
        bool fromPort;
    } cases[] = {{"workstation to device", true}, {"device to workstation", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast gives both branches of the conditional the one type CCommPort&.
        CCommPort& from = c.fromPort ? static_cast<CCommPort&>(*m_port) : *m_line;
        CCommPort& to = c.fromPort ? static_cast<CCommPort&>(*m_line) : *m_port;
        to.SetEventMask(EV_BREAK | EV_ERR);
        DWORD events = 0;
        // A wait of 0 only polls: with nothing pending it reports Pending.
        EXPECT_EQ(WaitResult::Pending, to.WaitEvent(&events, 0));
        // Data alone wakes no one who waits for breaks.
        Send(from, {0x41});
        // EV_RXCHAR is not in the mask, so the octet that arrives leaves the 50 ms wait Pending.
        EXPECT_EQ(WaitResult::Pending, to.WaitEvent(&events, 50));
        ASSERT_TRUE(from.SetBreak());
        ASSERT_TRUE(from.ClearBreak());
        // A break raises EV_BREAK and EV_ERR together, with CE_BREAK and CE_FRAME as errors; the
        // second ClearErrors shows they were reset by the first.
        ASSERT_EQ(WaitResult::Event, to.WaitEvent(&events, 1000));
        EXPECT_EQ(EV_BREAK | EV_ERR, events);
        EXPECT_EQ(CE_BREAK | CE_FRAME, to.ClearErrors());
        EXPECT_EQ(0u, to.ClearErrors());
        // The event was taken; the octet is still there to read.
        EXPECT_EQ(WaitResult::Pending, to.WaitEvent(&events, 0));
        EXPECT_EQ(Bytes{0x41}, Take(to, 1));
    }
    // With EV_RXCHAR in the mask, data alone now ends the wait.
    m_port->SetEventMask(EV_RXCHAR);
    DWORD events = 0;
    Send(*m_line, {0x42});
    ASSERT_EQ(WaitResult::Event, m_port->WaitEvent(&events, 1000));
    EXPECT_EQ(EV_RXCHAR, events);
}

// The time-out fields appear to be interval, total per octet, total constant and the two write
// fields. Traced: 150 ms total, or 20 x 5 + 50 = 150 ms when five octets are asked, and both fall
// in the 140 to 600 window. An interval of all ones with zero totals returns at once with whatever
// is waiting.
TEST_F(VirtualLine, ReadsEndAtTheirTimeOuts) {
    struct Case {
        const char* what;
        CommTimeouts timeouts;
        Bytes sent;
        std::size_t asked;
        Bytes got;
        std::int64_t minMs, maxMs;
    } cases[] = {
        {"total time-out with nothing sent", {0, 0, 150, 0, 0}, {}, 6, {}, 140, 600},
        {"total grows with the octets asked", {0, 20, 50, 0, 0}, {}, 5, {}, 140, 600},
        {"interval after the first octets", {100, 0, 3000, 0, 0}, {1, 2}, 6, {1, 2}, 90, 1000},
        {"all there at once", {100, 0, 3000, 0, 0}, {1, 2, 3}, 3, {1, 2, 3}, 0, 500},
        {"no waiting at all", {0xFFFFFFFF, 0, 0, 0, 0}, {}, 4, {}, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_port->SetTimeouts(c.timeouts);
        if (!c.sent.empty()) Send(*m_line, c.sent);
        const std::int64_t start = NowMs();
        EXPECT_EQ(c.got, Take(*m_port, c.asked));
        const std::int64_t took = NowMs() - start;
        // The lower bounds sit a little under the time-out to allow for timer rounding; the upper
        // bounds leave room for slow machines.
        EXPECT_GE(took, c.minMs);
        EXPECT_LE(took, c.maxMs);
    }
}

TEST_F(VirtualLine, PurgeDropsWhatCameAndTheLineReconnects) {
    Send(*m_line, {1, 2, 3});
    ::usleep(50000);
    ASSERT_TRUE(m_port->Purge(PURGE_RXCLEAR | PURGE_TXCLEAR));
    EXPECT_EQ(Bytes{}, Take(*m_port, 1));

    // Exclusive: a second open of the same port is refused while it is held.
    CommResult result;
    EXPECT_EQ(nullptr, OpenCommPath(m_path, &result));
    EXPECT_EQ(CommResult::InUse, result);

    EXPECT_EQ(Bytes{}, Take(*m_line, 1));  // lets the line take the connection
    EXPECT_EQ(1, m_line->Connections());
    // Closing the port drops the first connection, so the path can be opened again.
    m_port.reset();
    m_port = OpenCommPath(m_path, &result);
    ASSERT_EQ(CommResult::Ok, result);
    Quick(*m_port);
    // The device's end takes the new opening and talks on it.
    Send(*m_port, {7});
    EXPECT_EQ(Bytes{7}, Take(*m_line, 1));
    // The device end accepted the reopening as its second connection.
    EXPECT_EQ(2, m_line->Connections());
    Send(*m_line, {8});
    EXPECT_EQ(Bytes{8}, Take(*m_port, 1));

    // With the device gone, reads end at once and writes are lost on the cable.
    m_line.reset();
    Send(*m_port, {9});
    const std::int64_t start = NowMs();
    // The port's total time-out is 500 ms, but with the device end gone the read returns empty
    // within 400 ms.
    EXPECT_EQ(Bytes{}, Take(*m_port, 1));
    EXPECT_LE(NowMs() - start, 400);

    // A path with nothing listening reports NoSuchPort.
    EXPECT_EQ(nullptr, OpenCommPath(testsupport::ScratchPath("nothing.sock"), &result));
    EXPECT_EQ(CommResult::NoSuchPort, result);
}

// With PARMRK the line discipline marks input: FF FF stands for a data FF, FF 00 00 for a break,
// FF 00 x for octet x with a framing error, and FF followed by anything else is kept as it is. The
// decoder keeps its state between Feed calls, which the split cases check, and reports octets and
// events through two callbacks.
TEST(TermiosPort, MarkedInputGivesOctetsBreaksAndErrors) {
    struct Case {
        const char* what;
        std::vector<Bytes> reads;  // as the line discipline hands them over
        Bytes octets;
        DWORD events, errors;
    } cases[] = {
        {"plain octets and a doubled FF", {{0x41, 0xFF, 0xFF, 0x42}}, {0x41, 0xFF, 0x42}, 0, 0},
        {"a break",
         {{0x41, 0xFF, 0x00, 0x00, 0x42}},
         {0x41, 0x42},
         EV_BREAK | EV_ERR,
         CE_BREAK | CE_FRAME},
        {"a break split over three reads",
         {{0xFF}, {0x00}, {0x00}},
         {},
         EV_BREAK | EV_ERR,
         CE_BREAK | CE_FRAME},
        {"an octet with a framing error", {{0xFF, 0x00, 0x7E}}, {0x7E}, EV_ERR, CE_FRAME},
        {"FF not followed by a mark", {{0xFF, 0x41}}, {0xFF, 0x41}, 0, 0},
        {"FF FF split", {{0x01, 0xFF}, {0xFF, 0x02}}, {0x01, 0xFF, 0x02}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CParmrkDecoder decoder;
        Bytes octets;
        DWORD events = 0, errors = 0;
        for (const Bytes& r : c.reads) {
            decoder.Feed(
                r.data(), r.size(), [&](std::uint8_t o) { octets.push_back(o); },
                [&](DWORD e, DWORD x) {
                    events |= e;
                    errors |= x;
                });
        }
        EXPECT_EQ(c.octets, octets);
        EXPECT_EQ(c.events, events);
        EXPECT_EQ(c.errors, errors);
    }
}

// Opens a pseudo-terminal and drives the slave side through OpenCommPath; a second OpenCommPath of
// that slave is refused as InUse, while a plain open gives a probe to read the settings applied.
TEST(TermiosPort, RawSettingsMarkedInputAndExclusiveOpen) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, ::grantpt(master));
    ASSERT_EQ(0, ::unlockpt(master));
    const std::string slave = ::ptsname(master);

    CommResult result;
    auto port = OpenCommPath(slave, &result);
    ASSERT_EQ(CommResult::Ok, result);
    ASSERT_TRUE(port->SetSettings(CommSettings{}));
    EXPECT_EQ(nullptr, OpenCommPath(slave, &result));
    EXPECT_EQ(CommResult::InUse, result);

    const int probe = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    termios t{};
    ASSERT_EQ(0, ::tcgetattr(probe, &t));
    ::close(probe);
    // Default settings come out as 57600 baud, 8 data bits, no parity, one stop bit, RTS/CTS flow
    // control, marked input, and no input processing, echo or signals.
    EXPECT_EQ(B57600, ::cfgetospeed(&t));
    EXPECT_EQ(static_cast<tcflag_t>(CS8), t.c_cflag & CSIZE);
    EXPECT_EQ(0u, t.c_cflag & (PARENB | CSTOPB));
    EXPECT_NE(0u, t.c_cflag & CRTSCTS);
    EXPECT_NE(0u, t.c_iflag & PARMRK);
    EXPECT_EQ(0u, t.c_iflag & (IGNBRK | BRKINT | ISTRIP | IXON | IXOFF | ICRNL));
    EXPECT_EQ(0u, t.c_lflag & (ICANON | ECHO | ISIG));

    CommTimeouts timeouts;
    timeouts.m_readInterval = 100;
    timeouts.m_readTotalConstant = 1000;
    port->SetTimeouts(timeouts);
    // A data FF arrives doubled by PARMRK and is read as one octet.
    const std::uint8_t in[] = {0x2E, 0xFF, 0x00, 0x0A};
    ASSERT_EQ(4, ::write(master, in, sizeof in));
    std::uint8_t got[8] = {};
    DWORD read = 0;
    ASSERT_TRUE(port->Read(got, 4, &read));
    ASSERT_EQ(4u, read);
    EXPECT_EQ(Bytes(in, in + 4), Bytes(got, got + 4));
    EXPECT_EQ(0u, port->ClearErrors());

    DWORD written = 0;
    // Output is not escaped: the master reads just two octets, FF first.
    ASSERT_TRUE(port->Write("\xFF\x01", 2, &written));
    EXPECT_EQ(2u, written);
    std::uint8_t out[4] = {};
    ASSERT_EQ(2, ::read(master, out, sizeof out));
    EXPECT_EQ(0xFF, out[0]);
    // The port is released before the master side of the pseudo-terminal is closed.
    port.reset();
    ::close(master);
}

}  // namespace
