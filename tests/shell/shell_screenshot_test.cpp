// A picture of the main window after a search, with a button's tool tip
// showing, taken from a virtual X server and kept as a test artefact for
// people to look at. It is not compared with a saved picture; what it must
// show is checked in it: the tip, every unit's row, the selected row drawn
// selected.

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/bars/tool_bar.h"
#include "platform/ui/windows/property_sheet.h"
#include "shell/frame/zedra32_view.h"
#include "tests/shell/app_fixture.h"

namespace {

class ScreenshotTest : public AppTest {};

TEST_F(ScreenshotTest, MainWindowAfterSearch) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
    StartFarm({"Front Desk", "Lab Printer", "Warehouse"});
    IpView("Lab",
           {testsupport::LoopbackAddress(2), testsupport::LoopbackAddress(3),
            testsupport::LoopbackAddress(4)},
           "System Name,IP Address,H/W Address,Product Type,Status");
    WriteProfileInt("General", "Left", 10);
    WriteProfileInt("General", "Top", 10);
    WriteProfileInt("General", "Right", 810);
    WriteProfileInt("General", "Bottom", 510);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    ASSERT_EQ(Frame().GetListView()->GetItemCount(), 3);
    Pump(500);

    // Every button has its tool tip; the Status button's is shown in the picture.
    CToolBar& tools = *Frame().GetToolBar(129);
    for (int i = 0; i < tools.GetCount(); ++i)
        if (const UINT id = tools.GetItemID(i); id && tools.GetButton(id)) {
            EXPECT_FALSE(tools.GetButton(id)->toolTip().isEmpty()) << id;
        }
    QToolButton* status = tools.GetButton(32774);
    ASSERT_TRUE(status);
    QToolTip::showText(status->mapToGlobal(status->rect().center()), status->toolTip(), status);
    Pump(500);

    // The screen where the window is, so the tool tip's own window is in it.
    QWidget* window = Frame().GetWindow();
    const QRect area = window->frameGeometry();
    const QPixmap shot =
        window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    ASSERT_FALSE(shot.isNull());
    const QImage image = shot.toImage();

    // The picture shows the Status button's tip whole.
    QWidget* tip = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible()) tip = w;
    ASSERT_NE(tip, nullptr) << "no tool tip showing";
    EXPECT_EQ(QToolTip::text(), status->toolTip());
    EXPECT_TRUE(area.contains(tip->frameGeometry())) << "the tip is outside the picture";

    // Every unit's row is in the picture whole; the selected one, and only
    // it, is drawn in the highlight colour.
    CZedra32View& list = *Frame().GetListView();
    const int selected = list.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(selected, 0) << "no row selected after the search";
    const QPalette palette = list.GetCurrentView()->palette();
    auto lit = [&](QRgb p) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor h = palette.color(group, QPalette::Highlight);
            if (std::abs(qRed(p) - h.red()) < 24 && std::abs(qGreen(p) - h.green()) < 24 &&
                std::abs(qBlue(p) - h.blue()) < 24)
                return true;
        }
        return false;
    };
    for (int row = 0; row < list.GetItemCount(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        QRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
        const QRect onScreen(list.GetViewport()->mapToGlobal(r.topLeft()), r.size());
        ASSERT_TRUE(area.contains(onScreen)) << "the row is outside the picture";
        int inHighlight = 0, all = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
            for (int x = onScreen.left(); x <= onScreen.right(); ++x, ++all)
                inHighlight += lit(image.pixel(x - area.x(), y - area.y()));
        if (row == selected)
            EXPECT_GT(inHighlight * 2, all) << "the selected row is not drawn selected";
        else
            EXPECT_LT(inHighlight * 10, all) << "a row that is not selected is drawn selected";
    }

    const char* folder = std::getenv("CORVANE_TEST_ARTEFACTS");
    ASSERT_TRUE(folder && *folder);
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/main_window.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
}

// The wizard of a first start, on its New View page and on its Columns page,
// kept as pictures: framed groups, the arrow pictures, nothing cut.
TEST_F(ScreenshotTest, WizardNewViewAndColumnsPages) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
    const char* folder = std::getenv("CORVANE_TEST_ARTEFACTS");
    ASSERT_TRUE(folder && *folder);
    std::filesystem::create_directories(folder);
    auto keep = [&](CDialog& d, const char* name) {
        Pump(300);
        const QPixmap shot = d.GetWidget()->grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_GE(shot.width(), 300);
        const std::string path = std::string(folder) + "/" + name;
        ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    };
    ui->ExpectDialog(3700, [&](CDialog& d) {
        auto& sheet = static_cast<CPropertySheet&>(d);
        d.GetWidget()->show();
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), 3706u);
        sheet.GetActivePage()->SetDlgItemText(3791, "Lab");
        keep(d, "wizard_new_view.png");
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        sheet.GetActivePage()->GetButton(3736)->Click();  // the local network alone
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), 3703u);
        keep(d, "wizard_columns.png");
        d.GetButton(IDCANCEL)->Click();
    });
    ui->ExpectBox(5511, IDNO);  // no view: the program ends
    EXPECT_FALSE(Start());
}

}  // namespace
