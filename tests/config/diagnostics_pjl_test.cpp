// The PJL page's logic against the simulator's PJL printers: each way a
// printer answers or fails and what the page shows for it, the request bytes
// on the wire, the TCP port of a printer port, and the page's own states.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "access/session/mib_settings.h"
#include "config/diagnostics/pjl_page_model.h"
#include "platform/ui/windows/hooks.h"
#include "sim/mib/device_unit.h"
#include "sim/pjl/pjl_responder.h"
#include "tests/support/loopback.h"

namespace {

using sim::PjlMode;
const std::string kSeparator = "\r\n- - - - - - -\r\n\r\n";
const std::string kCutNote =
    "\r\n(The printer was still sending when the time was up: the answer is cut off here.)";

class PjlPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first answer within 2 s, as with a GetTimeout of 0.
        g_nGetTimeout = 0;
        auto profile = sim::ParseProfile(
            "general=5\nports=6\ntcpip=5\nport_count=3\nprotocols=1:TCP/IP\n"
            "value.6.3.1.4.17.0=10000\n");
        ASSERT_TRUE(profile.has_value());
        address = testsupport::LoopbackAddress(2);
        unit = std::make_unique<sim::CSimDeviceUnit>(*profile, address);
        std::string error;
        ASSERT_TRUE(unit->Start(&error)) << error;
        pjl = std::make_unique<sim::SimPjlResponder>(sim::SimPjlResponder::ForDevice(*unit));
        pjl->SetPieceGapMs(200);
        ASSERT_TRUE(pjl->Start(&error)) << error;
        model.SetAddressText(address);
        model.SetBasePort(10000);
        model.SetPortCount(3);
        model.SetPortState(0, 1);
        model.SetPortState(1, 2);
        model.SetPortState(2, 0);
        model.Init();
    }
    void TearDown() override {
        pjl->Stop();
        unit->Stop();
        g_nGetTimeout = 500;
    }
    std::string Logged(size_t i) const {
        auto requests = pjl->Requests();
        return i < requests.size() ? std::string(requests[i].bytes.begin(), requests[i].bytes.end())
                                   : "";
    }

    // Every box, answered OK (which one a failure gives may depend on a race).
    struct Boxes : CMessageBoxHook {
        int ShowMessageBox(const MessageBoxRequest& r) override {
            got.push_back(r);
            return IDOK;
        }
        std::vector<MessageBoxRequest> got;
    } boxes;
    struct Ui {
        explicit Ui(PjlPageTest::Boxes& b) : owner(&b) {
            UiHooks hooks;
            hooks.messageBox = &b;
            previous = SetUiHooks(hooks);
        }
        ~Ui() { SetUiHooks(previous); }
        std::vector<MessageBoxRequest> Boxes() const { return owner->got; }
        UiHooks previous;
        PjlPageTest::Boxes* owner = nullptr;
    } ui{boxes};
    std::string address;
    std::unique_ptr<sim::CSimDeviceUnit> unit;
    std::unique_ptr<sim::SimPjlResponder> pjl;
    CPjlPageModel model;
};

TEST_F(PjlPageTest, AnswersShowWithoutTheEchoLine) {
    EXPECT_NE(model.m_strResponse.find("PJL is not supported on all printers."), std::string::npos);
    struct Row {
        const char* name;
        PjlMode mode;
        int request;
        std::string shown;
    } rows[] = {
        {"one piece", PjlMode::Answer, 2, "PAGECOUNT=18211\r\n"},
        {"three pieces", PjlMode::Pieces, 0, pjl->AnswerFor(0, "CONFIG")},
        {"a NUL first", PjlMode::NulFirst, 2, "PAGECOUNT=18211\r\n"},
    };
    std::string expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pjl->SetMode(row.mode);
        model.m_nRequestIndex = row.request;
        model.Send(1);
        expected += row.shown + kSeparator;
        EXPECT_EQ(model.m_strResponse, expected);  // the introduction went with the first
        EXPECT_EQ(model.m_strStatus, "");
        EXPECT_FALSE(model.m_bConnected);
    }
    // A status banner the printer sends unasked: the drain takes it when it
    // is there in time, as with a real printer; the answer shows either way.
    pjl->SetMode(PjlMode::Banner);
    model.m_nRequestIndex = 5;
    model.Send(1);
    EXPECT_NE(model.m_strResponse.find("\"LaserJet 1\"\r\n" + kSeparator, expected.size()),
              std::string::npos);
    EXPECT_TRUE(ui.Boxes().empty());
    model.Clear();
    EXPECT_EQ(model.m_strResponse, "");
    model.m_nRequestIndex = 4;
    pjl->SetMode(PjlMode::Answer);
    model.Send(1);
    EXPECT_EQ(model.m_strResponse, pjl->AnswerFor(0, "STATUS") + kSeparator);
}

TEST_F(PjlPageTest, FailuresShowTheirMessage) {
    struct Row {
        const char* name;
        PjlMode mode;
        std::vector<UINT> messages;  // any one of them
        const char* text;            // of the box, when exact
    } rows[] = {
        {"refused",
         PjlMode::Refused,
         {5408},
         "Unable to connect to printer.  Port may be busy. (WS10061)"},
        {"silent",
         PjlMode::Silent,
         {5411},
         "No response from printer.  PJL status not available if a print job is active."},
        // Closed before the request: the end of the stream, or a reset, or a
        // refused send, as the race between them goes.
        {"closed at once", PjlMode::CloseAtOnce, {5409, 5410, 5411}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        pjl->SetMode(row.mode);
        std::this_thread::sleep_for(
            std::chrono::milliseconds(200));  // the listeners follow the mode
        const size_t before = ui.Boxes().size();
        const std::string response = model.m_strResponse;
        EXPECT_EQ(model.Send(20), 0);  // nothing to scroll to
        auto shown = ui.Boxes();
        ASSERT_EQ(shown.size(), before + 1);
        EXPECT_NE(std::find(row.messages.begin(), row.messages.end(), shown.back().stringId),
                  row.messages.end())
            << shown.back().stringId;
        if (row.text) {
            EXPECT_EQ(shown.back().text, row.text);
        }
        EXPECT_EQ(model.m_strStatus, "");
        EXPECT_FALSE(model.m_bConnected);
        EXPECT_EQ(model.m_socket, ws::INVALID_SOCKET);
    }
    // The page stays usable.
    pjl->SetMode(PjlMode::Answer);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    model.m_nRequestIndex = 1;
    model.Send(1);
    EXPECT_NE(model.m_strResponse.find("TOTAL=5242880\r\n"), std::string::npos);
}

TEST_F(PjlPageTest, AnEndlessAnswerIsCutOff) {
    pjl->SetMode(PjlMode::Endless);
    model.m_nRequestIndex = 3;
    const auto start = std::chrono::steady_clock::now();
    model.Send(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_GE(model.m_strResponse.size(), kSeparator.size());
    EXPECT_EQ(model.m_strResponse.substr(model.m_strResponse.size() - kSeparator.size()),
              kSeparator);
    // The answer says it is not whole.
    const std::string cut = kCutNote + kSeparator;
    ASSERT_GT(model.m_strResponse.size(), cut.size());
    EXPECT_EQ(model.m_strResponse.substr(model.m_strResponse.size() - cut.size()), cut);
    EXPECT_LE(model.m_strResponse.size(), CPjlReplyAssembly::kMaxBytes + 1032 + cut.size());
    EXPECT_GT(model.m_strResponse.size(), CPjlReplyAssembly::kMaxBytes - 2 * 1032);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(PjlPageTest, ATricklingPrinterHoldsTheExchangeForTheTimeOutOnly) {
    // One octet every 0.5 s: the answer would take some 20 s; the whole
    // exchange ends at the answer's time-out and shows what came by then.
    pjl->SetPieceGapMs(500);
    pjl->SetMode(PjlMode::Trickle);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int timeout : {0, 100}) {
        SCOPED_TRACE(timeout);
        g_nGetTimeout = timeout;
        const auto bound = std::chrono::seconds(timeout / 100 + 2);
        model.Clear();
        model.m_nRequestIndex = 2;
        const auto start = std::chrono::steady_clock::now();
        model.Send(1);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GT(took, bound - std::chrono::milliseconds(300));
        EXPECT_LT(took, bound + std::chrono::milliseconds(700));
        // The first octet holds no line end, so the echo stays; the rest as
        // it came, and a note that the printer was still sending.
        const std::string& shown = model.m_strResponse;
        const std::string end = kCutNote + kSeparator;
        ASSERT_GT(shown.size(), end.size() + 1);
        EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
        EXPECT_EQ(
            std::string("PJL INFO PAGECOUNT").rfind(shown.substr(0, shown.size() - end.size()), 0),
            0u)
            << shown;
        EXPECT_FALSE(model.m_bConnected);
        EXPECT_EQ(model.m_strStatus, "");
    }
    EXPECT_TRUE(ui.Boxes().empty());
}

// An answer whose form feed came shortly before the time-out is whole,
// though the wait for a piece after it was cut short.
TEST_F(PjlPageTest, AWholeAnswerCloseToTheTimeOutIsNotMarkedCut) {
    pjl->SetPieceGapMs(700);  // the last piece at 1.4 s of the 2 s
    pjl->SetMode(PjlMode::Pieces);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    model.m_nRequestIndex = 0;
    model.Send(1);
    EXPECT_EQ(model.m_strResponse, pjl->AnswerFor(0, "CONFIG") + kSeparator);
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(PjlPageTest, PortsStatesAndRequestBytes) {
    // Port 2 of a unit whose first raw port is 10000: TCP port 10001, and
    // the padded request for its Automatic language switching.
    model.m_nPortIndex = 1;
    model.UpdateSendState();
    EXPECT_TRUE(model.m_bSendEnabled);
    EXPECT_EQ(model.m_strPortNote, "");
    model.m_nRequestIndex = 5;
    model.Send(1);
    EXPECT_EQ(model.GetLastTcpPort(), 10001);
    ASSERT_TRUE(pjl->WaitForRequests(1, 2000));
    EXPECT_EQ(pjl->Requests()[0].portIndex, 1);
    const std::string padded = Logged(0);
    ASSERT_EQ(padded.size(), 1032u);
    EXPECT_EQ(padded.rfind("\033%-12345X@PJL INFO ID\r\n@PJL COMMENT ", 0), 0u);
    EXPECT_EQ(padded.substr(1021), "\r\n\033%-12345X");
    EXPECT_EQ(model.m_strResponse, "\"LaserJet 2\"\r\n" + kSeparator);
    // Port 1: the plain request.
    model.m_nPortIndex = 0;
    model.m_nRequestIndex = 1;
    model.Send(1);
    EXPECT_EQ(Logged(1), "\033%-12345X@PJL INFO MEMORY\r\n\033%-12345X");
    // Port 3 has no printer: no Send, and the note says which.
    model.m_nPortIndex = 2;
    model.UpdateSendState();
    EXPECT_FALSE(model.m_bSendEnabled);
    EXPECT_EQ(model.m_strPortNote, "No Printer Attached to Port 3");
    // Scrolling: more than eight lines before the request.
    model.m_nPortIndex = 0;
    model.UpdateSendState();
    EXPECT_EQ(model.Send(12), 11);
    EXPECT_EQ(model.Send(8), 0);
}

}  // namespace
