/*
 * Builds the About dialog's rows at run time. A drawn picture and the home page address are both
 * registered as link controls: the picture's link gets the address from the string table, and the
 * text link gets none, showing the address as its text. Fixed product lines and an OK button
 * follow.
 */
#include "shell/dialogs/about_dlg.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/controls/static_link.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"
#include "res/string_ids_options.h"
#include "shell/views/shell_text.h"

namespace {

// The maker's picture (bitmap 179): a print server with two printers.
QPixmap AboutPicture() {
    // Paints a new 64 by 64 pixmap on each call, with fixed shapes and colours on white.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 90), 2));
    p.setBrush(QColor(70, 110, 190));
    p.drawRoundedRect(QRectF(20, 26, 24, 14), 3, 3);
    p.setBrush(QColor(120, 220, 120));
    p.drawEllipse(QPointF(38, 33), 2, 2);
    p.setBrush(QColor(230, 230, 235));
    p.drawRect(QRectF(4, 6, 18, 12));
    p.drawRect(QRectF(42, 6, 18, 12));
    p.drawLine(QPointF(13, 18), QPointF(26, 26));
    p.drawLine(QPointF(51, 18), QPointF(38, 26));
    p.drawLine(QPointF(32, 40), QPointF(32, 56));
    p.drawLine(QPointF(8, 56), QPointF(56, 56));
    return pixmap;
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUT, pParent) {}

void CAboutDlg::BuildTemplate() {
    SetWindowText("About Corvane");
    CDialogRows rows(*this);
    const std::string home = ShellText(IDS_HOME_PAGE_URL);

    // The label's parent is the dialog widget, which owns it under Qt; AddControl ties the id and
    // the link behaviour to it.
    auto* picture = new QLabel(GetWidget());
    picture->setPixmap(AboutPicture());
    AddControl(IDC_ABOUT_BITMAP, std::make_unique<CStaticLink>(home), picture);
    rows.AddRow(-1, "", picture);
    rows.AddText(-1, "Corvane Print Server Configuration Utility");
    rows.AddText(-1, "version 1.2");
    rows.AddText(-1, "Morv Group, Inc.");
    rows.AddText(-1, "Morv Wireless");
    auto* link = new QLabel(QString::fromUtf8(home.c_str()), GetWidget());
    AddControl(IDC_ABOUT_LINK, std::make_unique<CStaticLink>(), link);
    rows.AddRow(-1, "", link);
    rows.AddButtons({{IDOK, "OK"}});
}
