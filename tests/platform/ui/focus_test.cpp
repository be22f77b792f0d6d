// Where the keyboard focus goes, as the desktop keeps it: a box gives it back
// when it ends, and a window given the focus passes it to its control that
// had it last.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "tests/platform/ui/test_dialog.h"

namespace {

// A box that takes the focus away while it is up, as a real one does.
class CFocusTakingBox : public CMessageBoxHook {
public:
    int ShowMessageBox(const MessageBoxRequest&) override {
        CTestDlg box(nullptr, IDD_TEST + 1);
        box.Create();
        EXPECT_TRUE(uiinput::Activate(box.GetWidget()));
        box.GotoDlgCtrl(box.GetDlgItem(IDC_NAME));
        return IDOK;
    }
};

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create());
        ASSERT_TRUE(uiinput::Activate(dlg.GetWidget()));
        count = dlg.GetDlgItem(IDC_COUNT)->GetWidget();
        QTest::mouseClick(count, Qt::LeftButton, {}, count->rect().center());
        ASSERT_EQ(QApplication::focusWidget(), count);
    }
    CTestDlg dlg;
    QWidget* count = nullptr;
};

TEST_F(FocusTest, BoxGivesTheFocusBackAndTheWindowPassesItToItsControl) {
    CFocusTakingBox box;
    UiHooks hooks;
    hooks.messageBox = &box;
    const UiHooks saved = SetUiHooks(hooks);
    EXPECT_EQ(AfxMessageBox("Taken and given back"), IDOK);
    SetUiHooks(saved);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), count);

    // Another window takes the focus; the dialog given it passes it on.
    CTestDlg other(nullptr, IDD_TEST + 2);
    ASSERT_TRUE(other.Create());
    ASSERT_TRUE(uiinput::Activate(other.GetWidget()));
    ASSERT_NE(QApplication::focusWidget(), count);
    dlg.SetFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == count; }));
}

}  // namespace
