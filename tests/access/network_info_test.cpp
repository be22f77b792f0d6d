// The network environment on this machine. Built twice: without client
// libraries, and with CORVANE_NWAPI / CORVANE_VNSAPI naming the small test
// libraries (NETINFO_TEST_CLIENTS).

#include "access/env/network_info.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <vector>

#include "access/env/error_report.h"
#include "access/env/network_info_dlg_model.h"
#include "access/env/nw_binding.h"
#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_endpoint.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/net/inet_provider.h"
#include "platform/net/winsock.h"
#include "snmp/winsnmp.h"
#include "tests/support/loopback.h"

namespace {

#ifdef NETINFO_TEST_CLIENTS
// With the test client libraries built in, Startup also reports NetWare and VINES, so every flag
// expectation below ORs this in.
constexpr DWORD kClientFlags = NETINFO_NETWARE | NETINFO_VINES;
#else
constexpr DWORD kClientFlags = 0;
#endif

// Collects the boxes Startup shows.
class NetworkInfoTest : public ::testing::Test {
protected:
    // Clears the IPX hub variable so a hub named by the outer environment cannot add IPX, then
    // records each error box's text and answers the box with 1.
    void SetUp() override {
        ::unsetenv(ipx::kHubEnvironment);
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            std::lock_guard<std::mutex> lock(m_mu);
            m_boxes.push_back(r.text);
            return 1;
        });
    }
    // Unsets the variable again because the hub test sets it, and removes the presenter so no
    // later test feeds this fixture's vector.
    void TearDown() override {
        ::unsetenv(ipx::kHubEnvironment);
        RemoveErrorBoxPresenter();
    }
    // Returns a copy taken under the same lock the presenter holds while appending.
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_boxes;
    }
    std::mutex m_mu;
    std::vector<std::string> m_boxes;
};

std::string OsText() {
    utsname u{};
    EXPECT_EQ(::uname(&u), 0);
    // Same form the dialog model uses for the OS row, e.g. sysname Linux and release 6.1 give
    // "Linux 6.1".
    return std::string(u.sysname) + " " + u.release;
}

std::string OwnHostName() {
    char name[256] = {};
    // Passing one byte less than the buffer keeps the final zero, so the result is terminated even
    // if the name is cut.
    EXPECT_EQ(::gethostname(name, sizeof name - 1), 0);
    return name;
}

TEST_F(NetworkInfoTest, FindsThisMachinesTransportsHostAndClients) {
    CNetworkInfo info;
    const int result = info.Startup();
    // On success Startup returns the flags it found, as an int.
    EXPECT_EQ(result, static_cast<int>(info.GetFlags()));
    EXPECT_TRUE(Boxes().empty());
    // The engine runs in translate mode 1 until Shutdown.
    smiUINT32 mode = 0;
    EXPECT_EQ(SnmpGetTranslateMode(&mode), SNMPAPI_SUCCESS);
    EXPECT_EQ(mode, SNMPAPI_TRANSLATED);
    // Any error other than not-initialized shows the engine was started.
    EXPECT_NE(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
    // No IPX hub runs here: IPX and SPX are absent, their texts empty.
    EXPECT_EQ(info.GetFlags(), NETINFO_UDP | NETINFO_TCP | NETINFO_SERIAL | kClientFlags);
    EXPECT_EQ(info.GetOsText(), OsText());
    // Only the first 50 characters are kept: a 60-character host name is stored as its first 50.
    EXPECT_EQ(info.GetHostName(), OwnHostName().substr(0, 50));

    // A machine whose own name does not resolve has no address text.
    in_addr expected{};
    // The expected address comes from the same lookup, so the test holds whether or not the name
    // resolves.
    if (ws::LookupHostAddress(info.GetHostName().c_str(), &expected) == 0)
        EXPECT_EQ(info.GetHostAddress(), ws::inet_ntoa(expected));
    else
        EXPECT_EQ(info.GetHostAddress(), "");
    EXPECT_EQ(info.GetWinsockDescription(), "Corvane sockets over POSIX");
    EXPECT_EQ(info.GetIpxNetworks(), "");
    EXPECT_EQ(info.GetIpxNodes(), "");
    EXPECT_EQ(info.GetLastWinsockError(), 0);
#ifdef NETINFO_TEST_CLIENTS
    EXPECT_NE(NwClientModule(), nullptr);
#else
    EXPECT_EQ(NwClientModule(), nullptr);
#endif

    // The model turns the flags and texts into the dialog's Yes, No and Unknown strings.
    const CNetworkInfoDlgModel model(info);
    EXPECT_EQ(model.GetText(IDC_NETINFO_IP), "Yes");
    EXPECT_EQ(model.GetText(IDC_NETINFO_IPX), "No");
    EXPECT_EQ(model.GetText(IDC_NETINFO_IPX_SUBNET), "Unknown");
    EXPECT_EQ(model.GetText(IDC_NETINFO_HW_ADDRESS), "Unknown");
    EXPECT_EQ(model.GetText(IDC_NETINFO_HOST_NAME), info.GetHostName());
    EXPECT_EQ(model.GetText(IDC_NETINFO_NOVELL), kClientFlags ? "Yes" : "No");
    EXPECT_EQ(model.GetText(IDC_NETINFO_VINES), kClientFlags ? "Yes" : "No");
    info.Shutdown();
    // Shutdown stops the engine that Startup started.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
}

TEST_F(NetworkInfoTest, WithAnIpxHubIpxAndSpxAreOfferedWithTheAdapter) {
    ipx::CIpxHub hub;
    // The hub listens on loopback address 1 with network number 0x0102ABCD; the variable set next
    // tells Startup where to find it.
    ASSERT_EQ(hub.Start(testsupport::LoopbackAddress(1), 0, 0x0102ABCD), 0);
    ::setenv(ipx::kHubEnvironment, hub.Location().ToText().c_str(), 1);
    CNetworkInfo info;
    const int result = info.Startup();
    EXPECT_EQ(result, static_cast<int>(info.GetFlags()));
    EXPECT_EQ(info.GetFlags(), NETINFO_UDP | NETINFO_TCP | NETINFO_IPX | NETINFO_SPX |
                                   NETINFO_SPX_SEQPACKET | NETINFO_SPXII | NETINFO_SERIAL |
                                   kClientFlags);
    // The network number in eight upper-case hex digits, followed by " (1)".
    EXPECT_EQ(info.GetIpxNetworks(), "0102ABCD (1)");
    const std::array<std::uint8_t, 6> node = ipx::LocalNode();
    char nodeText[32];
    std::snprintf(nodeText, sizeof nodeText, "%02X%02X%02X%02X%02X%02X (1)", node[0], node[1],
                  node[2], node[3], node[4], node[5]);
    EXPECT_EQ(info.GetIpxNodes(), nodeText);
    // Twelve hex digits for the six node bytes plus the four characters " (1)" give 16.
    EXPECT_EQ(info.GetIpxNodes().size(), 16u);

    const CNetworkInfoDlgModel model(info);
    EXPECT_EQ(model.GetText(IDC_NETINFO_IPX), "Yes");
    EXPECT_EQ(model.GetText(IDC_NETINFO_IPX_SUBNET), "0102ABCD (1)");
    EXPECT_EQ(model.GetText(IDC_NETINFO_HW_ADDRESS), nodeText);
    info.Shutdown();
    hub.Stop();
}

TEST_F(NetworkInfoTest, WithoutANetworkOnlySerialPortsRemain) {
    // No family registered: the enumeration asks for no room at all.
    ws::RegisterSocketProvider(AF_INET, nullptr);
    CNetworkInfo info;
    const int result = info.Startup();
    // Restored straight after Startup so the failure stays with this CNetworkInfo and later tests
    // in the process get the normal provider.
    ws::RegisterSocketProvider(AF_INET, &ws::InetProvider());
    // Instead of flags, Startup returns kNetInfoNoNetwork, while the flags still carry the serial
    // ports.
    EXPECT_EQ(result, kNetInfoNoNetwork);
    EXPECT_EQ(info.GetFlags(), NETINFO_SERIAL);
    EXPECT_EQ(info.GetHostName(), "");
    EXPECT_EQ(info.GetWinsockDescription(), "");              // stored after the enumeration
    EXPECT_TRUE(Boxes().empty());                             // a silent failure
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);  // the engine was not started

    const CNetworkInfoDlgModel model(info);
    struct Row {
        int id;
        std::string text;
    };
    // Every value row reads Unknown or No except the OS, which needs no network; a label ID yields
    // empty text.
    const Row rows[] = {
        {IDC_NETINFO_OS, OsText()},
        {IDC_NETINFO_WINSOCK, "Unknown"},
        {IDC_NETINFO_IP, "No"},
        {IDC_NETINFO_HOST_NAME, "Unknown"},
        {IDC_NETINFO_HOST_ADDRESS, "Unknown"},
        {IDC_NETINFO_IPX, "No"},
        {IDC_NETINFO_IPX_SUBNET, "Unknown"},
        {IDC_NETINFO_HW_ADDRESS, "Unknown"},
        {IDC_NETINFO_NOVELL, "No"},
        {IDC_NETINFO_VINES, "No"},
        {IDC_NETINFO_OS + IDC_NETINFO_LABEL_OFFSET, ""},
    };
    for (const Row& r : rows) {
        // Names the failing row's ID in the output.
        SCOPED_TRACE(r.id);
        EXPECT_EQ(model.GetText(r.id), r.text);
    }
    info.Shutdown();
}

TEST_F(NetworkInfoTest, ShutdownLeavesOthersSocketsAlone) {
    ws::WSADATA data;
    // The test takes its own socket-layer reference first; the socket opened after the block
    // checks that neither a never-started nor a twice-shut-down CNetworkInfo ended the layer.
    ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(2, 2), &data), 0);
    {
        CNetworkInfo never;
        never.Shutdown();  // never started: must not end the socket layer
        CNetworkInfo started;
        started.Startup();
        started.Shutdown();
        // A second Shutdown must do nothing.
        started.Shutdown();
    }
    const ws::SOCKET s = ws::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    EXPECT_NE(s, ws::INVALID_SOCKET) << ws::WSAGetLastError();
    ws::closesocket(s);
    // Balances the test's own WSAStartup.
    ws::WSACleanup();
}

}  // namespace
