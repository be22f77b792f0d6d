// Device records and the reading of discovery replies into them; the
// discovery datagrams; the scrambling of the community fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/community_scramble.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "tests/access/reply_builder.h"

namespace {

using testreply::Build;
using testreply::Port;
using testreply::Reply;

// Error boxes go into boxes instead of a window, each answered with 1, so tests can count reports.
// TearDown removes the presenter again.
class DeviceRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& box) {
            boxes.push_back(box.text);
            return 1;
        });
    }
    void TearDown() override { RemoveErrorBoxPresenter(); }
    // Maps a null column to "<null>" so that a missing column and an empty one compare
    // differently.
    std::string Col(const CPrintServer& r, int c) {
        const char* t = r.GetColumnText(c);
        return t ? t : "<null>";
    }
    CPleaseWaitDlg wait{0, TRUE};
    std::vector<std::string> boxes;
};

}  // namespace

// A record that never got a reply is at error level, has an empty status, reports one port and is
// not configured. The columns checked in the loop are null, and so is column 20.
TEST_F(DeviceRecordTest, NewRecordHasNoResponse) {
    CIpPrintServer r(&wait);
    EXPECT_EQ(r.GetGeneralStatus(), 0x20000u);
    EXPECT_EQ(r.GetStatusLevel(0), LEVEL_ERROR);
    EXPECT_EQ(Col(r, COL_STATUS), "");
    EXPECT_EQ(r.GetPortCount(), 1);
    EXPECT_FALSE(r.HasReplied());
    EXPECT_FALSE(r.IsConfigured());
    for (int c : {COL_NW_NAME, COL_SERIAL_PORT, COL_NETWORK_NUMBER, COL_FILE_SERVER, COL_MODE})
        EXPECT_EQ(r.GetColumnText(c), nullptr) << c;
    EXPECT_EQ(r.GetColumnText(20), nullptr);
    EXPECT_EQ(r.GetTargetKind(), 2);
    // Without an address and no time, nothing is asked.
    EXPECT_EQ(r.QueryWithRetry(0, nullptr), -1);
}

// With no format set, Build gives a format-1 reply of 548 bytes. The ports are (on-line byte,
// state) pairs: on-line; off-line with no printer; on-line with paper out.
TEST_F(DeviceRecordTest, FormatOneReplyFillsEveryColumn) {
    Reply in;
    in.datecode = "19990115extra";
    in.ports = {Port{1, 1, "LPT1"}, Port{2, 2, "COM"}, Port{1, 4, "Back"}};
    CIpPrintServer r(&wait);
    ASSERT_EQ(r.ParseDiscoveryReply(Build(in).data(), 548), 0);
    EXPECT_TRUE(r.HasReplied());
    EXPECT_EQ(r.GetReplyFormat(), 1);
    EXPECT_EQ(Col(r, COL_HW_ADDRESS), "0011220A0B0C");
    EXPECT_EQ(Col(r, COL_SERIAL_NUMBER), "658188");
    EXPECT_EQ(Col(r, COL_IP_ADDRESS), "10.1.2.3");
    EXPECT_EQ(Col(r, COL_SUBNET_MASK), "255.255.255.0");
    EXPECT_EQ(Col(r, COL_DEFAULT_GATEWAY), "10.1.2.254");
    EXPECT_EQ(Col(r, COL_PRODUCT_NUMBER), "X1234");
    EXPECT_EQ(Col(r, COL_PRODUCT_TYPE), "ZedraPrint 300");
    // Only the first six characters of "19990115extra" make up the datecode column.
    EXPECT_EQ(Col(r, COL_DATECODE), "199901");
    EXPECT_EQ(Col(r, COL_SYSTEM_NAME), "FrontDesk");
    EXPECT_EQ(r.GetVendorTag(), "QKP");
    EXPECT_TRUE(r.IsGetCommunity("public"));
    EXPECT_TRUE(r.IsSetCommunity("private"));
    EXPECT_FALSE(r.IsGetCommunity("private"));
    EXPECT_EQ(r.GetPortCount(), 3);
    EXPECT_TRUE(r.IsConfigured());
    EXPECT_EQ(r.GetGeneralStatus(), 0u);
    EXPECT_EQ(r.GetPortStatus(1), STATUS_OFFLINE | STATUS_NO_PRINTER);
    EXPECT_EQ(r.GetPortStatus(2), STATUS_PAPER_OUT);
    EXPECT_EQ(Col(r, COL_STATUS), "Good");  // a new record shows port 0

    // With -1 selected, the status reads Warning although port 0 alone reads Good, so it reflects
    // the off-line and paper-out ports. The port name stays that of port 0.
    r.SelectPort(-1);
    EXPECT_EQ(Col(r, COL_STATUS), "Warning");
    EXPECT_EQ(Col(r, COL_PORT_NAME), "LPT1");
    r.SelectPort(0);
    EXPECT_EQ(Col(r, COL_STATUS), "Good");
    EXPECT_EQ(Col(r, COL_PORT_NAME), "LPT1");
    EXPECT_EQ(Col(r, COL_PORT_STATUS), "On-line");
    // Port numbers are shown from 1, so index 0 reads "1" and index 1 reads "2".
    EXPECT_EQ(Col(r, COL_PORT_NUMBER), "1");
    r.SelectPort(1);
    EXPECT_EQ(Col(r, COL_STATUS), "Warning");
    EXPECT_EQ(Col(r, COL_PORT_STATUS), "Off-line: No Printer Attached");
    EXPECT_EQ(Col(r, COL_PORT_NUMBER), "2");
    EXPECT_EQ(r.GetSelectedPort(), 1);
    // A well-formed reply raises no error box.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DeviceRecordTest, FormatThreeMovesTheAddressBlock) {
    Reply in;
    in.format = 3;
    // Format 3 places the address block elsewhere, yet it fills the same columns as format 1.
    in.serialText = "SN12345678XY";           // all 12 bytes, 8 kept
    in.productType = "ABCDEFGHIJKLMNOPQRST";  // fills its 20 bytes, no terminator
    in.ip[0] = 192;
    in.ip[1] = 0;
    in.ip[2] = 2;
    in.ip[3] = 77;
    CIpPrintServer r(&wait);
    ASSERT_EQ(r.ParseReply(Build(in).data(), 548), 0);
    // Only 8 of the 12 serial bytes are kept, and the 20-byte product type is read whole even
    // without a terminator.
    EXPECT_EQ(Col(r, COL_SERIAL_NUMBER), "SN123456");
    EXPECT_EQ(Col(r, COL_IP_ADDRESS), "192.0.2.77");
    EXPECT_EQ(Col(r, COL_PRODUCT_TYPE), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Col(r, COL_SYSTEM_NAME), "FrontDesk");
    EXPECT_TRUE(r.IsGetCommunity("public"));
    EXPECT_TRUE(r.IsSetCommunity("private"));
}

// Each field is cut at its own size. The 8-byte product number and the 16-byte port name are kept
// whole, 17 datecode bytes show as 6, and 128 name bytes show as 127.
TEST_F(DeviceRecordTest, UnterminatedAndOversizedFieldsAreBounded) {
    Reply in;
    in.productNumber = "12345678";          // 8 bytes, no terminator
    in.datecode = std::string(17, 'D');     // 17 bytes, no terminator
    in.systemName = std::string(128, 'N');  // 128 bytes, no terminator
    in.tag = "QKP";
    in.firmware = std::string(80, 'F');
    in.getCommunity = std::string(32, 'g');  // fills the field
    in.ports = {Port{1, 1, std::string(16, 'P')}};
    const auto bytes = Build(in);
    CIpPrintServer r(&wait);
    ASSERT_EQ(r.ParseReply(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(Col(r, COL_PRODUCT_NUMBER), "12345678");
    EXPECT_EQ(Col(r, COL_DATECODE), "DDDDDD");
    EXPECT_EQ(Col(r, COL_SYSTEM_NAME), std::string(127, 'N'));
    EXPECT_EQ(Col(r, COL_PORT_NAME), std::string(16, 'P'));
    // A GET community that fills all 32 bytes, with no terminator, still compares equal.
    EXPECT_TRUE(r.IsGetCommunity(std::string(32, 'g').c_str()));
}

TEST_F(DeviceRecordTest, PortCountIsClamped) {
    struct Row {
        int countByte;
        size_t entries;
        int kept;
    } rows[] = {{0, 1, 0}, {6, 6, 6}, {7, 7, 6}, {255, 6, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.countByte);
        Reply in;
        in.format = 3;
        in.portCountByte = row.countByte;
        in.ports.assign(row.entries, Port{1, 5, "P"});
        CIpPrintServer r(&wait);
        ASSERT_EQ(r.ParseReply(Build(in).data(), 548), 0);
        EXPECT_EQ(r.GetPortCount(), row.kept);
        // Each port entry is (1, 5), a paper jam, so any kept port raises the level to Warning.
        // With no ports the level stays Good.
        EXPECT_EQ(r.GetStatusLevel(0), row.kept > 0 ? LEVEL_WARNING : LEVEL_GOOD);
    }
}

// Only an on-line byte of 2 means off-line; 1 and 0 both read as on-line. States 9 and 200 show
// the Printer Error text but set no bit and stay Good, while state 15 sets STATUS_PRINTER_ERROR.
// No printer while on-line is a bit but not a warning.
TEST_F(DeviceRecordTest, PortEntriesGiveTextsAndBits) {
    struct Row {
        uint8_t online, state;
        const char* text;
        DWORD bits;
        int level;
    } rows[] = {
        {1, 1, "On-line", 0, LEVEL_GOOD},
        {2, 1, "Off-line", STATUS_OFFLINE, LEVEL_WARNING},
        {2, 2, "Off-line: No Printer Attached", STATUS_OFFLINE | STATUS_NO_PRINTER, LEVEL_WARNING},
        {1, 2, "On-line: No Printer Attached", STATUS_NO_PRINTER, LEVEL_GOOD},
        {1, 3, "On-line: Toner Low", STATUS_TONER_LOW, LEVEL_WARNING},
        {1, 4, "On-line: Paper Out", STATUS_PAPER_OUT, LEVEL_WARNING},
        {0, 5, "On-line: Paper Jam", STATUS_PAPER_JAM, LEVEL_WARNING},
        {1, 6, "On-line: Door Open", STATUS_PRINTER_OPEN, LEVEL_WARNING},
        {1, 15, "On-line: Printer Error", STATUS_PRINTER_ERROR, LEVEL_WARNING},
        {1, 9, "On-line: Printer Error", 0, LEVEL_GOOD},
        {1, 200, "On-line: Printer Error", 0, LEVEL_GOOD},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Reply in;
        in.ports = {Port{row.online, row.state, "P"}};
        CIpPrintServer r(&wait);
        ASSERT_EQ(r.ParseReply(Build(in).data(), 548), 0);
        r.SelectPort(0);
        EXPECT_EQ(Col(r, COL_PORT_STATUS), row.text);
        EXPECT_EQ(r.GetPortStatus(0), row.bits);
        EXPECT_EQ(r.GetStatusLevel(1), row.level);
    }
}

// Firmware texts count only when they match exactly. Download mode gives the F/W Update level,
// while the error texts set STATUS_FIRMWARE_ERROR but stay Good until g_dwErrorMask includes that
// bit.
TEST_F(DeviceRecordTest, FirmwareTextsAndMasksDecideTheLevel) {
    struct Row {
        const char* firmware;
        DWORD bits;
        int level;
        const char* status;
    } rows[] = {
        {"None", 0, LEVEL_GOOD, "Good"},
        {"Unit in Download Mode now", STATUS_FW_UPDATE, LEVEL_FW_UPDATE, "F/W Update"},
        {"Self Test Detected an Error", STATUS_FIRMWARE_ERROR, LEVEL_GOOD, "Good"},
        {"Error Reading or Writing to Flash Memory", STATUS_FIRMWARE_ERROR, LEVEL_GOOD, "Good"},
        {"CRC Error, Code Space Invalid", STATUS_FIRMWARE_ERROR, LEVEL_GOOD, "Good"},
        {"Self Test Detected an Error!", 0, LEVEL_GOOD, "Good"},  // equal texts only
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.firmware);
        Reply in;
        in.firmware = row.firmware;
        CIpPrintServer r(&wait);
        ASSERT_EQ(r.ParseReply(Build(in).data(), 548), 0);
        EXPECT_EQ(r.GetGeneralStatus(), row.bits);
        EXPECT_EQ(r.GetStatusLevel(0), row.level);
        r.SelectPort(-1);
        EXPECT_EQ(Col(r, COL_STATUS), row.status);
    }
    // A firmware error counts once the masks say so.
    const DWORD saved = g_dwErrorMask;
    // The global mask is saved and restored around this check so the change does not leak into
    // other tests.
    g_dwErrorMask |= STATUS_FIRMWARE_ERROR;
    Reply in;
    in.firmware = "Self Test Detected an Error";
    CIpPrintServer r(&wait);
    r.ParseReply(Build(in).data(), 548);
    EXPECT_EQ(r.GetStatusLevel(0), LEVEL_ERROR);
    g_dwErrorMask = saved;
}

TEST_F(DeviceRecordTest, BadAndShortRepliesLeaveTheRecordEmpty) {
    struct Row {
        uint8_t format;
        size_t length;
        bool reported;
    } rows[] = {{0, 548, true}, {4, 548, true}, {1, 547, false}, {3, 6, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.format) << "/" << row.length);
        boxes.clear();
        Reply in;
        in.format = row.format;
        in.length = row.length;
        const auto bytes = Build(in);
        CIpPrintServer r(&wait);
        EXPECT_EQ(r.ParseDiscoveryReply(bytes.data(), bytes.size()), 0);  // a pass goes on
        EXPECT_FALSE(r.HasReplied());
        EXPECT_EQ(Col(r, COL_HW_ADDRESS), "");
        EXPECT_EQ(Col(r, COL_SYSTEM_NAME), "");
        EXPECT_EQ(Col(r, COL_IP_ADDRESS), "");
        EXPECT_EQ(r.GetGeneralStatus(), STATUS_NO_RESPONSE);
        r.SelectPort(-1);
        EXPECT_EQ(Col(r, COL_STATUS), row.reported ? "Bad Format" : "");
        ASSERT_EQ(boxes.size(), row.reported ? 1u : 0u);
        if (row.reported) {
            EXPECT_NE(boxes[0].find("does not support the newest firmware"), std::string::npos);
        }
        // ParseReply returns -1 for the same bytes, while ParseDiscoveryReply above returned 0.
        EXPECT_EQ(r.ParseReply(bytes.data(), bytes.size()), -1);
    }
}

TEST_F(DeviceRecordTest, FactoryAddressesAreNotConfigured) {
    struct Row {
        uint8_t ip[4];
        bool configured;
    } rows[] = {{{0, 0, 0, 0}, false}, {{192, 0, 2, 254}, false}, {{192, 0, 2, 253}, true}};
    for (const Row& row : rows) {
        Reply in;
        std::memcpy(in.ip, row.ip, 4);
        CIpPrintServer r(&wait);
        ASSERT_EQ(r.ParseReply(Build(in).data(), 548), 0);
        SCOPED_TRACE(Col(r, COL_IP_ADDRESS));
        EXPECT_EQ(r.IsConfigured(), row.configured);
    }
}

TEST(CommunityScramble, KnownAnswers) {
    struct Row {
        const char* plain;
        uint8_t key;
        const char* scrambledHex;
    } rows[] = {
        {"public", 10, "D505C809C50768BD1273D4398EDF3095FA4B9CF156B7186DC22384E93E8FE045"},
        {"private", 1, "CC1ACD15D000BF1973CD2781DB358FE9439DF751AB055FB9136DC7217BD52F89"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.plain);
        // The plain text is zero-padded to the 32-byte field and scrambled in place with the key
        // byte. After unscrambling, the padding ends the string again.
        uint8_t field[32] = {};
        std::memcpy(field, row.plain, std::strlen(row.plain));
        ScrambleCommunity(field, 32, row.key);
        char hex[65] = {};
        // Each byte becomes two uppercase hex digits. Size 3 leaves room for the terminator, and
        // 65 chars hold 64 digits plus one.
        for (int i = 0; i < 32; ++i) std::snprintf(hex + 2 * i, 3, "%02X", field[i]);
        EXPECT_STREQ(hex, row.scrambledHex);
        UnscrambleCommunity(field, 32, row.key);
        EXPECT_STREQ(reinterpret_cast<const char*>(field), row.plain);
    }
}

TEST(DiscoveryDatagram, RequestsAreByteExact) {
    // A request is three marker bytes, type 1, a count byte, a 0 byte, then three bytes per unit
    // id. 300 ids are cut to 179, giving 6 + 3*179 = 543 bytes.
    EXPECT_EQ(BuildDiscoveryRequest({}), (std::vector<BYTE>{'.', ',', ':', 1, 0, 0}));
    EXPECT_EQ(BuildDiscoveryRequest({{0x0A, 0x0B, 0x0C}, {1, 2, 3}}),
              (std::vector<BYTE>{'.', ',', ':', 1, 2, 0, 0x0A, 0x0B, 0x0C, 1, 2, 3}));
    std::vector<UnitId> many(300, UnitId{9, 9, 9});
    const auto full = BuildDiscoveryRequest(many);
    EXPECT_EQ(full.size(), 6u + 3 * 179);
    EXPECT_EQ(full[4], 179);
    EXPECT_EQ(full[5], 0);

    BYTE set[kSetAddressRequestSize];
    // Type 2 carries the last three bytes of the twelve hex digits, read without regard to case,
    // then the four address octets. Eleven digits, a non-hex digit or three octets all fail.
    ASSERT_TRUE(BuildSetAddressRequest("0011220a0B0C", "10.1.2.200", set));
    EXPECT_EQ(std::vector<BYTE>(set, set + 11),
              (std::vector<BYTE>{'.', ',', ':', 2, 0x0A, 0x0B, 0x0C, 10, 1, 2, 200}));
    EXPECT_FALSE(BuildSetAddressRequest("0011220A0B", "10.1.2.200", set));
    EXPECT_FALSE(BuildSetAddressRequest("0011220A0B0G", "10.1.2.200", set));
    EXPECT_FALSE(BuildSetAddressRequest("0011220A0B0C", "10.1.2", set));
}

TEST(DiscoveryDatagram, DottedQuads) {
    struct Row {
        const char* text;
        bool ok;
    } rows[] = {
        {"10.0.0.7", true},  {"255.255.255.255", true}, {"0.0.0.0", true}, {"256.1.1.1", false},
        {"1.2.3", false},    {"1.2.3.4.5", false},      {"1..2.3", false}, {"", false},
        {"1.2.3.4 ", false}, {"0001.2.3.4", false},     {"a.b.c.d", false}};
    // An address needs exactly four decimal parts, each at most 255, none empty, with at most
    // three digits and nothing after the last part.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(IsDottedQuad(row.text), row.ok);
    }
}

TEST(DiscoveryDatagram, TagsDecideHowManyRecords) {
    const int savedCount = g_nOemCount;
    g_nOemCount = 2;
    g_strOemTags[0] = "OMR";
    g_strOemTags[1] = "QKP";
    struct Row {
        const char* tag;
        int records;
    } rows[] = {{"QKP", 2}, {"OMR", 1}, {"qkp", 0}, {"XYZ", 0}, {"QKPX", 0}};
    // The count is the tag's position in g_strOemTags plus one, so QKP at index 1 gives 2 and OMR
    // at index 0 gives 1. Only an exact, case-sensitive match counts; anything else gives 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        Reply in;
        in.tag = row.tag;
        EXPECT_EQ(ReplyRecordCount(Build(in).data()), row.records);
    }
    g_nOemCount = savedCount;
}
