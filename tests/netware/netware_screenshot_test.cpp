// Pictures of the NetWare and NetWare Bindery pages in the configuration
// sheet, taken from a virtual X server and kept as test artefacts for people
// to look at; nothing is compared pixel by pixel.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "netware/pages/netware_bindery_page.h"
#include "netware/pages/netware_page.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/netware/netware_unit_fixture.h"

using namespace nwtest;

namespace {

// Registers the SNMP engine environment with gtest, which owns the object and sets it up before
// any test in this binary runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class NetWareScreenshotTest : public NetWareUnitTest {
protected:
    void TearDown() override {
        ConfigSheetFactories() = saved;
        NetWareUnitTest::TearDown();
    }
    // Copied when the fixture is built, before the test body replaces the factories; TearDown
    // writes it back before the base TearDown so the page factories set here do not reach later
    // tests.
    CConfigSheetFactories saved = ConfigSheetFactories();
    CPleaseWaitDlg wait{0, FALSE};
    CScriptedUiHooks ui;
};

// Samples every third pixel in both directions and expects more than 10 distinct colours, so a
// blank or single-colour grab fails; the artefact folder must be set and non-empty.
void Save(QWidget* window, const std::string& name) {
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    // A drawn page, not an empty frame: many colours.
    const QImage image = shot.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10) << name;
    const char* folder = std::getenv("CORVANE_TEST_ARTEFACTS");
    ASSERT_TRUE(folder && *folder);
    std::filesystem::create_directories(folder);
    const std::string path = std::string(folder) + "/" + name;
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    // A real PNG of a drawn page is expected to exceed 1000 bytes.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST_F(NetWareScreenshotTest, NetWareAndBinderyPages) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xvfb-run)";
    World().file(std::string(kFolder1) + "/ROUTING", RoutingRecord("FS1", "Q1", 2));
    auto p = Unit(5, 2);
    // Three ports give the Bindery page's port combo a second entry for SetCurSel(1) below.
    p.portCount = 3;
    Start(p);
    target.pWaitDlg = &wait;
    CConfigSheetFactories& f = ConfigSheetFactories();
    f.netWareConfig = [] { return std::make_unique<CNetWareConfig>(); };
    f.netWare = [] { return std::make_unique<CNetWarePage>(); };
    f.netWareBindery = [] { return std::make_unique<CNetWareBinderyPage>(); };
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    // The script runs once the modal sheet is shown; it must end by pressing Cancel, or DoModal
    // would not return.
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(sheet.m_pNetWarePage.get()));
        Save(d.GetWidget()->window(), "netware_page.png");
        ASSERT_TRUE(s.SetActivePage(sheet.m_pNetWareBinderyPage.get()));
        auto* bindery = dynamic_cast<CNetWareBinderyPage*>(sheet.m_pNetWareBinderyPage.get());
        bindery->GetComboBox(CNetWareBinderyModel::IDC_PORT)->SetCurSel(1);
        // SetCurSel does not notify the page, so the selection change is sent by hand to make the
        // page show port 2 before the picture.
        bindery->SendCommand(CNetWareBinderyModel::IDC_PORT, CBN_SELCHANGE);
        Save(d.GetWidget()->window(), "netware_bindery_page.png");
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

}  // namespace
