// The wizard's NetWare dialogs and their models against the seeded world:
// name splitting, Select Volume's acceptance and roots, Add New Print
// Server's names and creations, Add New Queue, Edit Print Server Name.

#include "netware/wizard/nw_wizard_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>

#include "netware/nds/nds_name_parts.h"
#include "netware/netware_config.h"
#include "netware/pages/create_queue_dlg.h"
#include "netware/wizard/nw_wizard_common.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "res/string_ids_netware.h"
#include "res/string_ids_nwwizard.h"
#include "tests/netware/netware_world.h"
#include "tests/netware/nw_wizard_world.h"

namespace {

using Item = CNwTreeSink::Item;

// Tests the wizard's NetWare dialog models and dialogs against a seeded bindery and NDS world. The
// first tests call plain functions: SplitName, CSelectVolumeModel::Accepts and the object-error
// formatters. The WizardWorldTest tests drive each model step by step: InitFromTree or
// InitForPrinter, then OnInitDialog to derive the shown fields, then field edits and OnOK, whose
// result says whether the dialog closes. ui holds the message boxes and dialogs a step must show,
// checked by Verify, while Stored, HasObject and Values read back what the simulated servers and
// directory hold afterwards. The last tests run real dialogs through scripted ExpectDialog
// callbacks.
TEST(SplitNameTest, PartsOfEachForm) {
    struct Row {
        const char* text;
        const char* object;
        const char* context;
        const char* server;
        const char* tree;
    } rows[] = {
        {"Q1@FS1", "Q1", "old.ctx", "FS1", "OLDTREE"},  // context and tree kept
        {"P1.SALES.ACME.TREE", "P1", "SALES.ACME", "old", "TREE"},
        {"P1", "P1", "", "old", ""},
        {"P1.SALES", "P1", "SALES", "old", ""},
        {"P1.SALES.", "P1", "SALES", "old", ""},  // empty last part: no tree
        {"P1..SALES.ACME", "P1", "SALES", "old", "ACME"},
        {"P1.", "P1", "", "old", ""},
        {"bogus.SALES.ACME.ACME", "bogus", "SALES.ACME", "old", "ACME"},
        {"bogus..ACME", "bogus", "ACME", "old", ""},
        {"PS1@FS1.X", "PS1", "old.ctx", "FS1.X", "OLDTREE"},  // '@' wins over dots
        {"A@B@C", "A", "old.ctx", "B@C", "OLDTREE"},
    };
    // Traced from the rows: empty parts between dots are skipped and the first part is the object.
    // With three or more parts left, the last is the tree and those between form the context; with
    // two, the second is the context. So "P1..SALES.ACME" gives context SALES and tree ACME, while
    // "bogus..ACME" gives context ACME and no tree.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Parts preset on every row show which fields SplitName overwrites: an '@' name sets only
        // object and server, while a dotted name sets object, context and tree and leaves the
        // server as "old".
        CNdsNameParts parts{"x", "old.ctx", "old", "OLDTREE"};
        SplitName(row.text, parts);
        EXPECT_EQ(parts.m_strObject, row.object);
        EXPECT_EQ(parts.m_strContext, row.context);
        EXPECT_EQ(parts.m_strFileServer, row.server);
        EXPECT_EQ(parts.m_strTree, row.tree);
    }
}

TEST(SelectVolumeAcceptTest, TheTypeByteDecides) {
    struct Row {
        DWORD accept;
        DWORD data;
        bool accepted;
    } rows[] = {
        {0x9000000, NdsItemData(kNdsItemVolume, 3), true},
        {0x5000000, NdsItemData(kNdsItemPrintServer, 1), true},
        {0x5000000, NdsItemData(kNdsItemUnit, 0), false},   // 0x07 has every bit of 0x05
        {0x2000000, NdsItemData(kNdsItemQueue, 0), false},  // 0x03 has the bit of 0x02
        {0x2000000, NdsItemData(kNdsItemFileServer, 2), true},
        {0x9000000, NdsItemData(kNdsItemTree, 0), false},
        {0x6000000, NdsItemData(kNdsItemPrinter, 0), true},  // any item is a context
        {0x6000000, NdsItemData(kNdsItemTree, 0), true},
    };
    // The kinds here are the ones the dialogs request: EditPrintServerNameJoinsTheParts expects
    // 0x6000000 for a directory context and 0x2000000 for a bindery one, and these rows show
    // 0x2000000 taking a file server but refusing a queue.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        EXPECT_EQ(CSelectVolumeModel::Accepts(row.accept, row.data), row.accepted);
    }
}

class WizardDialogsTest : public WizardWorldTest {
protected:
    // ACME's O=ACME, expanded to its units.
    Item AcmeOrganization() {
        // FillNdsTrees is expected to add one tree. ACME's children are deleted before
        // PopulateNdsItem, so what sits under ACME afterwards is only what that call put there,
        // and later Find calls for SALES see those children.
        EXPECT_EQ(config.FillNdsTrees(tree, 0x2), 1);
        Item acme = Find(tree.FirstRoot(), "ACME");
        tree.DeleteChildren(acme);
        EXPECT_EQ(config.PopulateNdsItem(tree, acme, 0x2, "ACME"), 1);
        return acme;
    }
};

TEST_F(WizardDialogsTest, SelectVolumeFillsOneRootAndTakesAVolume) {
    Open();
    CNdsNameParts parts;
    CAddPrintServerModel add;
    std::string ps;
    ASSERT_EQ(add.InitFromTree(tree, AcmeOrganization(), &config, &ps), 1);
    add.OnInitDialog();
    // VolumeRequest also fills parts, giving object bogus and tree ACME, and Select Volume edits
    // these same parts in place.
    const CSelectVolumeRequest request = add.VolumeRequest(parts);
    EXPECT_EQ(parts.m_strObject, "bogus");
    EXPECT_EQ(parts.m_strTree, "ACME");

    CSelectVolumeModel select;
    CNwItemTree browse;
    // Select Volume and the add model share parts: Accept writes the chosen volume into it, and
    // OnVolumeChosen reads it back into m_strVolume.
    select.Init(&config, &parts, true, request);
    EXPECT_EQ(select.Title(), "Please choose a Volume");
    ASSERT_EQ(select.Fill(browse), 1);
    // Fill leaves one top-level root, already expanded, but ACME under it must go through
    // OnExpanding before FS1_SYS and SALES appear as its children.
    ASSERT_EQ(browse.Children(nullptr).size(), 1u);
    Item root = browse.FirstRoot();
    EXPECT_TRUE(browse.IsExpanded(root));
    Item acme = nullptr;
    for (Item c : browse.Children(root))
        if (browse.GetText(c) == "ACME") acme = c;
    ASSERT_NE(acme, nullptr);
    select.OnExpanding(browse, acme);
    Item volume = nullptr, sales = nullptr;
    for (Item c : browse.Children(acme)) {
        if (browse.GetText(c) == "FS1_SYS") volume = c;
        if (browse.GetText(c) == "SALES") sales = c;
    }
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(sales, nullptr);

    // A unit is not a volume: 4815, the parts unchanged.
    ui.ExpectBox(IDS_WZNW_NOT_A_VOLUME, IDOK);
    EXPECT_FALSE(select.Accept(browse, sales));
    EXPECT_EQ(parts.m_strObject, "bogus");
    ui.Verify();

    // Accepting the volume sets object and context from its place in the tree, and OnVolumeChosen
    // joins only those two, giving FS1_SYS.ACME without the tree.
    ASSERT_TRUE(select.Accept(browse, volume));
    EXPECT_EQ(parts.m_strObject, "FS1_SYS");
    EXPECT_EQ(parts.m_strContext, "ACME");
    EXPECT_EQ(parts.m_strTree, "ACME");
    add.OnVolumeChosen(parts);
    EXPECT_EQ(add.m_strVolume, "FS1_SYS.ACME");
}

TEST_F(WizardDialogsTest, AddPrintServerNamesDropThePadding) {
    Open();
    CAddPrintServerModel add;
    std::string ps = ndstest::kPs1;
    Item sales = Find(AcmeOrganization(), "SALES");
    ASSERT_EQ(add.InitFromTree(tree, sales, &config, &ps), 1);
    // m_strTree keeps the padded tree name, while the suffix derived by OnInitDialog uses ACME
    // with the padding dropped.
    EXPECT_EQ(add.m_strTree, ndstest::PaddedAcme());
    add.OnInitDialog();
    EXPECT_EQ(add.m_strSuffix, ".SALES.ACME.ACME");
    EXPECT_TRUE(add.m_bNewPrinter);
    add.m_strPrinter = "NEWP";
    // Renaming the printer rederives the queue as printer name, "_QUEUE" and the suffix, so NEWP
    // gives NEWP_QUEUE.SALES.ACME.ACME.
    add.OnPrinterNameChanged();
    EXPECT_EQ(add.m_strQueue, "NEWP_QUEUE.SALES.ACME.ACME");

    // The refusals keep the dialog and create nothing.
    ui.ExpectBox(IDS_WZNW_SELECT_VOLUME, IDOK);
    // Each refusal returns 0 and shows one box: first for the missing volume, then, with a volume
    // set, for the empty printer name, which also moves the focus to the printer edit.
    EXPECT_EQ(add.OnOK(), 0);
    add.m_strVolume = "FS1_SYS.ACME";
    add.m_strPrinter.clear();
    ui.ExpectBox(IDS_WZNW_ENTER_NAME, IDOK);
    EXPECT_EQ(add.OnOK(), 0);
    EXPECT_EQ(add.m_nFocus, CAddPrintServerModel::IDC_PRINTER);
    ui.Verify();
    EXPECT_FALSE(add.m_bCreated);

    add.m_strPrinter = "NEWP";
    ASSERT_EQ(add.OnOK(), IDOK);
    EXPECT_TRUE(add.m_bCreated);
    // Created objects are found by directory name without the tree, and the new printer's values
    // under 4 hold just its new queue.
    EXPECT_TRUE(HasObject("NEWP_QUEUE.SALES.ACME", "Queue"));
    EXPECT_TRUE(HasObject("NEWP.SALES.ACME", "Printer"));
    EXPECT_EQ(Values("NEWP.SALES.ACME", 4), (std::vector<std::string>{"NEWP_QUEUE.SALES.ACME"}));
}

TEST_F(WizardDialogsTest, AnExistingPrinterIsKeptAndGivenTheQueue) {
    Open();
    CAddPrintServerModel add;
    std::string ps = ndstest::kPs1;
    // InitForPrinter names a printer that already exists, so OnInitDialog clears both the
    // new-printer flag and the editable flag of its name.
    add.InitForPrinter(&config, &ps, "P2", "SALES.ACME", ndstest::PaddedAcme());
    add.OnInitDialog();
    EXPECT_FALSE(add.m_bNewPrinter);
    EXPECT_FALSE(add.m_bPrinterEditable);
    EXPECT_EQ(add.m_strQueue, "P2_QUEUE.SALES.ACME.ACME");
    add.m_strVolume = "FS1_SYS.ACME";
    // The printer is there already (-606 if it were made again): it is only given the queue.
    ASSERT_EQ(add.OnOK(), IDOK);
    EXPECT_TRUE(add.m_bCreated);
    EXPECT_TRUE(HasObject("P2.SALES.ACME", "Printer"));
    EXPECT_EQ(Values("P2.SALES.ACME", 4), (std::vector<std::string>{"P2_QUEUE.SALES.ACME"}));

    // Typed as a new printer: the existing P5 (-606) stays and gets its queue.
    CAddPrintServerModel typed;
    ASSERT_EQ(typed.InitFromTree(tree, Find(AcmeOrganization(), "SALES"), &config, &ps), 1);
    typed.OnInitDialog();
    typed.m_strPrinter = "P5";
    typed.m_strVolume = "FS1_SYS.ACME";
    // P5 was typed as new but already exists; OnOK still returns IDOK and gives it the queue under
    // 4 and the print server name from ps under 22.
    ASSERT_EQ(typed.OnOK(), IDOK);
    EXPECT_EQ(Values("P5.SALES.ACME", 4), (std::vector<std::string>{"P5_QUEUE.SALES.ACME"}));
    EXPECT_EQ(Values("P5.SALES.ACME", 22), (std::vector<std::string>{ndstest::kPs1}));

    // P4 has a default queue already: reported once with its name, nothing flagged.
    typed.m_bCreated = false;
    // m_bCreated is cleared first, so the check after OnOK shows that this call did not set it.
    typed.m_strPrinter = "P4";
    ui.ExpectBox(IDS_WZNW_OBJECT_EXISTS, IDOK);
    // This refusal returns -1, unlike the 0 of the missing-field refusals, and P4's values under 4
    // stay as seeded.
    EXPECT_EQ(typed.OnOK(), -1);
    ui.Verify();
    EXPECT_FALSE(typed.m_bCreated);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_NE(ui.Boxes()[0].text.find("P4.SALES.ACME"), std::string::npos);
    EXPECT_EQ(Values("P4.SALES.ACME", 4), (std::vector<std::string>{"Q2.SALES.ACME"}));
}

TEST_F(WizardDialogsTest, ObjectErrorsByCode) {
    struct Row {
        int code;
        unsigned id;
        const char* text;
    } rows[] = {
        {-610, IDS_WZNW_INVALID_NAME, "X is an invalid NDS name."},
        {-608, IDS_WZNW_ASSIGN_FAILED,
         "Error assigning X to Print Server. \r\nError Code: FFFFFDA0\n"},
        {-606, IDS_WZNW_OBJECT_EXISTS,
         "An object with X already exists in this context.\r\nError Code: FFFFFDA2\n "},
        {-353, IDS_WZNW_NAME_TOO_LONG, "Give X a shorter name"},
        {-334, IDS_WZNW_NAME_TOO_LONG, "Error Code: FFFFFEB2\n"},
        {-672, IDS_WZNW_CANNOT_CREATE, "Cannot create/modify X.  Make sure"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        // ReportObjectError shows one box and returns the string id it chose, so -353 and -334
        // share one text. FormatObjectError writes the code as 32-bit hex: -606 is 0x100000000 -
        // 0x25E = FFFFFDA2, and -334 is FFFFFEB2.
        ui.ExpectBox(row.id, IDOK);
        EXPECT_EQ(ReportObjectError(row.code, "X"), row.id);
        ui.Verify();
        EXPECT_NE(FormatObjectError(row.code, "X").find(row.text), std::string::npos)
            << FormatObjectError(row.code, "X");
    }
}

TEST_F(WizardDialogsTest, DefaultPrintServerGoesToThePrintersContext) {
    Open();
    CAddPrintServerModel add;
    std::string ps;
    add.InitForPrinter(&config, &ps, "P2", "SALES.ACME", ndstest::PaddedAcme());
    add.OnInitDialog();
    // With ps empty, the print server is made in the printer's context as MORV, the given text and
    // _PS. Its directory name, without the tree, is written to ps, and 0 is returned.
    ASSERT_EQ(add.CreatePrintServerIfMissing("S1234567"), 0);
    EXPECT_EQ(ps, "MORVS1234567_PS.SALES.ACME");
    EXPECT_TRUE(HasObject("MORVS1234567_PS.SALES.ACME", "Print Server"));
    // Once made it is found, not made again.
    ASSERT_EQ(add.CreatePrintServerIfMissing("S1234567"), 0);
    // Neither call showed a box, so the second call found the server made by the first.
    EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(WizardDialogsTest, AddQueueClosesWithCancelOnFailure) {
    SetUpWorld();  // a world of its own
    nwtest::SeedNetWareWorld(World());
    Seed();
    struct Row {
        const char* server;
        std::string queue;
        UINT box;
        int result;
    } rows[] = {
        {"FS1", "NEWQ", 0, IDOK},
        {"NOSUCH", "NEWQ2", IDS_NW_NO_CONNECTION, IDCANCEL},
        {"FS1", std::string(48, 'Q'), IDS_NW_QUEUE_CREATE_FAILED, IDCANCEL},  // the bindery's 47
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.server + (" " + row.queue));
        CAddQueueModel model;
        // Every failure shows exactly one box and returns IDCANCEL, so the dialog closes instead
        // of staying open for another try.
        model.SetServer(7, row.server);
        EXPECT_EQ(model.Prompt(), "Please enter the name of the queue you would like to create.");
        model.m_strQueue = row.queue;
        if (row.box) ui.ExpectBox(row.box, IDOK);
        EXPECT_EQ(model.OnOK(), row.result);
        ui.Verify();
    }
    // The stored world is read back to show that the first row's NEWQ really exists among FS1's
    // objects.
    bool made = false;
    for (const auto& s : Stored().servers)
        if (s.name == "FS1")
            for (const auto& o : s.objects) made |= o.name == "NEWQ";
    EXPECT_TRUE(made);
}

// The wizard's Add New Queue and the sheet's Create Queue both take a
// bindery queue name: the same keys typed give the same name, and the
// bindery makes the queue of that name.
TEST_F(WizardDialogsTest, BothQueueDialogsFilterTypedNamesAlike) {
    SetUpWorld();
    nwtest::SeedNetWareWorld(World());
    Open();
    struct Row {
        UINT dialog;
        int edit;
        const char* typed;
        const char* name;
    } rows[] = {
        {CAddQueueDlg::IDD, CAddQueueModel::IDC_QUEUE, " A*1", "_A1"},
        {CCreateQueueModel::IDD, CCreateQueueModel::IDC_QUEUE_NAME, " B*1", "_B1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Beeps are counted from before the dialog opens, so each row checks only the beep its own
        // typing caused.
        const size_t beeps = ui.Beeps().size();
        ui.ExpectDialog(row.dialog, [&](CDialog& d) {
            d.ShowWindow(SW_SHOW);
            QWidget* edit = d.GetDlgItem(row.edit)->GetWidget();
            edit->setFocus();
            // Typing " A*1" gives _A1: per the rows, the space becomes an underscore and the star
            // is dropped with a beep.
            QTest::keyClicks(edit, row.typed);
            EXPECT_EQ(d.GetDlgItemText(row.edit), row.name);
            // Add New Queue is closed with OK so the bindery creates the queue; Create Queue is
            // cancelled, so for it only the typed-name filter is checked.
            d.GetButton(row.dialog == CAddQueueDlg::IDD ? IDOK : IDCANCEL)->Click();
        });
        if (row.dialog == CAddQueueDlg::IDD) {
            CAddQueueDlg add;
            add.SetServer(7, "FS1");
            EXPECT_EQ(add.DoModal(), IDOK);
            EXPECT_EQ(add.GetQueueName(), row.name);
            // The bindery takes the name the filter let through.
            bool made = false;
            for (const auto& server : Stored().servers)
                if (server.name == "FS1")
                    for (const auto& o : server.objects) made |= o.name == row.name;
            EXPECT_TRUE(made);
        } else {
            CCreateQueueDlg create(&config, false);
            create.DoModal();
        }
        ui.Verify();
        EXPECT_EQ(ui.Beeps().size(), beeps + 1);  // for the '*'
    }
}

TEST_F(WizardDialogsTest, EditPrintServerNameJoinsTheParts) {
    CNdsNameParts parts;
    // SplitName yields object MORVS1_PS, context SALES.ACME and tree ACME, and OnInitDialog shows
    // the context with the tree appended.
    SplitName("MORVS1_PS.SALES.ACME.ACME", parts);
    CEditPrintServerNameModel nds;
    nds.Init(&parts, true, &config);
    nds.OnInitDialog();
    EXPECT_EQ(nds.m_strName, "MORVS1_PS");
    EXPECT_EQ(nds.m_strContext, "SALES.ACME.ACME");
    EXPECT_EQ(nds.ContextRequest().acceptKind, 0x6000000u);
    nds.m_strName = "PSX";
    // OnOK writes the edited name back into parts while context and tree stay separate, so the
    // directory name has no tree and the tree is still ACME.
    nds.OnOK();
    EXPECT_EQ(parts.DirectoryName(), "PSX.SALES.ACME");
    EXPECT_EQ(parts.m_strTree, "ACME");

    CNdsNameParts bindery;
    SplitName("PS1@FS1", bindery);
    CEditPrintServerNameModel edit;
    // With false the parts are treated as a bindery name: the context field shows the file server,
    // and OnOK writes the edited context back as the file server.
    edit.Init(&bindery, false, &config);
    edit.OnInitDialog();
    EXPECT_EQ(edit.m_strContext, "FS1");
    EXPECT_EQ(edit.ContextRequest().acceptKind, 0x2000000u);
    edit.m_strName = "PS2";
    edit.m_strContext = "FS2";
    edit.OnOK();
    EXPECT_EQ(bindery.m_strObject, "PS2");
    EXPECT_EQ(bindery.m_strFileServer, "FS2");
}

// The dialog itself: Select Volume chosen through Add New Print Server's
// "..." fills the volume; OK creates the objects and closes.
TEST_F(WizardDialogsTest, AddPrintServerDialogBrowsesAndCreates) {
    Open();
    std::string ps = ndstest::kPs1;
    CAddPrintServerDlg dlg;
    ASSERT_EQ(dlg.Model().InitFromTree(tree, Find(AcmeOrganization(), "SALES"), &config, &ps), 1);
    // The callback runs while DoModal shows the dialog, and the nested expectation answers the
    // Select Volume dialog that the browse button opens.
    ui.ExpectDialog(CAddPrintServerDlg::IDD, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CAddPrintServerModel::IDC_SUFFIX), ".SALES.ACME.ACME");
        d.SetDlgItemText(CAddPrintServerModel::IDC_PRINTER, "DLGP");
        EXPECT_EQ(d.GetDlgItemText(CAddPrintServerModel::IDC_QUEUE), "DLGP_QUEUE.SALES.ACME.ACME");
        ui.ExpectDialog(CSelectVolumeDlg::IDD, [&](CDialog& v) {
            auto* t = dynamic_cast<CTreeCtrl*>(v.GetDlgItem(CSelectVolumeDlg::IDC_TREE));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(v.GetWindowText(), "Please choose a Volume");
            HTREEITEM root = t->GetRootItem();
            HTREEITEM acme = t->GetChildItem(root);
            while (acme && t->GetItemText(acme) != "ACME") acme = t->GetNextSiblingItem(acme);
            ASSERT_NE(acme, nullptr);
            t->Expand(acme, TVE_EXPAND);  // refilled from the directory
            HTREEITEM vol = t->GetChildItem(acme);
            while (vol && t->GetItemText(vol) != "FS1_SYS") vol = t->GetNextSiblingItem(vol);
            ASSERT_NE(vol, nullptr);
            t->SelectItem(vol);
            v.GetButton(IDOK)->Click();
        });
        // Browse runs Select Volume modally; once it closes with OK, the volume edit holds the
        // joined name FS1_SYS.ACME.
        d.GetButton(CAddPrintServerModel::IDC_BROWSE_VOLUME)->Click();
        EXPECT_EQ(d.GetDlgItemText(CAddPrintServerModel::IDC_VOLUME), "FS1_SYS.ACME");
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ui.Verify();
    // IsCreated reports the model's result after OK, and DLGP's values under 4 confirm that its
    // queue was linked.
    EXPECT_TRUE(dlg.IsCreated());
    EXPECT_EQ(Values("DLGP.SALES.ACME", 4), (std::vector<std::string>{"DLGP_QUEUE.SALES.ACME"}));
}

}  // namespace
