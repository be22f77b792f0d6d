// The visible wait window over its logic: shown on Begin with the owner
// disabled, the bar painted with inverted text, Cancel passed to the logic,
// hidden again with the owner enabled on End.

#include "access/ui/please_wait_wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "access/env/please_wait_dlg.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/windows/dialog.h"

namespace {

class Owner : public CDialog {
public:
    Owner() : CDialog(100) {}
};

}  // namespace

TEST(PleaseWaitWnd, ShowsPaintsCancelsAndHides) {
    InstallPleaseWaitWindow();
    Owner owner;
    ASSERT_TRUE(owner.Create(100));
    owner.ShowWindow(SW_SHOW);
    {
        CPleaseWaitDlg logic(0, FALSE);
        logic.Begin(owner.GetSafeHwnd());
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Please Wait" && w->isVisible()) top = w;
        ASSERT_NE(top, nullptr);
        EXPECT_FALSE(owner.IsWindowEnabled());

        logic.SetText("Reading Status Information");
        logic.SetProgress(50);
        QWidget* bar = nullptr;
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->cursor().shape() == Qt::WaitCursor && child->minimumWidth() > 0 &&
                !child->inherits("QPushButton"))
                bar = child;
        ASSERT_NE(bar, nullptr);
        const QImage image = bar->grab().toImage();
        const QPalette& pal = bar->palette();
        EXPECT_EQ(image.pixelColor(2, 2), pal.color(QPalette::Highlight));
        EXPECT_EQ(image.pixelColor(image.width() - 3, 2), pal.color(QPalette::Button));

        // Cancel: the logic is told, the window stays up.
        auto* cancel = top->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        EXPECT_TRUE(logic.IsCancelled());
        EXPECT_TRUE(top->isVisible());

        logic.End();
        EXPECT_FALSE(top->isVisible());
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
    SetPleaseWaitViewFactory({});
    owner.DestroyWindow();
}

// Over a modal window it waits for (the configuration sheet saving), the wait
// window stands above that window and its Cancel takes a click that comes
// through the window system; afterwards it no longer hangs on that window.
TEST(PleaseWaitWnd, OverAModalWindowItWaitsForItsCancelTakesAClick) {
    InstallPleaseWaitWindow();
    Owner sheet;
    ASSERT_TRUE(sheet.Create(100));
    sheet.GetWidget()->setWindowModality(Qt::ApplicationModal);
    sheet.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    {
        CPleaseWaitDlg logic(0, FALSE);
        logic.SetTextId(3133);
        logic.Show(sheet.GetSafeHwnd(), sheet.GetSafeHwnd());
        QWidget* top = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Please Wait" && w->isVisible()) top = w;
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->parentWidget(), sheet.GetWidget());
        QCoreApplication::processEvents();
        auto* cancel = top->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          cancel->mapTo(top, cancel->rect().center()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(logic.IsCancelled());
        logic.End();
        EXPECT_FALSE(top->isVisible());
        EXPECT_NE(top->parentWidget(), sheet.GetWidget());
    }
    SetPleaseWaitViewFactory({});
    sheet.DestroyWindow();
}
