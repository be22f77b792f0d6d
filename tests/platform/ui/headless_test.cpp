// Lower layers' tests run without a QApplication. A box or dialog asked there
// must answer without crashing: the box its default button, a dialog -1.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/msgbox.h"

namespace {

TEST(Headless, BoxesAnswerTheirDefaultButton) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(AfxMessageBox("No one is there", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox(5012u, MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBox(0, "text", "caption", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDIGNORE);
    EXPECT_TRUE(MessageBeep(MB_ICONINFORMATION));
}

TEST(Headless, ADialogCannotBeMade) {
    CDialog dlg(5006);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItem(5007), nullptr);
    EXPECT_EQ(dlg.GetDlgItemText(5007), "");
}

}  // namespace
