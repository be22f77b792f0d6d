// The Output Port page's and the serial settings dialog's rules, driven as the
// user drives them, against simulated units whose ports differ by profile.

#include "config/pages/output_port_model.h"

#include "config/dialogs/serial_port_settings_model.h"
#include "tests/config/page_model_fixture.h"

namespace {

// Drives COutputPortModel and CSerialPortSettingsModel through the calls that the page and the
// dialog receive, against simulated units that the fixture builds from a profile name plus extra
// value lines. Each page test restarts the unit, loads the model for one port, and then fills the
// controls with InitControls followed by UpdateControls. Checks read the control record m_ctl by
// item data, not by text. Apply copies the controls back, clears the log and returns the
// identifiers that SetModified wrote, so an empty result means nothing was written. The serial
// dialog tests build CSerialPortSettingsModel directly from a capability bit mask and starting
// values, with no session.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using M = COutputPortModel;

// Load replaces the model each time it runs, so a test that loads twice works on a fresh model
// read from a freshly restarted unit.
class OutputPortModelTest : public PageModelTest {
protected:
    // Loads the page for a port and fills it as its first showing does.
    int Load(const std::string& profile, const std::string& extra = {}, int port = 0) {
        // The unit is restarted from the profile and the extra lines before the new model reads
        // it, so earlier Apply calls do not carry over.
        Restart(profile, extra);
        model = std::make_unique<M>();
        const int rc = model->LoadFromDevice(*session, port);
        // The controls are filled only when loading succeeds. A failing code such as
        // kNoOutputPortInfo is returned with the controls left unfilled.
        if (rc == 0) {
            model->InitControls();
            model->UpdateControls();
        }
        return rc;
    }
    // Returns the item data of each list entry in display order, so tests compare the values
    // offered without depending on the entry text.
    std::vector<int> Data(int id) const {
        std::vector<int> data;
        for (int i = 0; i < model->m_ctl.Count(id); ++i)
            data.push_back(static_cast<int>(model->m_ctl.ItemData(id, i)));
        return data;
    }
    int Chosen(int id) const {
        // An empty list or a missing selection reads as -1. Otherwise the result is the item data
        // of the selected entry, not its index.
        const int sel = model->m_ctl.Sel(id);
        return sel < 0 ? -1 : static_cast<int>(model->m_ctl.ItemData(id, sel));
    }
    // SelectData gives the entry's index, or a negative value when no entry carries that data. The
    // assertion then ends the test and prints the data that was asked for.
    void Choose(int id, int data) { ASSERT_GE(model->m_ctl.SelectData(id, data), 0) << data; }
    // What Apply writes: the controls into the group, then its changed variables.
    std::vector<std::string> Apply() {
        // CopyControls must run before SetModified because it moves the control values into the
        // ports group. ClearLog drops the reads made while loading, so SetOids lists only the
        // writes of this Apply.
        model->CopyControls();
        ClearLog();
        EXPECT_EQ(model->Ports().SetModified(*session), 0);
        return SetOids();
    }
    std::string Column(int column, int port) const {
        // The row index is port + 1, so port 0 is row 1. For example, Column(12, 1) ends in
        // .6.2.3.2.1.12.2.
        return Full(".6.2.3.2.1." + std::to_string(column) + "." + std::to_string(port + 1));
    }
    std::unique_ptr<M> model;
};

TEST_F(OutputPortModelTest, CapabilityWordsDecideTheControls) {
    struct Row {
        const char* name;
        const char* profile;
        std::string extra;
        int word;
        bool portCombo, pjl, serialButton, prePost, languageOff;
    } rows[] = {
        {"level 1: fixed word, one port", "level1", "", 0x18FFF, false, false, false, false, false},
        {"level 4: fixed word", "full", "ports=4\n", 0x1FFFF, true, true, false, true, true},
        {"level 5: the unit's word", "full", "ports=5\nvalue..6.2.4.0=1023\n", 1023, true, false,
         false, true, true},
        {"level 6 serial port", "ports-serial", "", 0x1FFFF, true, true, false, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Load(row.profile, row.extra), 0);
        const CPageControls& c = model->m_ctl;
        // Bit 0x1000 is masked out of both sides, so a row matches whether or not the model sets
        // that bit in the word it reports.
        EXPECT_EQ(model->GetDeviceWord() & ~0x1000, row.word & ~0x1000);
        EXPECT_EQ(c.IsVisible(M::IDC_PORT_NUMBER), row.portCombo);
        EXPECT_EQ(c.IsVisible(M::IDC_PORT_NUMBER_LABEL), row.portCombo);
        EXPECT_EQ(c.IsVisible(M::IDC_PJL_STATUS), row.pjl);
        EXPECT_EQ(c.IsVisible(M::IDC_SERIAL_SETTINGS), row.serialButton);
        // Every row expects modes 1 to 4. Mode 5 is expected only in rows where prePost is set.
        std::vector<int> modes{1, 2, 3, 4};
        if (row.prePost) modes.push_back(5);
        EXPECT_EQ(Data(M::IDC_MODE), modes);
        // Only the presence of entry 4 in the configuration page language list is compared, not
        // which entry is selected.
        EXPECT_EQ(model->m_ctl.FindData(M::IDC_CONFIG_PAGE_LANGUAGE, 4) >= 0, row.languageOff);
        // The name limit of 15 and the sequence limit of 127 are expected in every row, whatever
        // the word.
        EXPECT_EQ(c.Find(M::IDC_PORT_NAME)->limit, 15);
        EXPECT_EQ(c.Find(M::IDC_SEQUENCE_1)->limit, 127);
    }
}

TEST_F(OutputPortModelTest, AWordWithoutPageBitsLeavesThePageOut) {
    // The code comes straight from LoadFromDevice, and the controls are never filled for this
    // profile.
    EXPECT_EQ(Load("ports-nopage"), M::kNoOutputPortInfo);
}

TEST_F(OutputPortModelTest, HidingFollowsTheWord) {
    // Level 5, word 0x1000 | 0x400 only: no name, no language switching at all.
    ASSERT_EQ(Load("ports-zpl", "value..6.2.4.0=5120\n"), 0);
    const CPageControls& c = model->m_ctl;
    for (int id : {M::IDC_PORT_NAME, M::IDC_PORT_NAME_LABEL, M::IDC_PRINTER_TYPE, M::IDC_MODE,
                   M::IDC_CONFIG_PAGE_LANGUAGE, M::IDC_SWITCH_SEQUENCE, M::IDC_SEQUENCE_1,
                   M::IDC_LANGUAGE_SWITCHING})
        EXPECT_FALSE(c.IsVisible(id)) << id;
    EXPECT_TRUE(c.IsVisible(M::IDC_OUTPUT_TYPE));
    EXPECT_TRUE(c.IsVisible(M::IDC_PJL_STATUS));
    // Printer types the word rules out (0x40000, 0x80000, 0x100000) are not offered.
    ASSERT_EQ(Load("ports-zpl", "value..6.2.4.0=655359\n"), 0);  // 0x9FFFF
    // Only entries 1, 3 and 4 survive this word, so entry 2 is absent from the printer type list.
    EXPECT_EQ(Data(M::IDC_PRINTER_TYPE), (std::vector<int>{1, 3, 4}));
}

TEST_F(OutputPortModelTest, SerialOutputWithBidirectionalDataRoundTrips) {
    // Port 1 is the unit's second row. Its seeded values make the serial dialog button visible and
    // set the baud code to 8.
    ASSERT_EQ(Load("ports-serial", "", 1), 0);
    EXPECT_EQ(Chosen(M::IDC_OUTPUT_TYPE), M::kSerialOutput);
    EXPECT_EQ(model->m_bBidirectional, 1);
    EXPECT_TRUE(model->m_ctl.IsVisible(M::IDC_SERIAL_SETTINGS));
    EXPECT_EQ(model->m_nBaudCode, 8);
    EXPECT_EQ(model->SerialDialogTitle(), "Serial Output Port Settings");
    EXPECT_TRUE(Apply().empty());  // 32759 goes back as it came: nothing changed
    // The dialog turns bidirectional data off: 38400 stays, as code 3.
    model->SetSerialSettings(0, 3, 1, 1, 1, 8);
    // Exactly three columns of the second row are written. The read-back shows that the output
    // type stays the serial one while the baud code becomes 3.
    EXPECT_EQ(Apply(), (std::vector<std::string>{Column(12, 1), Column(18, 1), Column(22, 1)}));
    int type = 0, baud = 0;
    model->Ports().GetOutputType(1, type);
    model->Ports().GetBaudRate(1, baud);
    EXPECT_EQ(type, M::kSerialOutput);
    EXPECT_EQ(baud, 3);
}

TEST_F(OutputPortModelTest, ABaudCodeOutOfItsRangeGoesToTheFirstOneOffered) {
    struct Row {
        const char* name;
        int type, bits, baud, expect;
    } rows[] = {
        {"plain serial, bidirectional code", 32760, 0x8000000 | 0x1E | 0x1E0, 8, 2},
        {"bidirectional, plain code", 32759, 0x8000000 | 0x1F | 0x1C0, 3, 7},
        {"in range stays", 32760, 0x8000000 | 0x1F, 5, 5},
        {"no speed offered", 32759, 0x8000000, 2, 6},
    };
    // Each row seeds the second port's type in column 12, its bits in column 17 and its baud code
    // in column 22. The last row shows the fallback: with no speed bits, code 2 becomes 6. The
    // third row shows that code 5 with bits 0x1F is kept.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Load("ports-serial",
                       "value..6.2.3.2.1.12.2=" + std::to_string(row.type) +
                           "\nvalue..6.2.3.2.1.17.2=" + std::to_string(row.bits) +
                           "\nvalue..6.2.3.2.1.22.2=" + std::to_string(row.baud) + "\n",
                       1),
                  0);
        EXPECT_EQ(model->m_nBaudCode, row.expect);
    }
}

TEST_F(OutputPortModelTest, ModeAndPrinterTypeEnableTheSequences) {
    ASSERT_EQ(Load("full"), 0);
    CPageControls& c = model->m_ctl;
    // Selecting the entry alone does not update the page. OnModeChanged must follow, as the change
    // notification would, and here it resets the printer type and disables it.
    Choose(M::IDC_MODE, M::kModePrePost);
    model->OnModeChanged();
    EXPECT_EQ(Chosen(M::IDC_PRINTER_TYPE), M::kNoSpecificPrinter);
    EXPECT_FALSE(c.IsEnabled(M::IDC_PRINTER_TYPE));
    EXPECT_TRUE(c.IsVisible(M::IDC_PRE_JOB_LABEL));
    EXPECT_FALSE(c.IsVisible(M::IDC_PCL_LABEL));
    EXPECT_TRUE(c.IsEnabled(M::IDC_SEQUENCE_1));
    EXPECT_TRUE(c.IsEnabled(M::IDC_SEQUENCE_2));

    struct Row {
        int mode, printer;
        bool pcl, postScript;
    } rows[] = {
        {2, 4, true, false},  {3, 4, false, true},  {4, 4, true, true},
        {2, 1, false, false}, {1, 4, false, false},
    };
    // The mode is set before the printer type in each row, because a mode change can reset the
    // printer type, as the pre/post step above shows. Sequence 1 follows modes 2 and 4, and
    // sequence 2 follows modes 3 and 4, and both only with printer type 4.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + "/" + std::to_string(row.printer));
        Choose(M::IDC_MODE, row.mode);
        model->OnModeChanged();
        Choose(M::IDC_PRINTER_TYPE, row.printer);
        model->OnPrinterTypeChanged();
        EXPECT_EQ(c.IsEnabled(M::IDC_SEQUENCE_1), row.pcl);
        EXPECT_EQ(c.IsEnabled(M::IDC_PCL_LABEL), row.pcl);
        EXPECT_EQ(c.IsEnabled(M::IDC_SEQUENCE_2), row.postScript);
        EXPECT_TRUE(c.IsVisible(M::IDC_PCL_LABEL));
        EXPECT_FALSE(c.IsVisible(M::IDC_PRE_JOB_LABEL));
        // In these rows only mode 1 disables the printer type list.
        EXPECT_EQ(c.IsEnabled(M::IDC_PRINTER_TYPE), row.mode != 1);
    }
}

TEST_F(OutputPortModelTest, AnUnlistedPrinterTypeIsKeptUnlessAListedOneIsChosen) {
    // The word rules entry 2 out; the unit's port reports type 2.
    ASSERT_EQ(Load("ports-zpl", "value..6.2.4.0=655359\nvalue..6.2.3.2.1.6.1=2\n"), 0);
    // The unlisted type shows as no specific printer, yet Apply writes nothing, so the unit keeps
    // its 2.
    EXPECT_EQ(Chosen(M::IDC_PRINTER_TYPE), M::kNoSpecificPrinter);
    EXPECT_TRUE(Apply().empty());
    Choose(M::IDC_PRINTER_TYPE, 1);
    // Choosing a listed entry writes only the printer type column of row 1.
    EXPECT_EQ(Apply(), std::vector<std::string>{Column(6, 0)});
}

TEST_F(OutputPortModelTest, EachPortGetsItsOwnPjlBoxAndLanguages) {
    // A compatibility-only port first, then a bidirectional one.
    ASSERT_EQ(Load("ports-plain-bidi"), 0);
    CPageControls& c = model->m_ctl;
    EXPECT_FALSE(c.IsVisible(M::IDC_PJL_STATUS));
    // SetSel alone leaves the page showing port 0. OnPortChanged redisplays the controls for the
    // newly selected port, including whether the PJL box is visible.
    c.SetSel(M::IDC_PORT_NUMBER, 1);
    model->OnPortChanged();
    EXPECT_TRUE(c.IsVisible(M::IDC_PJL_STATUS));
    EXPECT_EQ(c.Check(M::IDC_PJL_STATUS), 1);
    EXPECT_TRUE(Apply().empty());  // the port's 2 is not overwritten

    // ZPL/EPL only for the port that offers it; its value is selected there.
    ASSERT_EQ(Load("ports-zpl"), 0);
    EXPECT_EQ(Chosen(M::IDC_CONFIG_PAGE_LANGUAGE), 5);
    model->m_ctl.SetSel(M::IDC_PORT_NUMBER, 1);
    model->OnPortChanged();
    // The language list is rebuilt on each port change. Entry 5 is dropped for the second port and
    // comes back when the first port is shown again.
    EXPECT_EQ(Data(M::IDC_CONFIG_PAGE_LANGUAGE), (std::vector<int>{1, 2, 3, 4}));
    model->m_ctl.SetSel(M::IDC_PORT_NUMBER, 0);
    model->OnPortChanged();
    EXPECT_EQ(Data(M::IDC_CONFIG_PAGE_LANGUAGE), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(OutputPortModelTest, EditsStayPerPortUntilApply) {
    ASSERT_EQ(Load("full"), 0);
    CPageControls& c = model->m_ctl;
    c.TypeText(M::IDC_PORT_NAME, "FIRST");
    c.TypeText(M::IDC_SEQUENCE_1, "<27>E");
    // Switching ports keeps the edits made for the port being left. Coming back to port 0 shows
    // FIRST again, while port 2 shows its unit name until it is typed over.
    c.SetSel(M::IDC_PORT_NUMBER, 2);
    model->OnPortChanged();
    EXPECT_EQ(c.Text(M::IDC_PORT_NAME), "PORT3");
    c.TypeText(M::IDC_PORT_NAME, "THIRD");
    c.SetSel(M::IDC_PORT_NUMBER, 0);
    model->OnPortChanged();
    EXPECT_EQ(c.Text(M::IDC_PORT_NAME), "FIRST");
    // The sequence <27>E is what the unit holds already.
    EXPECT_EQ(Apply(), (std::vector<std::string>{Column(2, 0), Column(2, 2)}));
    std::string name;
    // A separate group refreshed from the same session reads the unit back, showing that the write
    // reached the unit and not only the model's copy.
    CPortsGroup fresh;
    ASSERT_EQ(fresh.Refresh(*session), 0);
    fresh.GetName(2, name);
    EXPECT_EQ(name, "THIRD");
}

TEST_F(OutputPortModelTest, OutputTypesFollowThePortBits) {
    const int every = 0x40000000 | 0x20000000 | 0x800000 | 0x400000 | 0x1000000 | 0x80000 |
                      0x100000 | 0x8000000 | 0x10000000;
    struct Row {
        const char* name;
        int bits;
        std::vector<int> types;
    } rows[] = {
        {"level 6, every bit",
         every,
         {32766, 32765, 32763, 32762, 32764, 32758, 32761, 32760, 32767}},
        {"level 6, no bit: the current type only", 0, {32766}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bits are seeded in column 17 of row 1, port 0's row. With no bit set, the list holds
        // only the port's current type.
        ASSERT_EQ(Load("full", "value..6.2.3.2.1.17.1=" + std::to_string(row.bits) + "\n"), 0);
        EXPECT_EQ(Data(M::IDC_OUTPUT_TYPE), row.types);
    }
    // Below level 6 a serial port's output types are the baud codes.
    ASSERT_EQ(Load("ports-zpl", "value..6.2.3.2.1.17.1=" + std::to_string(0x8000000 | 0x1F) +
                                    "\nvalue..6.2.3.2.1.12.1=2\n"),
              0);
    EXPECT_EQ(Data(M::IDC_OUTPUT_TYPE), (std::vector<int>{1, 2, 3, 4, 5}));
    // Column 12, seeded with 2, is shown as the selected baud code in the output type list.
    EXPECT_EQ(Chosen(M::IDC_OUTPUT_TYPE), 2);
}

// --- Serial Port Settings --------------------------------------------------

using S = CSerialPortSettingsModel;

// Same as the fixture's Data, but it takes any control record, so it serves the dialog tests,
// which have no fixture.
std::vector<int> ListData(const CPageControls& c, int id) {
    std::vector<int> data;
    for (int i = 0; i < c.Count(id); ++i) data.push_back(static_cast<int>(c.ItemData(id, i)));
    return data;
}

TEST(SerialPortSettingsModel, ListsFollowTheBidirectionalChoice) {
    S dlg;
    dlg.InitDialog(
        0x1F | 0x1E0,
        {.bidirectional = 0, .baud = 3, .flow = 4, .parity = 2, .stopBits = 2, .dataBits = 7});
    EXPECT_EQ(ListData(dlg.m_ctl, S::IDC_BAUD_RATE), (std::vector<int>{1, 2, 3, 4, 5}));
    // Flow control entries keep the dialog's listing order, 1, 2, 4, 3, rather than numeric order.
    EXPECT_EQ(ListData(dlg.m_ctl, S::IDC_FLOW_CONTROL), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(ListData(dlg.m_ctl, S::IDC_BIDIRECTIONAL), (std::vector<int>{1, 0}));
    S::Values v = dlg.Chosen();
    EXPECT_EQ(v.bidirectional, 0);
    EXPECT_EQ(v.baud, 3);
    EXPECT_EQ(v.flow, 4);
    EXPECT_EQ(v.parity, 2);
    EXPECT_EQ(v.stopBits, 2);
    EXPECT_EQ(v.dataBits, 7);

    // Values the lists lack select their first entry; no bidirectional speeds, no "Enabled".
    S plain;
    // With bits 0x3, each starting value missing from its list falls to that list's first entry.
    // Data bits 5 comes back as 7, so 7 leads that list.
    plain.InitDialog(
        0x3, {.bidirectional = 1, .baud = 9, .flow = 7, .parity = 9, .stopBits = 3, .dataBits = 5});
    EXPECT_EQ(ListData(plain.m_ctl, S::IDC_BIDIRECTIONAL), std::vector<int>{0});
    v = plain.Chosen();
    EXPECT_EQ(v.bidirectional, 0);
    EXPECT_EQ(v.baud, 1);
    EXPECT_EQ(v.flow, 1);
    EXPECT_EQ(v.parity, 1);
    EXPECT_EQ(v.stopBits, 1);
    EXPECT_EQ(v.dataBits, 7);
}

TEST(SerialPortSettingsModel, SwitchingBidirectionalMovesTheBaudCode) {
    struct Row {
        const char* name;
        int bits, bidi, baud, flow;
        UINT message;
        int focus;
        int baudAfter, flowAfter;
    } rows[] = {
        {"on at 38400 with DTR/DSR", 0x1FF, 0, 3, 3, 0, 0, 8, 3},
        {"on at 115200: code 10 is not offered", 0x1FF, 0, 5, 3, 5355, S::IDC_BAUD_RATE, 6, 3},
        {"on with XON/XOFF", 0x1FF, 0, 2, 4, 5355, S::IDC_FLOW_CONTROL, 7, 3},
        {"off at 57600", 0x1FF, 1, 9, 3, 0, 0, 4, 3},
        {"off where 9600 is not offered", 0x1FE, 1, 6, 3, 5355, S::IDC_BAUD_RATE, 2, 3},
    };
    // Each row flips the bidirectional choice. For example, turning it on at code 3 moves the baud
    // code to 8 with no message. Turning it on at code 5 finds no counterpart, so the code falls
    // to 6 and the check points at the baud list. XON/XOFF flow 4 becomes 3, and the check points
    // at the flow list.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        S dlg;
        dlg.InitDialog(row.bits, {.bidirectional = row.bidi,
                                  .baud = row.baud,
                                  .flow = row.flow,
                                  .parity = 1,
                                  .stopBits = 1,
                                  .dataBits = 8});
        // Item data 1 means on and 0 means off. The opposite of the starting choice is selected,
        // as a user flipping it would.
        dlg.m_ctl.SelectData(S::IDC_BIDIRECTIONAL, row.bidi ? 0 : 1);
        const CPageCheck check = dlg.OnBidirectionalChanged();
        EXPECT_EQ(check.message, row.message);
        EXPECT_EQ(check.focus, row.focus);
        // The baud list is dropped down exactly when the check's focus is the baud list.
        EXPECT_EQ(dlg.DropBaudList(), row.focus == S::IDC_BAUD_RATE);
        EXPECT_EQ(dlg.Chosen().baud, row.baudAfter);
        EXPECT_EQ(dlg.Chosen().flow, row.flowAfter);
        EXPECT_EQ(dlg.Chosen().bidirectional, row.bidi ? 0 : 1);
        // Choosing the same again changes nothing.
        EXPECT_TRUE(dlg.OnBidirectionalChanged().ok());
    }
}

}  // namespace
