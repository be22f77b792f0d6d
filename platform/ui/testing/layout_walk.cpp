#include "platform/ui/testing/layout_walk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <cmath>
#include <map>

#include "platform/ui/controls/list_item_delegate.h"
#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "platform/ui/windows/property_sheet.h"
#include "platform/ui/windows/wnd.h"

namespace layoutwalk {
namespace {

using Names = std::map<const QWidget*, int>;

// Plain holders (a page, the sheet's page area) are walked through; every
// other widget is a control, and only a group frame holds controls itself.
bool IsHolder(const QWidget* w) {
    if (dynamic_cast<const CMultiRowTabBar*>(w)) return false;
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QStackedWidget*>(w);
}

std::string Plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

std::string TextOf(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return Plain(l->text());
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return Plain(b->text());
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return Plain(g->title());
    return {};
}

std::string Describe(const QWidget* w, const Names& names) {
    std::string d = w->metaObject()->className();
    auto it = names.find(w);
    if (it != names.end() && it->second > 0) d += " " + std::to_string(it->second);
    const std::string text = TextOf(w);
    if (!text.empty()) d += " \"" + text.substr(0, 40) + "\"";
    return d;
}

std::string Rect(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
}

QRect InWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

void Collect(QWidget* parent, std::vector<QWidget*>& controls) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible()) continue;
        if (IsHolder(w) || qobject_cast<QScrollArea*>(w)) {
            Collect(w, controls);
            continue;
        }
        controls.push_back(w);
        if (qobject_cast<QGroupBox*>(w)) Collect(w, controls);
    }
}

// A window too large for the screen scrolls its contents: what lies beyond
// the area's view is reached by scrolling.
const QScrollArea* ScrolledPageOf(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<const QScrollArea*>(p);
            area && area->objectName() == kScrolledContents)
            return area;
    return nullptr;
}

// The part of a control the window shows: on a scrolled page, what the
// area's view holds.
QRect ShownInWindow(const QWidget* w, const QWidget* window) {
    const QRect r = InWindow(w, window);
    const QScrollArea* area = ScrolledPageOf(w);
    return area ? r.intersected(InWindow(area->viewport(), window)) : r;
}

bool Holds(const QWidget* outer, const QWidget* inner) {
    return outer != inner && outer->isAncestorOf(inner);
}

// The room the text needs, against the room the control gives it.
std::string CutText(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w);
        c && !c->isEditable() && !c->currentText().isEmpty()) {
        // A closed drop-down list shows its choice whole where it has the room.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QFontMetrics fm = c->fontMetrics();
        const QSize need = c->style()->sizeFromContents(
            QStyle::CT_ComboBox, &opt, QSize(fm.horizontalAdvance(c->currentText()), fm.height()),
            c);
        if (need.width() > c->width())
            return "needs " + std::to_string(need.width()) + " px for \"" +
                   c->currentText().toStdString() + "\"";
        return {};
    }
    if (TextOf(w).empty()) return {};
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            return need > l->height() ? "needs " + std::to_string(need) + " px of height"
                                      : std::string();
        }
        const QSize need = l->sizeHint();
        if (need.width() > l->width() || need.height() > l->height())
            return "needs " + std::to_string(need.width()) + "x" + std::to_string(need.height());
        return {};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const QSize need = w->sizeHint();
        if (need.width() > w->width() || need.height() > w->height())
            return "needs " + std::to_string(need.width()) + "x" + std::to_string(need.height());
        return {};
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        // A push button's size hint has a style minimum width; the text
        // itself needs its advance, the icon and the bevel's margins.
        const QFontMetrics fm = b->fontMetrics();
        int need = fm.horizontalAdvance(QString::fromStdString(TextOf(b)));
        if (!b->icon().isNull()) need += b->iconSize().width() + 4;
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        need += 2 * frame + margin;
        const int needHeight = fm.height() + 2 * frame;
        if (need > b->width() || needHeight > b->height())
            return "needs " + std::to_string(need) + "x" + std::to_string(needHeight);
        return {};
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const int need = g->fontMetrics().horizontalAdvance(g->title()) +
                         2 * g->fontMetrics().averageCharWidth();
        if (need > g->width()) return "needs " + std::to_string(need) + " px for its title";
    }
    return {};
}

QRect GroupContents(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, g);
}

// The largest screen a window may need: what an 800x600 display offers.
constexpr int kMaxWidth = 800;
constexpr int kMaxHeight = 600;

// A label shows "&" as a mnemonic only with a buddy; "&&" is an ampersand.
bool ShowsLiteralAmpersand(const QLabel* l) {
    if (l->buddy() || l->textFormat() == Qt::RichText) return false;
    QString t = l->text();
    t.remove(QStringLiteral("&&"));
    return t.contains(QLatin1Char('&'));
}

// Beside its buddy (left of it, top edges close) or just above it (left
// edges close); the gap no wider than the layouts' spacing and a few pixels.
std::string AwayFromBuddy(const QLabel* l, const QWidget* window) {
    const QWidget* buddy = l->buddy();
    if (!buddy || !buddy->isVisible() || buddy->window() != l->window()) return {};
    const QRect lr = InWindow(l, window);
    const QRect br = InWindow(buddy, window);
    const int near = CDialog::DluToPixelsX(4) + 4;
    const int nearY = CDialog::DluToPixelsY(4) + 4;
    const bool beside = lr.right() < br.left() && br.left() - lr.right() - 1 <= near &&
                        std::abs(lr.top() - br.top()) <= 8;
    const bool above = lr.bottom() < br.top() && br.top() - lr.bottom() - 1 <= nearY &&
                       std::abs(lr.left() - br.left()) <= near;
    if (beside || above) return {};
    return "is away from its buddy " + std::string(buddy->metaObject()->className()) + " " +
           Rect(br);
}

// A list box whose items are wider than the list shows them.
std::string NarrowList(const QWidget* w) {
    auto* view = qobject_cast<const QListView*>(w);
    if (!view || !view->model() || view->viewMode() != QListView::ListMode || view->isWrapping())
        return {};
    const QAbstractItemModel* m = view->model();
    const int room = view->viewport()->width();
    int widest = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex index = m->index(r, 0);
        int need = view->fontMetrics().horizontalAdvance(index.data().toString()) + 8;
        if (!index.data(Qt::DecorationRole).isNull()) need += view->iconSize().width() + 4;
        widest = std::max(widest, need);
    }
    if (widest <= room) return {};
    return "shows its items in " + std::to_string(room) + " px, they need " +
           std::to_string(widest) + " px";
}

// A list of one column that the control could show whole, cut shorter.
std::string NarrowColumn(const QWidget* w) {
    auto* view = qobject_cast<const QTreeView*>(w);
    if (!view || !view->model() || view->model()->columnCount() != 1) return {};
    const int column = view->columnWidth(0);
    if (column >= view->viewport()->width() - 4) return {};
    // Flat lists only: a tree's labels are indented by their depth.
    const QAbstractItemModel* m = view->model();
    int widest = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex index = m->index(r, 0);
        if (m->hasChildren(index)) return {};
        int need = view->fontMetrics().horizontalAdvance(index.data().toString()) + 8;
        if (!index.data(Qt::DecorationRole).isNull()) need += view->iconSize().width() + 4;
        widest = std::max(widest, need);
    }
    if (widest <= column) return {};
    return "has a column of " + std::to_string(column) + " px for texts of " +
           std::to_string(widest) + " px";
}

// Tabs a user cannot see whole: a tab outside the strip or too narrow for
// its caption, or tabs hidden behind the strip's scroll arrows.
std::vector<std::string> CutTabs(const QWidget* w) {
    std::vector<std::string> problems;
    const auto* bar = qobject_cast<const QTabBar*>(w);
    const auto* rows = dynamic_cast<const CMultiRowTabBar*>(w);
    if (!bar && !rows) return problems;
    const int count = bar ? bar->count() : rows->count();
    for (int i = 0; i < count; ++i) {
        const QRect r = bar ? bar->tabRect(i) : rows->tabRect(i);
        const QString text = bar ? bar->tabText(i) : rows->tabText(i);
        const int need =
            w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) +
            w->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, w) / 2;
        if (!w->rect().contains(r) || r.width() < need)
            problems.push_back("cuts its tab \"" + Plain(text) + "\" " + Rect(r) + " (needs " +
                               std::to_string(need) + " px)");
    }
    for (const QToolButton* arrow : w->findChildren<QToolButton*>())
        if (arrow->isVisible()) {
            problems.push_back("hides tabs behind scroll arrows");
            break;
        }
    return problems;
}

// The window's size and place: on an 800x600 screen, inside the screen's
// available area, centred on the window it belongs to (kept inside the area).
std::vector<std::string> Placement(QWidget* window, bool opening = true) {
    std::vector<std::string> problems;
    const QRect frame = window->frameGeometry();
    if (frame.width() > kMaxWidth || frame.height() > kMaxHeight)
        problems.push_back("the window " + Rect(frame) + " is larger than " +
                           std::to_string(kMaxWidth) + "x" + std::to_string(kMaxHeight));
    // A title bar shows the title in a bold face beside its icon and three
    // buttons, with the window manager's padding around each (openbox's
    // default theme cuts a title with less than 140 pixels beside it).
    QFont bold = window->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    if (title > 0 && title + 140 > frame.width())
        problems.push_back("the window " + Rect(frame) + " cuts its title \"" +
                           window->windowTitle().toStdString() + "\" (" + std::to_string(title) +
                           " px)");
    QScreen* screen = window->screen();
    if (!screen) return problems;
    const QRect area = screen->availableGeometry();
    if (!area.contains(frame)) {
        problems.push_back("the window " + Rect(frame) + " is outside the screen " + Rect(area));
        return problems;
    }
    // A dialog keeps its size: one a user can resize gets a resize handle
    // from the window manager along its bottom edge, and a size grip or a
    // status strip is a bar no dialog has.
    if (qobject_cast<QDialog*>(window) && window->minimumSize() != window->maximumSize())
        problems.push_back("the window " + Rect(frame) +
                           " can be resized: a strip runs along its bottom edge");
    for (QWidget* strip : window->findChildren<QWidget*>())
        if ((qobject_cast<QSizeGrip*>(strip) || qobject_cast<QStatusBar*>(strip)) &&
            strip->isVisible())
            problems.push_back("the window " + Rect(frame) + " carries a " +
                               strip->metaObject()->className() + " at its bottom edge");
    // A window opens centred; one that grew later (a second step shown)
    // grows around its centre and stays centred where it was.
    if (!opening) {
        const QPoint was = window->property("corvaneWalkedCentre").toPoint();
        const QPoint off = frame.center() - was;
        if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2)
            problems.push_back("the window " + Rect(frame) + " grew off its centre (" +
                               std::to_string(was.x()) + "," + std::to_string(was.y()) + ")");
        return problems;
    }
    QWidget* parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const bool onParent = parent && parent->isVisible();
    const QPoint centre = onParent ? parent->frameGeometry().center() : area.center();
    QPoint at = centre - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - frame.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    // Placed before it was shown, a window could not know the frame a window
    // manager gives it: that much off is still centred.
    const QSize decoration = frame.size() - window->geometry().size();
    const QPoint off = at - frame.topLeft();
    if (std::abs(off.x()) > decoration.width() + 2 || std::abs(off.y()) > decoration.height() + 2)
        problems.push_back("the window " + Rect(frame) + " is not centred on " +
                           (onParent ? "its parent " + Rect(parent->frameGeometry())
                                     : "the screen " + Rect(area)) +
                           ": it belongs at (" + std::to_string(at.x()) + "," +
                           std::to_string(at.y()) + ")");
    return problems;
}

std::vector<std::string> Find(QWidget* window, const Names& names) {
    std::vector<std::string> problems;
    std::vector<QWidget*> controls;
    Collect(window, controls);
    const QRect frame = window->rect();
    const QScreen* screen = window->window()->screen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    for (QWidget* w : controls) {
        const QRect r = InWindow(w, window);
        const std::string what = Describe(w, names);
        auto* label = qobject_cast<QLabel*>(w);
        if (r.isEmpty()) {
            if (!label || !TextOf(w).empty()) problems.push_back(what + " has no room " + Rect(r));
            continue;
        }
        const QScrollArea* scrolled = ScrolledPageOf(w);
        if (!scrolled && !frame.contains(r)) {
            problems.push_back(what + " " + Rect(r) + " is outside its window " + Rect(frame));
            continue;
        }
        // A mouse reaches only what the screen shows.
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!scrolled && desk.isValid() && !desk.contains(global)) {
            problems.push_back(what + " " + Rect(global) + " is outside the screen " + Rect(desk));
            continue;
        }
        // Every holder clips: a control must lie inside each of them.
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (scrolled && p == scrolled->viewport()) break;
            QRect area = p->rect();
            if (auto* g = qobject_cast<QGroupBox*>(p)) area = GroupContents(g);
            const QRect mine(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!area.contains(mine)) {
                problems.push_back(what + " " + Rect(r) + " is outside " + Describe(p, names) +
                                   " " +
                                   Rect(QRect(p->mapTo(window, area.topLeft()), area.size())));
                break;
            }
        }
        const std::string cut = CutText(w);
        if (!cut.empty()) problems.push_back(what + " " + Rect(r) + " cuts its text: " + cut);
        if (label && ShowsLiteralAmpersand(label))
            problems.push_back(what + " shows a literal \"&\"");
        if (label) {
            const std::string away = AwayFromBuddy(label, window);
            if (!away.empty()) problems.push_back(what + " " + Rect(r) + " " + away);
            // A label of a hidden control names nothing the user can reach.
            if (label->buddy() && label->buddy()->window() == window &&
                label->buddy()->isHidden() && !label->property("corvaneLabelOfRow").toBool())
                problems.push_back(what + " " + Rect(r) + " names a hidden control");
        }
        const std::string narrow = NarrowColumn(w);
        if (!narrow.empty()) problems.push_back(what + " " + Rect(r) + " " + narrow);
        for (const std::string& tab : CutTabs(w))
            problems.push_back(what + " " + Rect(r) + " " + tab);
        const std::string narrowList = NarrowList(w);
        if (!narrowList.empty()) problems.push_back(what + " " + Rect(r) + " " + narrowList);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (Holds(a, b) || Holds(b, a)) continue;
            const QRect ra = ShownInWindow(a, window);
            const QRect rb = ShownInWindow(b, window);
            if (ra.isEmpty() || rb.isEmpty() || !ra.intersects(rb)) continue;
            problems.push_back(Describe(a, names) + " " + Rect(ra) + " overlaps " +
                               Describe(b, names) + " " + Rect(rb));
        }
    }
    return problems;
}

void AddNames(const CDialog& dlg, Names& names) {
    for (CWnd* c : dlg.GetControls())
        if (c->GetWidget()) names[c->GetWidget()] = c->GetDlgCtrlID();
}

void Settle(QWidget* w) {
    if (!w->isVisible()) w->show();
    // A real window system places and sizes the window only when it maps it.
    if (QWindow* window = w->window()->windowHandle()) {
        const bool exposed = QTest::qWaitForWindowExposed(window, 2000);
        (void)exposed;  // the checks below say what is wrong
    }
    for (int i = 0; i < 3; ++i) {
        if (w->layout()) w->layout()->activate();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

void Check(CDialog& dlg, CDialog* page, const std::string& name) {
    QWidget* w = dlg.GetWidget();
    ASSERT_NE(nullptr, w) << name << ": the window was not made";
    // A page is seen on its sheet: the sheet shows too.
    QWidget* top = w->window();
    const bool opening = !top->property("corvaneWalked").toBool();
    top->setProperty("corvaneWalked", true);
    if (top != w) Settle(top);
    Settle(w);
    Names names;
    AddNames(dlg, names);
    if (page) AddNames(*page, names);
    for (const std::string& p : Placement(top, opening)) ADD_FAILURE() << name << ": " << p;
    top->setProperty("corvaneWalkedCentre", top->frameGeometry().center());
    for (const std::string& p : Find(w, names)) ADD_FAILURE() << name << ": " << p;
}

}  // namespace

std::vector<std::string> FindLayoutProblems(QWidget* window) {
    std::vector<std::string> problems = Placement(window);
    for (std::string& p : Find(window, {})) problems.push_back(std::move(p));
    return problems;
}

std::vector<std::string> FindCutTexts(QWidget* window) {
    std::vector<std::string> problems;
    const Names none;
    for (QTreeView* view : window->findChildren<QTreeView*>()) {
        auto* delegate = dynamic_cast<CListItemDelegate*>(view->itemDelegate());
        if (!view->isVisible() || !view->model() || !delegate) continue;
        const QAbstractItemModel* m = view->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) <= 0) continue;
            for (int r = 0; r < std::min(m->rowCount(), 500); ++r) {
                const QModelIndex index = m->index(r, c);
                QStyleOptionViewItem opt;
                opt.initFrom(view);
                opt.font = view->font();
                opt.rect = view->visualRect(index);
                const QString text = index.data(Qt::DisplayRole).toString();
                const QString shown = delegate->ShownText(opt, index);
                if (!text.isEmpty() && shown != text) {
                    problems.push_back(Describe(view, none) + " cuts the cell \"" +
                                       text.toStdString() + "\" to \"" + shown.toStdString() +
                                       "\" in a column of " + std::to_string(view->columnWidth(c)) +
                                       " px");
                    break;  // one row of a column says it
                }
            }
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->toolTip().isEmpty() || label->text() == label->toolTip())
            continue;
        const int need = static_cast<int>(
            std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->toolTip())));
        if (need <= label->contentsRect().width())
            problems.push_back(Describe(label, none) + " " + Rect(InWindow(label, window)) +
                               " elides \"" + label->toolTip().toStdString() +
                               "\" though it has room for it");
    }
    // A layout places its widgets inside their holder unless the holder was
    // squeezed below what they need: then the end of one is cut off.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* holder = w->parentWidget();
        if (!w->isVisible() || w->isWindow() || !holder || !holder->layout() ||
            holder->layout()->indexOf(w) < 0)
            continue;
        if (!holder->rect().contains(w->geometry()))
            problems.push_back(Describe(w, none) + " " + Rect(InWindow(w, window)) +
                               " is cut by the end of " + Describe(holder, none) + " " +
                               Rect(InWindow(holder, window)));
    }
    return problems;
}

void ExpectCleanLayout(CDialog& dlg, const std::string& name) {
    CPropertyPage* page = nullptr;
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&dlg)) page = sheet->GetActivePage();
    Check(dlg, page, page ? name + " / " + page->GetCaption() : name);
}

void ExpectCleanSheet(CPropertySheet& sheet, const std::string& name) {
    ASSERT_NE(nullptr, sheet.GetWidget()) << name << ": the sheet was not made";
    // A sheet keeps one size, that of its largest page, whatever page shows.
    QSize size;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ASSERT_TRUE(sheet.SetActivePage(i)) << name << ": page " << i << " refused to be shown";
        ExpectCleanLayout(sheet, name);
        const QSize now = sheet.GetWidget()->size();
        if (size.isValid())
            EXPECT_EQ(size, now) << name << ": the sheet changed its size on page " << i << " ("
                                 << sheet.GetPage(i)->GetCaption() << ")";
        else
            size = now;
    }
}

void ExpectCleanPage(CPropertyPage& page, const std::string& name) {
    CPropertySheet sheet(name);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    ExpectCleanLayout(sheet, name);
    sheet.DestroyWindow();
    sheet.RemovePage(&page);
}

}  // namespace layoutwalk
