// The diagnostics sheet's texts that need no device: the connection rows
// and their notes, the report's pieces and file name, the Tech Support line
// rule, and the PJL page's request bytes and answer assembly.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/diagnostics/network_status_text.h"
#include "config/diagnostics/pjl_request.h"
#include "config/diagnostics/status_report.h"
#include "platform/registry/test_hooks.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"

namespace {

// The escape sequence that opens and closes every PJL request; the expected requests below are
// built from it so they compare byte for byte, and its nine bytes plus a CR LF give the 11-byte
// tail checked for the padded form.
const std::string kUel = "\033%-12345X";

// Known TCP states map to their names, while any other value, zero and negatives included, comes
// back as the number followed by "-UNKNOWN".
TEST(DiagnosticsText, ConnectionStatesAndPortNotes) {
    struct Row {
        long state;
        const char* text;
    } states[] = {{1, "CLOSED"},     {2, "LISTEN"},      {5, "ESTABLISHED"}, {8, "CLOSED_WAIT"},
                  {11, "TIME_WAIT"}, {12, "12-UNKNOWN"}, {0, "0-UNKNOWN"},   {-3, "-3-UNKNOWN"}};
    for (const Row& row : states) EXPECT_EQ(TcpStateText(row.state), row.text) << row.state;
    struct Port {
        unsigned long port;
        const char* text;
    } ports[] = {{20, "20   (FTP)"},    {21, "21   (FTP)"},
                 {23, "23   (Telnet)"}, {25, "25   (SMTP)"},
                 {80, "80   (HTTP)"},   {110, "110  (POP3)"},
                 {515, "515  (LPD)"},   {631, "631  (IPP)"},
                 {9100, "9100 (Raw)"},  {9112, "9112 (Raw)"},
                 {9113, "9113"},        {9099, "9099"},
                 {10000, "10000"},      {0, "0"}};
    // A noted port is padded to five characters before its note: "20" gets three spaces, "110"
    // two, "9100" one. Ports without a note, 9099 and 9113 just outside the Raw range included,
    // come back as the bare number.
    for (const Port& p : ports) EXPECT_EQ(LocalPortText(p.port), p.text) << p.port;
}

// A connection row's name must be the connection column followed by exactly ten index parts: four
// address parts, the local port, four address parts and the remote port.
TEST(DiagnosticsText, ConnectionRowsNeedTheColumnAndTenIndexParts) {
    const std::vector<smiUINT32> column = {1, 3, 6, 1, 2, 1, 6, 13, 1, 1};
    auto name = [&](std::vector<smiUINT32> index, std::vector<smiUINT32> prefix = {}) {
        std::vector<smiUINT32> ids = prefix.empty() ? column : prefix;
        ids.insert(ids.end(), index.begin(), index.end());
        return ids;
    };
    TcpConnIndex row;
    auto ok = name({127, 0, 0, 2, 9100, 127, 0, 0, 1, 40001});
    ASSERT_TRUE(ParseTcpConnRow(ok.data(), ok.size(), row));
    EXPECT_EQ(row.localAddress, "127.0.0.2");
    EXPECT_EQ(row.localPort, 9100u);
    EXPECT_EQ(row.remoteAddress, "127.0.0.1");
    EXPECT_EQ(row.remotePort, 40001u);
    // The local address is not in the row text: two spaces, the port note, a tab, the remote
    // address and port, a tab, the state name for 5, then CR LF.
    EXPECT_EQ(FormatTcpConnRow(row, 5), "  9100 (Raw)\t127.0.0.1 : 40001\tESTABLISHED\r\n");
    struct Bad {
        const char* name;
        std::vector<smiUINT32> ids;
    } bad[] = {
        {"short index", name({127, 0, 0, 2})},
        {"nine parts", name({0, 0, 0, 0, 23, 0, 0, 0, 0})},
        {"eleven parts", name({0, 0, 0, 0, 23, 0, 0, 0, 0, 0, 1})},
        {"next column", name({0, 0, 0, 0, 23, 0, 0, 0, 0, 0}, {1, 3, 6, 1, 2, 1, 6, 13, 1, 2})},
        {"the column alone", column},
        {"nothing", {}},
    };
    // The "next column" name has the right length but the wrong last column part, so the prefix is
    // checked and not only the count.
    for (const Bad& b : bad)
        EXPECT_FALSE(ParseTcpConnRow(b.ids.data(), b.ids.size(), row)) << b.name;
}

// Each ";" becomes CR LF and swallows the one character after it, which is why a Windows-1252 byte
// goes alone while a UTF-8 sequence goes whole.
TEST(DiagnosticsText, SupportTextLinesAndReportFileName) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"Call us; Mail us; Visit us", "Call us\r\nMail us\r\nVisit us"},
        {"a;b", "a\r\n"},  // the character after ";" goes with it
        {"trailing;", "trailing\r\n"},
        {";;x", "\r\nx"},  // the second ";" is the one eaten
        {"none", "none"},
        {"", ""},
        {"Ruf an;\xC3\xBC Mail", "Ruf an\r\n Mail"},  // the whole UTF-8 character goes
        {"Ruf an;\xFC Mail", "Ruf an\r\n Mail"},      // Windows-1252: one byte is one
    };
    for (const Row& r : rows) EXPECT_EQ(BreakSupportLines(r.in), r.out) << r.in;
    // Each character from the set in the next check, space included, becomes "_" and ".txt" is
    // appended. In "Lab 2: B/W" the space, ":", space and "/" give Lab_2__B_W.txt.
    EXPECT_EQ(CleanStatusFileName("Lab 2: B/W"), "Lab_2__B_W.txt");
    // Fourteen characters in, fourteen underscores out; the dot is replaced too.
    EXPECT_EQ(CleanStatusFileName("*?.\"\\/[]:;|=, x"), "______________x.txt");
    // An empty name still gets the extension, leaving only ".txt".
    EXPECT_EQ(CleanStatusFileName(""), ".txt");
}

// A device's text goes into the report as the text the pages show, in the
// ANSI code page where that holds it.
TEST(DiagnosticsText, ReportTextIsTheShownTextInTheAnsiCodePage) {
    // UTF-8 that Windows-1252 can hold is converted to it, bytes that are not UTF-8 pass as they
    // are, and UTF-8 beyond that code page is kept as UTF-8.
    struct Row {
        const char* name;
        const char* device;
        const char* report;
    } rows[] = {
        {"ascii as it is", "Print room", "Print room"},
        {"windows-1252 as it is", "\xC4rger", "\xC4rger"},
        {"utf-8 that windows-1252 holds", "Caf\xC3\xA9 Z\xC3\xBCrich", "Caf\xE9 Z\xFCrich"},
        {"utf-8 beyond windows-1252", "J\xC3\xBCrgen \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91q",
         "J\xC3\xBCrgen \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91q"},
        {"empty", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ReportText(r.device), r.report);
    }
}

// Each section starts with CR LF, and each underline is as long as its label alone: 19 dashes for
// "System Information:", and 26 for "Network Protocol Settings:" without the protocol name.
TEST(DiagnosticsText, ReportPieces) {
    EXPECT_EQ(
        TechSupportSection("Co", "Town", "555", "Line 1\r\nLine 2"),
        "\r\nCo\r\nTown\r\nPhone:  555\r\n\r\nTechnical Support:\r\nPhone:  Line 1\r\nLine 2\r\n");
    EXPECT_EQ(
        SystemSection("N", "D", "C", "L"),
        "\r\nSystem Information:\r\n-------------------\r\nSystem Name:  N\r\nDescription:  D\r\n"
        "Contact:  C\r\nLocation:  L\r\n");
    EXPECT_EQ(NetworkSectionHeading("TCP/IP"),
              "\r\nNetwork Protocol Settings:  TCP/IP\r\n--------------------------\r\n");
    // Only the length and the absence of a newline are checked, so the result does not depend on
    // the zone the test runs in.
    const std::string time = FormatReportTime(0);
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time.find('\n'), std::string::npos);
    const std::string banner = ReportBanner("Dev", 0);
    EXPECT_EQ(banner, "\r\n" + std::string(50, '*') +
                          "\r\nCurrent Print Server Settings For: Dev\r\nFile Created: " + time +
                          "\r\n" + std::string(50, '*') + "\r\n");
}

// The report replaces a file only when written whole; a name that is no
// regular file (a FIFO, a link to a device) is refused at Open, at once.
TEST(DiagnosticsText, ReportFileChecksWritesAndClose) {
    // Close reports whether the whole report reached the file, and only then does the named file
    // hold it.
    const std::string ok = testsupport::ScratchPath("ok.txt");
    CReportFile file;
    ASSERT_TRUE(file.Open(ok));
    file.Write("abc\r\n");
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(testsupport::ReadBytes(ok), "abc\r\n");
    CReportFile missing;
    EXPECT_FALSE(missing.Open(testsupport::ScratchPath("no/such/folder/x.txt")));
    // A disk that fills up halfway: the earlier report stays whole.
    CReportFile full;
    ASSERT_TRUE(full.Open(ok));
    // A write fault is armed here and cleared with -1 before the content is checked, so later
    // writes in this process are not affected.
    FileWriteFaultForTest(1000);
    full.Write(std::string(100000, 'x'));
    EXPECT_TRUE(full.Failed());
    // The failed Close leaves the earlier "abc\r\n" in place, so the file is not replaced with a
    // partial report.
    EXPECT_FALSE(full.Close());
    FileWriteFaultForTest(-1);
    EXPECT_EQ(testsupport::ReadBytes(ok), "abc\r\n");

    const std::string fifo = testsupport::ScratchPath("report-fifo.txt");
    const std::string link = testsupport::ScratchPath("report-link.txt");
    ::unlink(fifo.c_str());
    ::unlink(link.c_str());
    // The names were unlinked first because mkfifo and symlink fail when the name already exists
    // from an earlier run.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string device = testsupport::DeviceForTest(testsupport::ScratchPath(""), "full");
    ASSERT_FALSE(device.empty());
    ASSERT_EQ(0, ::symlink(device.c_str(), link.c_str()));
    for (const std::string& path : {fifo, link, device}) {
        SCOPED_TRACE(path);
        // A watch on the FIFO runs during each attempt, and its Stop must return false, so a
        // refused Open also never opens the FIFO for writing.
        testsupport::FifoWriterWatch watch(fifo);
        CReportFile refused;
        EXPECT_FALSE(refused.Open(path));
        EXPECT_FALSE(refused.Close());
        EXPECT_FALSE(watch.Stop());
    }
}

// Indices 0 to 5 pick the commands in this order. The padded form is always 1032 bytes: the
// command line, a COMMENT line filled with spaces, and then CR LF with the escape sequence.
TEST(DiagnosticsText, PjlRequestsInBothForms) {
    const char* commands[] = {"INFO CONFIG",    "INFO MEMORY", "INFO PAGECOUNT",
                              "INFO VARIABLES", "INFO STATUS", "INFO ID"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(commands[i]);
        std::string plain, padded;
        ASSERT_TRUE(BuildPjlRequest(i, kPjlPlain, plain));
        EXPECT_EQ(plain, kUel + "@PJL " + commands[i] + "\r\n" + kUel);
        ASSERT_TRUE(BuildPjlRequest(i, kPjlPadded, padded));
        ASSERT_EQ(padded.size(), 1032u);
        const std::string head = kUel + "@PJL " + commands[i] + "\r\n@PJL COMMENT ";
        EXPECT_EQ(padded.substr(0, head.size()), head);
        EXPECT_EQ(padded.substr(1032 - 11), "\r\n" + kUel);
        EXPECT_EQ(padded.find_first_not_of(' ', head.size()), 1032u - 11);
    }
    std::string request = "unchanged";
    // An index outside 0 to 5 fails and leaves the output string as it was.
    EXPECT_FALSE(BuildPjlRequest(6, kPjlPlain, request));
    EXPECT_FALSE(BuildPjlRequest(-1, kPjlPlain, request));
    EXPECT_EQ(request, "unchanged");
}

// The port is the base plus the port index when the sum lies in 1 to 65535, and 9100 otherwise:
// 65535 + 1 = 65536 is out of range, and 65536 + 80 would wrap to 80 in 16 bits.
TEST(DiagnosticsText, PjlPortsOutsideTheRangeGoToTheDefault) {
    EXPECT_EQ(PjlTcpPort(9100, 0), 9100);
    EXPECT_EQ(PjlTcpPort(10000, 1), 10001);
    EXPECT_EQ(PjlTcpPort(65535, 0), 65535);
    EXPECT_EQ(PjlTcpPort(65535, 1), 9100);       // would be port 0 in 16 bits
    EXPECT_EQ(PjlTcpPort(65536 + 80, 0), 9100);  // would reach the web server
    EXPECT_EQ(PjlTcpPort(0, 0), 9100);
    EXPECT_EQ(PjlTcpPort(-5, 2), 9100);
}

// Each piece is cut at its first form feed or NUL, and the first piece also loses everything up to
// its first CR LF, or all of it when it has none. An empty piece, or one that starts with a form
// feed, makes Add return false; Whole tells whether a form feed was seen at all.
TEST(DiagnosticsText, PjlAnswerAssembly) {
    struct Row {
        const char* name;
        std::vector<std::string> pieces;
        const char* text;
        bool whole = true;  // its form feed came
    } rows[] = {
        {"three pieces", {"@PJL INFO ID\r\n\"Laser", "Jet 4\"\r\n", "\f"}, "\"LaserJet 4\"\r\n"},
        {"no CR LF in the first piece", {"PAGECOUNT=12", "34\r\n\f"}, "34\r\n"},
        {"form feed inside",
         {"@PJL INFO STATUS\r\nCODE=10001\r\n\fJUNK", "MORE\fX"},
         "CODE=10001\r\nMORE"},
        {"NUL inside", {std::string("@PJL INFO MEMORY\r\nTOTAL=1\0HIDDEN", 31), "\f"}, "TOTAL=1"},
        {"an empty piece ends it", {"@PJL\r\nA\r\n", "", "never"}, "A\r\n", false},
        {"a NUL first is an answer",
         {std::string("\0@PJL INFO ID\r\n\"Laser", 21), std::string("\0\0", 2), "Jet\"\r\n\f"},
         "\"LaserJet\"\r\n"},
        {"a form feed first ends it", {"@PJL\r\nA\r\n", "\fB", "never"}, "A\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPjlReplyAssembly answer;
        answer.AddFirst(row.pieces[0].data(), row.pieces[0].size());
        for (size_t i = 1; i < row.pieces.size(); ++i)
            if (!answer.Add(row.pieces[i].data(), row.pieces[i].size())) break;
        EXPECT_EQ(answer.Text(), row.text);
        // Finish appends CR LF, the dashed separator and a blank line; with an argument, that note
        // goes in before the separator, as the last check shows.
        EXPECT_EQ(answer.Finish(), std::string(row.text) + "\r\n- - - - - - -\r\n\r\n");
        EXPECT_FALSE(answer.Full());
        EXPECT_EQ(row.whole, answer.Whole());
    }
    // A printer that never stops is cut off after 64 KiB.
    CPjlReplyAssembly endless;
    const std::string piece(1032, 'x');
    endless.AddFirst(piece.data(), piece.size());
    int pieces = 0;
    while (endless.Add(piece.data(), piece.size()) && pieces < 1000) ++pieces;
    EXPECT_LT(pieces, 70);
    // The piece that crosses the limit is counted whole, so Received lands between kMaxBytes and
    // kMaxBytes plus one piece.
    EXPECT_GE(endless.Received(), CPjlReplyAssembly::kMaxBytes);
    EXPECT_LT(endless.Received(), CPjlReplyAssembly::kMaxBytes + 1032);
    EXPECT_TRUE(endless.Full());
    EXPECT_FALSE(endless.Whole());
    EXPECT_EQ(endless.Finish("\r\n(cut)"), endless.Text() + "\r\n(cut)\r\n- - - - - - -\r\n\r\n");
}

}  // namespace
