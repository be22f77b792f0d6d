// What Save of the printer-object dialog writes into the seeded directory
// and the bindery behind it, step by step.

#include "netware/nds/nds_printer_ops.h"

#include "access/env/nw_binding.h"
#include "netware/nds/nds_common.h"
#include "netware/nds/nds_printer_model.h"
#include "res/string_ids_nds.h"
#include "tests/netware/nds_test_fixture.h"

using namespace ndstest;

namespace {

// Exercises NdsPrinterOps, which saves a printer object's queue list and printer number into the
// directory and, where a queue has one, its bindery counterpart, and CNdsPrinterModel, the printer
// dialog's model built on it. SetUp opens an NDS context; each test adds any extra directory
// values to World() and calls Seed before acting, then reads the stored world back through Values
// and BinderyServers. kPServer and kRPrinter are the mode values passed to NdsPrinterOps; its last
// constructor argument is the port, which sets the number in PServer mode.
constexpr int kPServer = 2, kRPrinter = 3;
using Names = std::vector<std::string>;

class NdsPrinterOpsTest : public NdsWorldTest {
protected:
    void SetUp() override {
        NdsWorldTest::SetUp();
        // Both must succeed before any test runs; ctx.Handle() is then passed to each
        // NdsPrinterOps.
        ASSERT_EQ(ctx.Open(), 0);
        ASSERT_EQ(ctx.SetStandardFlags(true), 0);
    }
    // The members of FS1's bindery queue Q1's Q_SERVERS.
    Names BinderyServers() const {
        // A copy of the stored world; FS1, Q1 with type 0x0003 and its Q_SERVERS property are
        // taken to exist, and member ids are resolved to names through the same server.
        netsim::World w = Stored();
        netsim::Server* s = w.FindServer("FS1");
        Names names;
        for (uint32_t id : s->Find("Q1", 0x0003)->FindProperty("Q_SERVERS")->members)
            names.push_back(s->Find(id)->name);
        return names;
    }
    CNdsContext ctx;
};

TEST_F(NdsPrinterOpsTest, AnEmptyListLeavesTheQueueAttributes) {
    // Added before Seed so that P1 already lists Q1 under attribute 4.
    World().value("P1.SALES.ACME", 4, "Q1.SALES.ACME");
    Seed();
    NdsPrinterOps ops(ctx.Handle(), "P1.SALES.ACME", kPs1, kRPrinter, 0);
    unsigned number = 0;
    // An empty list changes neither attribute 4 nor 26; in RPrinter mode the number is the one PS1
    // already lists P1 under.
    EXPECT_EQ(ops.Save({}, number), 0);
    EXPECT_EQ(Values("P1.SALES.ACME", 4), Names{"Q1.SALES.ACME"});
    EXPECT_EQ(Values("P1.SALES.ACME", 26), Names{"Q1.SALES.ACME"});
    EXPECT_EQ(number, 1u);  // listed by PS1 as printer 1
}

TEST_F(NdsPrinterOpsTest, StaleQueuesGoAndTheDefaultFollowsTheList) {
    World().value("P1.SALES.ACME", 4, "Q1.SALES.ACME");
    Seed();
    // PServer mode on port 2, so the number is 2 + 1 = 3; Q1 is stale and both attributes end up
    // holding only Q2.
    NdsPrinterOps ops(ctx.Handle(), "P1.SALES.ACME", kPs1, kPServer, 2);
    unsigned number = 0;
    EXPECT_EQ(ops.Save({"Q2.SALES.ACME"}, number), 0);
    EXPECT_EQ(Values("P1.SALES.ACME", 4), Names{"Q2.SALES.ACME"});
    EXPECT_EQ(Values("P1.SALES.ACME", 26), Names{"Q2.SALES.ACME"});
    // No bindery counterpart: a server of the queue, no access entries.
    EXPECT_EQ(Values("Q2.SALES.ACME", 31), Names{kPs1});
    EXPECT_TRUE(Values("Q2.SALES.ACME", 37).empty());
    EXPECT_TRUE(BinderyServers().empty());
    EXPECT_EQ(number, 3u);  // PServer: port + 1
}

TEST_F(NdsPrinterOpsTest, WholeNamesDecideWhatIsListed) {
    World().value("P1.SALES.ACME", 4, "Q1.SALES.ACME");
    Seed();
    // IsListed compares whole names without regard to case: the trailing 2 prevents a match, while
    // lowercase still matches.
    EXPECT_FALSE(NdsPrinterOps::IsListed({"Q1.SALES.ACME2"}, "Q1.SALES.ACME"));
    EXPECT_TRUE(NdsPrinterOps::IsListed({"q1.sales.acme"}, "Q1.SALES.ACME"));
    NdsPrinterOps ops(ctx.Handle(), "P1.SALES.ACME", kPs1, kRPrinter, 0);
    unsigned number = 0;
    // Because Q1.SALES.ACME2 is not Q1, the stale Q1 is dropped and only the new name remains.
    EXPECT_EQ(ops.Save({"Q1.SALES.ACME2"}, number), 0);
    EXPECT_EQ(Values("P1.SALES.ACME", 4), Names{"Q1.SALES.ACME2"});
    EXPECT_EQ(Values("P1.SALES.ACME", 26), Names{"Q1.SALES.ACME2"});
}

TEST_F(NdsPrinterOpsTest, ABinderyCounterpartGetsThePrintServerAndTwoAccessEntries) {
    NdsPrinterOps ops(ctx.Handle(), "P2.SALES.ACME", kPs1, kPServer, 0);
    unsigned number = 0;
    EXPECT_EQ(ops.Save({"Q1.SALES.ACME"}, number), 0);
    EXPECT_EQ(Values("P2.SALES.ACME", 4), Names{"Q1.SALES.ACME"});
    EXPECT_EQ(Values("P2.SALES.ACME", 26), Names{"Q1.SALES.ACME"});
    EXPECT_EQ(Values("Q1.SALES.ACME", 31), Names{kPs1});
    // The bindery print server carries the full directory name.
    EXPECT_EQ(BinderyServers(), Names{kPs1});
    Names access;
    // Access entries are the NwOrd62 calls whose arguments carry attribute 37; the first save
    // makes exactly two.
    for (const auto& call : Calls("NwOrd62"))
        if (call.find(",37,") != std::string::npos) access.push_back(call);
    ASSERT_EQ(access.size(), 2u);
    EXPECT_FALSE(Values("Q1.SALES.ACME", 37).empty());

    // Saved again: nothing is added twice, and the bindery accepts what it has.
    EXPECT_EQ(ops.Save({"Q1.SALES.ACME"}, number), 0);
    // The second save adds no duplicate queue or bindery server.
    EXPECT_EQ(Values("P2.SALES.ACME", 26), Names{"Q1.SALES.ACME"});
    EXPECT_EQ(BinderyServers(), Names{kPs1});

    // RPrinter: the directory side only.
    NdsPrinterOps rprinter(ctx.Handle(), "P2.SALES.ACME", kPsc, kRPrinter, 0);
    // In RPrinter mode with kPsc, attaching Q1 writes only to the directory, so Q_SERVERS still
    // holds kPs1 alone.
    EXPECT_EQ(rprinter.AttachQueue("Q1.SALES.ACME"), 0);
    EXPECT_EQ(BinderyServers(), Names{kPs1});
}

TEST_F(NdsPrinterOpsTest, RPrinterNumbers) {
    World().dirPrintServer("PS2.SALES.ACME").dirPrintServer("PS3.SALES.ACME");
    // X1 to X255 take every number from 1 to 255 on PS3, so PS3 has no free number left, while PS2
    // lists no printers.
    for (unsigned n = 1; n <= 255; ++n) {
        const std::string printer = "X" + std::to_string(n) + ".ENG.ACME";
        World().object(printer, "Printer").value(printer, 22, "PS3.SALES.ACME", n);
    }
    Seed();
    const struct {
        const char* printer;
        const char* server;
        unsigned number;
    } rows[] = {
        {"P1.SALES.ACME", kPs1, 1},                // keeps the number it is listed with
        {"P2.SALES.ACME", kPs1, 2},                // the lowest free
        {"P2.SALES.ACME", "PS2.SALES.ACME", 1},    // no printers yet
        {"P2.SALES.ACME", "PS3.SALES.ACME", 255},  // all taken
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.printer) + " on " + r.server);
        // The port, 4, plays no part in RPrinter mode: each row's number comes from the print
        // server's existing list.
        NdsPrinterOps ops(ctx.Handle(), r.printer, r.server, kRPrinter, 4);
        unsigned number = 0;
        EXPECT_EQ(ops.AssignPrinterNumber(number), 0);
        EXPECT_EQ(number, r.number);
    }
    unsigned number = 0;
    NdsPrinterOps missing(ctx.Handle(), "P2.SALES.ACME", "PS9.SALES.ACME", kRPrinter, 0);
    // An unknown print server fails and still sets number to 255.
    EXPECT_NE(missing.AssignPrinterNumber(number), 0);
    EXPECT_EQ(number, 255u);
}

TEST_F(NdsPrinterOpsTest, DialogSaveShowsOneMessageForADirectoryError) {
    // No queues are listed at first; Q7 is accepted into the dialog's list but is absent from the
    // directory, so OnSave fails with -608, shown once in a box as 4294967296 - 608 = 4294966688.
    CNdsPrinterModel m;
    m.m_strPrinter = "P2.SALES.ACME";
    m.m_strPrintServer = kPs1;
    m.m_strTree = PaddedAcme();
    ASSERT_TRUE(m.Start());
    EXPECT_TRUE(m.m_queues.empty());
    m.OnQueueChosen("Q7.SALES.ACME");  // no such queue
    ui.ExpectBox(IDS_NDS_SAVE_FAILED, IDOK);
    EXPECT_EQ(m.OnSave(), -608);
    EXPECT_EQ(ui.Boxes().back().text,
              "There was an error configuring the queues and printer.  (NDS 4294966688)");
}

TEST_F(NdsPrinterOpsTest, DialogListAndBrowseContext) {
    CNdsPrinterModel m;
    m.m_strPrinter = "P1.SALES.ACME";
    m.m_strPrintServer = kPs1;
    ASSERT_TRUE(m.Start());
    EXPECT_EQ(m.m_queues, Names{"Q1.SALES.ACME"});
    // With a print server set, the browse context is its parent context, SALES.ACME.
    EXPECT_EQ(m.GetBrowseContext(), "SALES.ACME");
    // A name already listed, in any case, is selected rather than added again.
    m.OnQueueChosen("q1.sales.acme");  // already listed: selected
    EXPECT_EQ(m.m_nSel, 0);
    m.OnQueueChosen("Q1.SALES.ACME2");
    EXPECT_EQ(m.m_queues, (Names{"Q1.SALES.ACME", "Q1.SALES.ACME2"}));
    m.OnRemove();
    EXPECT_EQ(m.m_queues, Names{"Q1.SALES.ACME2"});
    m.OnClear();
    EXPECT_TRUE(m.m_queues.empty());
    // OnClear also resets the number to 255.
    EXPECT_EQ(m.m_nNumber, 255u);
    m.m_strPrintServer.clear();
    EXPECT_EQ(m.GetBrowseContext(), "ACME");  // the user's context

    // A context that cannot be set up closes the dialog.
    World().fault("NwOrd38", 1, -303);
    Seed();
    CNdsPrinterModel failing;
    ui.ExpectBox(5378, IDOK);
    EXPECT_FALSE(failing.Start());
}

}  // namespace
