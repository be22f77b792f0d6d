/*
 * Builds the Welcome page as rows of fixed text and three link rows. The registration and
 * home-page addresses come from the string table, and a missing entry gives an empty link and
 * label rather than a failure. Each text link shows its own address, and the picture row opens the
 * home-page address as well. The page reads and writes nothing on the unit.
 */
#include "config/wizard/wz_welcome_dlg.h"

#include <QLabel>

#include "platform/ui/controls/static_link.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/images.h"
#include "res/resource_ids.h"
#include "res/string_table.h"

namespace {

constexpr UINT kRegistrationAddress = 6074;
constexpr UINT kHomePageAddress = 6075;

}  // namespace

CWzWelcomeDlg::CWzWelcomeDlg() : CWzBaseDlg(IDD_WZ_WELCOME) {
    SetCaption("Welcome!");
}

void CWzWelcomeDlg::BuildTemplate() {
    CDialogRows rows(*this);
    const std::string registration = LoadString(kRegistrationAddress).value_or(std::string());
    const std::string home = LoadString(kHomePageAddress).value_or(std::string());
    rows.AddText(
        -1,
        "Welcome to the Setup Wizard of Corvane, the print server utility of Morv. The wizard "
        "leads you through the settings of this print server. Press Cancel to leave the wizard "
        "at any time.");
    rows.AddText(-1, "Please take a moment to register your print server online:");
    auto add = [&](int id, const std::string& link, QLabel* label) {
        // The row's caption is empty; the label passed in is what the user sees and clicks.
        rows.AddRow(std::make_unique<CStaticLink>(link), id, "", label);
    };
    add(IDC_REGISTER_LINK, registration, new QLabel(QString::fromStdString(registration)));
    rows.AddText(-1, "Other products of Morv are shown on its home page:");
    add(IDC_HOME_LINK, home, new QLabel(QString::fromStdString(home)));
    auto* picture = new QLabel;
    picture->setPixmap(WizardWelcomeBitmap());
    add(IDC_PICTURE, home, picture);
}
