// The Reset dialog's and the two IP address dialogs' rules against simulated
// units: what goes on the wire, what is reported, and what is not sent.

#include <chrono>
#include <thread>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_settings.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "config/dialogs/enter_ip_address_model.h"
#include "config/dialogs/reset_dlg_model.h"
#include "config/dialogs/setup_unlisted_ip_model.h"
#include "config/sheet/config_pause.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/net/winsock.h"
#include "sim/farm.h"
#include "tests/config/page_model_fixture.h"

namespace {

// The SNMP engine is started once for the program (output_port_model_test.cpp).

// --- Reset -------------------------------------------------------------------

class ResetModelTest : public PageModelTest {
protected:
    // The recorder stores each requested pause in `pauses` instead of waiting it out, so Reset's
    // pause costs no time. g_nResetTimeout is cut to 1 so waiting for the unit after a reset stays
    // short.
    void SetUp() override {
        PageModelTest::SetUp();
        saved = SetConfigPause([this](DWORD ms) { pauses.push_back(ms); });
        g_nResetTimeout = 1;
    }
    // TearDown undoes SetUp in reverse order. It puts back the pause hook that SetUp replaced and
    // sets g_nResetTimeout back to 40, then tears down the base fixture.
    void TearDown() override {
        SetConfigPause(saved);
        g_nResetTimeout = 40;
        PageModelTest::TearDown();
    }
    // Restarts the simulated unit with the given profile and builds a fresh model, so no checks or
    // state carry over from an earlier call. It then reads the device info through the fixture's
    // target and session. InitDialog runs only when that read returned 0, so after a failed read
    // the controls stay unfilled. Returns the read's code.
    int Read(const std::string& profile = "full") {
        Restart(profile);
        model = std::make_unique<CResetDlgModel>();
        const int rc = model->ReadDeviceInfo(&target, session.get());
        if (rc == 0) model->InitDialog();
        return rc;
    }
    // Marks the given list indices as checked by writing the control state directly. No dialog
    // message is involved.
    void CheckItems(std::initializer_list<int> items) {
        for (int i : items) model->m_ctl.Item(CResetDlgModel::IDC_ITEMS, i)->check = 1;
    }
    // The pause hook that was in place before SetUp; TearDown reinstalls it.
    std::function<void(DWORD)> saved;
    // Each pause the model asked for, in milliseconds, in the order asked.
    std::vector<DWORD> pauses;
    std::unique_ptr<CResetDlgModel> model;
};

TEST_F(ResetModelTest, ItemsAndWhatARestoreWrites) {
    ASSERT_EQ(Read(), 0);
    // With the "full" profile the list holds five items. Each carries its own index as data, is
    // enabled and starts unchecked.
    const CControlState* list = model->m_ctl.Find(CResetDlgModel::IDC_ITEMS);
    ASSERT_EQ(list->items.size(), 5u);
    EXPECT_EQ(list->items[0].text, "Output Ports");
    for (size_t i = 0; i < list->items.size(); ++i) {
        EXPECT_EQ(list->items[i].data, i);
        EXPECT_TRUE(list->items[i].enabled);
        EXPECT_EQ(list->items[i].check, 0);
    }
    // With nothing checked, CheckRestore refuses with message 3012.
    EXPECT_EQ(model->CheckRestore().message, 3012u);

    // One case per row: the list indices to check, and the OID suffixes that Restore must Set, in
    // order. Full expands each suffix before comparing.
    struct Row {
        const char* name;
        std::vector<int> items;
        std::vector<std::string> written;
    } rows[] = {
        {"some items", {0, 4}, {".6.2.2.1.0", ".6.3.5.3.1.0"}},
        {"every item: only the restore-all switch", {0, 1, 2, 3, 4}, {".2.4.0"}},
    };
    // Read runs again on every row so the previous row's checks are gone. ClearLog runs after
    // CheckRestore so only Restore's Sets are compared. Checking items 0 and 4 writes those two
    // items' switches. Checking all five collapses into the single restore-all Set instead of five
    // writes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Read(), 0);
        for (int i : row.items) model->m_ctl.Item(CResetDlgModel::IDC_ITEMS, i)->check = 1;
        EXPECT_TRUE(model->CheckRestore().ok());
        ClearLog();
        ASSERT_EQ(model->Restore(), 0);
        std::vector<std::string> expected;
        for (const std::string& s : row.written) expected.push_back(Full(s));
        EXPECT_EQ(SetOids(), expected);
        EXPECT_TRUE(pauses.empty());  // a restore has no pause
    }
    // Neither row shows a message box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ResetModelTest, ResetPausesWhateverTheAnswer) {
    ASSERT_EQ(Read(), 0);
    // The unit stays silent for 300 ms after it resets. Reset Sets the one reset OID and asks for
    // a single 3000 ms pause, which is recorded rather than waited. The unit is then counted as
    // reset once.
    unit->SetResetSilence(std::chrono::milliseconds(300));
    ClearLog();
    ASSERT_EQ(model->Reset(), 0);
    EXPECT_EQ(SetOids(), std::vector<std::string>{Full(".2.2.0")});
    EXPECT_EQ(pauses, std::vector<DWORD>{3000});
    EXPECT_EQ(unit->ResetCount(), 1);  // back from its reboot while the record asked for it
    EXPECT_TRUE(boxes.empty());

    // The Set is carried out but its answer is lost: 5321, after the pause.
    ASSERT_EQ(Read(), 0);
    unit->SetResetSilence(std::chrono::milliseconds(100));
    // A standing Drop fault applies to every request until it is cleared, so the Set's answer
    // never arrives. Reset then returns nonzero, still asks for the same 3000 ms pause, and
    // reports 5321.
    sim::AgentFault drop = sim::AgentFault::Of(sim::FaultKind::Drop);
    unit->Agent().SetStandingFault(drop);
    pauses.clear();
    EXPECT_NE(model->Reset(), 0);
    EXPECT_EQ(pauses, std::vector<DWORD>{3000});
    EXPECT_TRUE(BoxSays(5321));
    // Clears the standing fault so it cannot affect anything that uses the unit afterwards.
    unit->Agent().ClearFaults();
}

TEST_F(ResetModelTest, AFailedReadIsReported) {
    struct Row {
        const char* name;
        int failAt;  // the request that gets noSuchName
        UINT message;
    } rows[] = {{"command group", 1, 5313}, {"protocol list", 3, 5302}, {"restore items", 6, 5313}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // boxes is cleared on every row, so BoxSays sees only this row's message.
        boxes.clear();
        Restart("full");
        // One pass-through fault is queued for each request before failAt, so the forced status
        // falls on request number failAt.
        for (int i = 1; i < row.failAt; ++i)
            unit->Agent().QueueFault(sim::AgentFault::Of(sim::FaultKind::None));
        sim::AgentFault status = sim::AgentFault::Of(sim::FaultKind::ForcedStatus);
        status.m_status = 2;
        // The forced error status 2 is reported at variable index 1.
        status.m_index = 1;
        unit->Agent().QueueFault(status);
        // A fresh model is used on each row. The failing read is checked on its own, without
        // InitDialog.
        CResetDlgModel m;
        EXPECT_NE(m.ReadDeviceInfo(&target, session.get()), 0);
        EXPECT_TRUE(BoxSays(row.message));
    }
}

// --- The IP address dialogs --------------------------------------------------

class IpDialogsTest : public PageModelTest {
protected:
    void SetUp() override {
        PageModelTest::SetUp();
        ws::WSADATA data;
        // Winsock is started (version 1.1) before the farm opens any sockets.
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        // The discovery port is moved to the farm's port, loopback base + 1, so the dialogs'
        // datagrams reach the simulated units. The old value is kept so TearDown can restore it.
        savedPort = g_nDiscoveryPort;
        sim::SimFarm::Options options;
        options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase() + 1);
        options.sharedAddress = "0.0.0.0";
        g_nDiscoveryPort = options.port;
        farm = std::make_unique<sim::SimFarm>(options);
    }
    void TearDown() override {
        // The farm is destroyed first so its sockets close while Winsock is still started. Only
        // then is the port restored and Winsock cleaned up.
        farm.reset();
        g_nDiscoveryPort = savedPort;
        ws::WSACleanup();
        PageModelTest::TearDown();
    }
    // The set-address requests the farm has heard, as their 11 bytes.
    std::vector<std::vector<uint8_t>> Heard(sim::SimUnit& u, size_t atLeast) {
        // Requests arrive on the farm's own thread. This polls up to 200 times at 5 ms each, about
        // one second, for at least `atLeast` of them. It returns whatever was heard by then,
        // possibly fewer, and the caller's size check catches a shortfall.
        for (int i = 0; i < 200 && u.Requests().size() < atLeast; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : u.Requests()) out.push_back(r.bytes);
        return out;
    }
    std::unique_ptr<sim::SimFarm> farm;
    int savedPort = 0;
};

TEST_F(IpDialogsTest, EnterIpAddressSendsForTheHardwareAddress) {
    // The unit's hardware address ends A1 B2 C3, which matches the last six hex digits of the
    // string the dialog is given.
    sim::SimUnit& u =
        farm->AddUnit(testsupport::LoopbackAddress(2), {}, sim::SimHwAddress(0xA1B2C3));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    struct Row {
        const char* text;
        bool sent;
    } rows[] = {{"10.1.2", false}, {"10.1.2.300", false}, {"", false}, {"10.1.2.3", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        boxes.clear();
        CEnterIpAddressModel dlg(&wait, "0010E2A1B2C3");
        dlg.InitDialog();
        EXPECT_EQ(dlg.m_ctl.Find(CEnterIpAddressModel::IDC_ADDRESS)->limit, 15);
        dlg.m_ctl.TypeText(CEnterIpAddressModel::IDC_ADDRESS, row.text);
        EXPECT_EQ(dlg.OnOK() != FALSE, row.sent);
        EXPECT_EQ(BoxSays(5003), !row.sent);
        EXPECT_EQ(dlg.GetAddress(), row.text);
    }
    // One request, by the limited broadcast (redirected to loopback's), for A1 B2 C3.
    const auto heard = Heard(u, 1);
    // Only the valid row produced a request, so exactly one is heard.
    ASSERT_EQ(heard.size(), 1u);
    // Bytes 4 to 6 name the unit (A1 B2 C3). The last four bytes are the typed address 10.1.2.3.
    EXPECT_EQ(heard[0], (std::vector<uint8_t>{'.', ',', ':', 2, 0xA1, 0xB2, 0xC3, 10, 1, 2, 3}));
    EXPECT_EQ(u.Requests()[0].to, "127.255.255.255");
}

TEST_F(IpDialogsTest, SetupUnlistedInTwoSteps) {
    CSetupUnlistedIpModel dlg(&wait);
    dlg.InitDialog();
    CPageControls& c = dlg.m_ctl;
    // In the first step Next is shown and OK is hidden.
    EXPECT_FALSE(c.IsVisible(IDOK));
    EXPECT_TRUE(c.IsVisible(CSetupUnlistedIpModel::IDC_NEXT));
    EXPECT_EQ(c.Find(CSetupUnlistedIpModel::IDC_SERIAL_NUMBER)->limit, 8);
    c.TypeText(CSetupUnlistedIpModel::IDC_IP_ADDRESS, "10.1.2");
    // Enter in the first step is Next.
    EXPECT_FALSE(dlg.OnOK(10597059));
    EXPECT_TRUE(BoxSays(5003));
    EXPECT_FALSE(dlg.IsSecondStep());
    c.TypeText(CSetupUnlistedIpModel::IDC_IP_ADDRESS, "10.1.2.3");
    EXPECT_FALSE(dlg.OnOK(10597059));
    EXPECT_TRUE(dlg.IsSecondStep());
    EXPECT_EQ(c.Text(CSetupUnlistedIpModel::IDC_SEND_TO), "10.1.2.255");
    EXPECT_TRUE(c.IsVisible(IDOK));
    EXPECT_FALSE(c.IsVisible(CSetupUnlistedIpModel::IDC_NEXT));
    // Multicast shows "multicast" and brings the typed text back when cleared.
    c.TypeText(CSetupUnlistedIpModel::IDC_SEND_TO, "10.1.2.127");
    c.SetCheck(CSetupUnlistedIpModel::IDC_MULTICAST, 1);
    dlg.OnMulticast();
    EXPECT_EQ(c.Text(CSetupUnlistedIpModel::IDC_SEND_TO), "multicast");
    c.SetCheck(CSetupUnlistedIpModel::IDC_MULTICAST, 0);
    dlg.OnMulticast();
    EXPECT_EQ(c.Text(CSetupUnlistedIpModel::IDC_SEND_TO), "10.1.2.127");
    // A send-to text that is no address is refused without multicast.
    boxes.clear();
    c.TypeText(CSetupUnlistedIpModel::IDC_SEND_TO, "everyone");
    EXPECT_FALSE(dlg.OnOK(10597059));
    EXPECT_TRUE(BoxSays(5003));
    EXPECT_EQ(CSetupUnlistedIpModel::DirectedBroadcastOf("127.0.0.9"), "127.0.0.255");
}

TEST_F(IpDialogsTest, SetupUnlistedSendsBySerialNumber) {
    // The unit with serial number 10597059 (A1 B2 C3), and one beside it.
    sim::SimUnit& u =
        farm->AddUnit(testsupport::LoopbackAddress(2), {}, sim::SimHwAddress(10597059));
    // The neighbour at host 3 must keep its address, which shows the request picks its unit by
    // serial number rather than by who can hear it.
    sim::SimUnit& other = farm->AddUnit(testsupport::LoopbackAddress(3));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    struct Row {
        const char* name;
        DWORD serial;
        bool multicast;
        std::string sendTo;
        std::vector<std::string> heardAs;
        // Each row moves the unit to a different host number, so the address check that follows
        // proves that row's request took effect.
        int host;
    } rows[] = {
        {"directed broadcast", 10597059, false, "", {testsupport::LoopbackPrefix() + "255"}, 5},
        {"multicast: both groups",
         10597059,
         true,
         "any text",
         {"127.255.255.255", "127.255.255.255"},
         6},
        {"above 16777215: the low three bytes",
         10597059 + 16777216u,
         false,
         "",
         {testsupport::LoopbackPrefix() + "255"},
         7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the unit's requests so Heard counts only this row's.
        u.ClearRequests();
        CSetupUnlistedIpModel dlg(&wait);
        dlg.InitDialog();
        dlg.m_ctl.TypeText(CSetupUnlistedIpModel::IDC_IP_ADDRESS,
                           testsupport::LoopbackAddress(row.host));
        // Next computes send-to from the typed host address as the loopback prefix plus 255.
        ASSERT_TRUE(dlg.OnNext(row.serial));
        EXPECT_EQ(dlg.m_ctl.Text(CSetupUnlistedIpModel::IDC_SEND_TO),
                  testsupport::LoopbackPrefix() + "255");
        if (row.multicast) {
            dlg.m_ctl.SetCheck(CSetupUnlistedIpModel::IDC_MULTICAST, 1);
            dlg.OnMulticast();
            dlg.m_ctl.TypeText(CSetupUnlistedIpModel::IDC_SEND_TO, row.sendTo);
        }
        ASSERT_TRUE(dlg.OnOK(row.serial));
        const auto heard = Heard(u, row.heardAs.size());
        ASSERT_EQ(heard.size(), row.heardAs.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            // Bytes 4 to 6 of every request name the same unit.
            EXPECT_EQ(std::vector<uint8_t>(heard[i].begin() + 4, heard[i].begin() + 7),
                      (std::vector<uint8_t>{0xA1, 0xB2, 0xC3}));
            EXPECT_EQ(u.Requests()[i].to, row.heardAs[i]);
        }
        // The unit changes its address on the farm's thread, so this polls up to 100 times at 5 ms
        // each before checking.
        for (int i = 0; i < 100 && u.ActiveAddress() != testsupport::LoopbackAddress(row.host); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(u.ActiveAddress(), testsupport::LoopbackAddress(row.host));
    }
    // The neighbour kept host 3 through every row.
    EXPECT_EQ(other.ActiveAddress(), testsupport::LoopbackAddress(3));
}

TEST(SetAddressRequest, BothFormsNameTheSameUnit) {
    BYTE byHw[kSetAddressRequestSize], bySerial[kSetAddressRequestSize];
    ASSERT_TRUE(BuildSetAddressRequest("0010E2A1B2C3", "10.1.2.3", byHw));
    // A hardware-address string and serial 10597059 produce the identical 11-byte request. A
    // three-part address makes building fail.
    ASSERT_TRUE(BuildSetAddressRequest(DWORD{10597059}, "10.1.2.3", bySerial));
    const std::vector<BYTE> expected{'.', ',', ':', 2, 0xA1, 0xB2, 0xC3, 10, 1, 2, 3};
    EXPECT_EQ(std::vector<BYTE>(byHw, byHw + kSetAddressRequestSize), expected);
    EXPECT_EQ(std::vector<BYTE>(bySerial, bySerial + kSetAddressRequestSize), expected);
    EXPECT_FALSE(BuildSetAddressRequest(DWORD{1}, "10.1.2", bySerial));
}

// --- Pauses ------------------------------------------------------------------

// A pause keeps the thread's messages flowing for its whole length, in the
// wait window or without one; the window's Cancel ends it early.
TEST(ConfigPauseTest, MessagesAreHandledWhileItLasts) {
    // Records the tick count when it handles WM_USER + 5, so the test can see the message was
    // handled before the pause returned.
    struct Recorder : CMsgTarget {
        LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
            if (message == WM_USER + 5) handled = GetTickCount();
            return 0;
        }
        DWORD handled = 0;
    };
    constexpr DWORD kPauseMs = 400;
    for (const bool withWindow : {true, false}) {
        SCOPED_TRACE(withWindow ? "wait window" : "no wait window");
        CPleaseWaitDlg wait(0, FALSE);
        Recorder target;
        const HWND hwnd = target.GetSafeHwnd();
        // The poster thread posts 50 ms into the 400 ms pause. Only a pause that handles messages
        // while it lasts can set `handled` before ConfigPause returns.
        std::thread poster([hwnd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PostMessage(hwnd, WM_USER + 5);
        });
        const DWORD start = GetTickCount();
        ConfigPause(kPauseMs, withWindow ? &wait : nullptr);
        const DWORD ended = GetTickCount();
        poster.join();
        // A nonzero `handled` that is at most `ended` means the message was handled during the
        // pause. The `ended - start` check shows that handling it did not cut the pause short.
        ASSERT_NE(target.handled, 0u) << "the posted message waited for the pause to end";
        EXPECT_LE(target.handled, ended);
        EXPECT_GE(ended - start, kPauseMs);
    }

    CPleaseWaitDlg wait(0, FALSE);
    const HWND hwnd = wait.GetSafeHwnd();
    std::thread cancel([hwnd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // WM_COMMAND with 2, the Windows IDCANCEL value, goes to the wait window 50 ms in. The
        // 30000 ms pause must end well before its full length.
        PostMessage(hwnd, WM_COMMAND, 2);
    });
    const DWORD start = GetTickCount();
    ConfigPause(30000, &wait);
    cancel.join();
    EXPECT_LT(GetTickCount() - start, 30000u);
}

}  // namespace
