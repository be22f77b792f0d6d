// A picture of the main window after a search, with a button's tool tip
// showing, taken from a virtual X server and kept as a test artefact for
// people to look at; nothing is compared pixel by pixel.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>
#include <filesystem>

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
    EXPECT_GE(shot.width(), 400);
    EXPECT_GE(shot.height(), 300);
    // A drawn window, not an empty frame: many colours.
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10);

    const char* folder = std::getenv("CORVANE_TEST_ARTEFACTS");
    ASSERT_TRUE(folder && *folder);
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/main_window.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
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
