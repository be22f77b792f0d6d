/*
 * Lays out a dialog's controls row by row in a QGridLayout whose column 0 holds labels and column
 * 1 the controls, with full-width items spanning both columns. Each Add method makes the Qt
 * widget, parents it to the dialog's widget, registers it with the dialog under its id through
 * AddControl, places it at m_row and moves m_row on. Groups and pairs hand back further
 * CDialogRows over inner grids that register into the same dialog. Nested box layouts sit in
 * holder widgets. OrderPairTabStops has to run once a pair's columns are filled, to move its
 * buttons in the focus chain.
 */
#include "platform/ui/windows/dialog_layout.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/controls/typing_limit.h"
#include "platform/ui/windows/dialog.h"

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// Top-level rows: the grid becomes the layout of the dialog's widget, with 7 DLU margins
// (horizontal units on all four sides) and 4 DLU spacing.
CDialogRows::CDialogRows(CDialog& dlg) : m_dlg(dlg), m_grid(new QGridLayout(dlg.GetWidget())) {
    int margin = CDialog::DluToPixelsX(7);
    m_grid->setContentsMargins(margin, margin, margin, margin);
    m_grid->setHorizontalSpacing(CDialog::DluToPixelsX(4));
    m_grid->setVerticalSpacing(CDialog::DluToPixelsY(4));
    // A page smaller than the sheet's largest keeps its rows together at the
    // top instead of spreading them (and their labels) over the spare height.
    if (!dlg.GetWidget()->isWindow()) m_grid->setAlignment(Qt::AlignTop);
}

// Rows over a grid that already exists, such as a group box or one column of a pair. Margins are
// zeroed here, so AddGroup sets its own margins only after this constructor runs.
CDialogRows::CDialogRows(CDialog& dlg, QGridLayout* grid) : m_dlg(dlg), m_grid(grid) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(CDialog::DluToPixelsX(4));
    m_grid->setVerticalSpacing(CDialog::DluToPixelsY(4));
}

namespace {
// A label beside a list, tree or multi-line edit stands at its top.
Qt::Alignment LabelAlignment(const QWidget* control) {
    // QAbstractScrollArea covers QListWidget, QPlainTextEdit and similar tall controls; every
    // other control leaves its label at the grid's default placement.
    return qobject_cast<const QAbstractScrollArea*>(control) ? Qt::AlignTop : Qt::Alignment();
}
}  // namespace

namespace {

// A label goes and comes with the control it names: a control that a step
// of the dialog hides takes its label along.
class CLabelFollower : public QObject {
public:
    // Parented to the label, so the filter is deleted together with the label.
    explicit CLabelFollower(QLabel* label) : QObject(label), m_label(label) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // HideToParent and ShowToParent come only when the buddy itself is hidden or shown, not
        // when the whole window is, so closing the dialog leaves the labels alone. Returning false
        // lets the buddy handle the event as usual.
        if (e->type() == QEvent::HideToParent)
            m_label->hide();
        else if (e->type() == QEvent::ShowToParent)
            m_label->show();
        return false;
    }

private:
    QLabel* m_label;
};

}  // namespace

// The label is parented to the dialog's widget, so a later addWidget into an inner grid moves it
// to that grid's owner. With a buddy, its mnemonic moves focus to the buddy. The caller places the
// returned label.
QLabel* CDialogRows::Label(const std::string& text, int nLabelID, QWidget* buddy, bool follow) {
    auto* label = new QLabel(ToQt(text), m_dlg.GetWidget());
    if (buddy) {
        label->setBuddy(buddy);
        if (follow)
            buddy->installEventFilter(new CLabelFollower(label));
        else
            label->setProperty("corvaneLabelOfRow", true);  // its row holds more than the buddy
    }
    m_dlg.AddControl(nLabelID, label);
    return label;
}

namespace {

// A text that wraps at its own width: the width of its longest paragraph, at
// most about 80 characters, and the height that takes. Not height-for-width:
// a grid that mixes height-for-width with nested rows gives those rows less
// than their minimum, and their controls overlap.
class CWrapLabel : public QLabel {
public:
    CWrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
        setWordWrap(true);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(false);
        setSizePolicy(policy);
    }
    // The preferred size equals the minimum, so a layout does not widen the text past its computed
    // width.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        // An empty text takes no room at all.
        if (text().isEmpty()) return {0, 0};
        const QFontMetrics fm = fontMetrics();
        int widest = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            widest = qMax(widest, fm.horizontalAdvance(line));
        const QMargins m = contentsMargins();
        // Example: paragraphs 200 and 140 px wide with 7 px average characters give min(201, 560)
        // = 201 plus the margins; a 900 px paragraph is capped at 560 and wraps. The height is
        // QLabel's wrapped height at that width.
        const int width = qMin(widest + 1, fm.averageCharWidth() * 80) + m.left() + m.right();
        return {width, heightForWidth(width)};
    }
    // Reported as fixed, so layouts take the minimum hint above and never query height for width.
    bool hasHeightForWidth() const override { return false; }
};

}  // namespace

// Full-width wrapping text with no label, spanning both columns.
QLabel* CDialogRows::AddText(int nID, const std::string& text) {
    auto* label = new CWrapLabel(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, label);
    m_grid->addWidget(label, m_row++, 0, 1, 2);
    return label;
}

// The control is reparented first, so it is already a child when AddControl sees it. Label and
// control share the row, which advances once.
void CDialogRows::AddRow(int nID, const std::string& label, QWidget* control, int nLabelID) {
    control->setParent(m_dlg.GetWidget());
    if (!label.empty())
        m_grid->addWidget(Label(label, nLabelID, control), m_row, 0, LabelAlignment(control));
    m_dlg.AddControl(nID, control);
    m_grid->addWidget(control, m_row++, 1);
}

void CDialogRows::AddRow(std::unique_ptr<CWnd> wrapper, int nID, const std::string& label,
                         QWidget* control, int nLabelID) {
    control->setParent(m_dlg.GetWidget());
    if (!label.empty())
        m_grid->addWidget(Label(label, nLabelID, control), m_row, 0, LabelAlignment(control));
    m_dlg.AddControl(nID, std::move(wrapper), control);
    m_grid->addWidget(control, m_row++, 1);
}

// Zero or a negative maxChars sets no limit. When registration produced a CEdit, the limit goes
// through it; otherwise a CTypingLimit validator enforces it on the widget.
QLineEdit* CDialogRows::AddEdit(int nID, const std::string& label, int maxChars, int nLabelID) {
    auto* edit = new QLineEdit;
    AddRow(nID, label, edit, nLabelID);
    if (maxChars > 0) {
        if (CEdit* e = m_dlg.GetEdit(nID))
            e->LimitText(maxChars);
        else
            edit->setValidator(new CTypingLimit(edit, maxChars));
    }
    return edit;
}

QPlainTextEdit* CDialogRows::AddMultiLineEdit(int nID, const std::string& label, int heightDlu,
                                              int nLabelID) {
    auto* edit = new QPlainTextEdit;
    edit->setMinimumHeight(CDialog::DluToPixelsY(heightDlu));
    AddRow(nID, label, edit, nLabelID);
    return edit;
}

QComboBox* CDialogRows::AddCombo(int nID, const std::string& label, bool editable, int nLabelID) {
    auto* combo = new QComboBox;
    combo->setEditable(editable);  // before registering: the edit notifies too
    AddRow(nID, label, combo, nLabelID);
    if (!editable) combo->setCurrentIndex(-1);
    return combo;
}

QListWidget* CDialogRows::AddList(int nID, const std::string& label, int heightDlu, int nLabelID) {
    auto* list = new QListWidget;
    list->setMinimumHeight(CDialog::DluToPixelsY(heightDlu));
    AddRow(nID, label, list, nLabelID);
    return list;
}

// A check box carries its own text, so it spans both columns with no separate label.
QCheckBox* CDialogRows::AddCheck(int nID, const std::string& text) {
    auto* box = new QCheckBox(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, box);
    m_grid->addWidget(box, m_row++, 0, 1, 2);
    return box;
}

// Qt makes auto-exclusive radio buttons with the same parent widget exclusive, so the radios
// placed in one grid act as one group.
QRadioButton* CDialogRows::AddRadio(int nID, const std::string& text) {
    auto* radio = new QRadioButton(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, radio);
    m_grid->addWidget(radio, m_row++, 0, 1, 2);
    return radio;
}

// Nested layouts sit in plain holder widgets: a holder reports its layout's
// whole minimum, where a layout nested in a grid that also holds a wrapping
// text is given less than it needs and its controls overlap.
template <class Box>
Box* CDialogRows::Holder(int column, int span) {
    // The box becomes the holder's layout. The holder takes the current row without moving m_row:
    // callers advance it themselves, some before filling the box and some after adding a label on
    // that row.
    auto* holder = new QWidget(m_dlg.GetWidget());
    auto* box = new Box(holder);
    box->setContentsMargins(0, 0, 0, 0);
    m_grid->addWidget(holder, m_row, column, 1, span);
    return box;
}

// Registered at a minimum width of 50 DLU but not placed; the caller adds it to a layout.
QPushButton* CDialogRows::Button(int nID, const std::string& text) {
    auto* b = new QPushButton(ToQt(text), m_dlg.GetWidget());
    b->setMinimumWidth(CDialog::DluToPixelsX(50));
    m_dlg.AddControl(nID, b);
    return b;
}

// The leading stretch pushes the buttons to the right. The first button becomes the default:
// {{IDOK, "OK"}, {IDCANCEL, "Cancel"}} calls SetDefID(IDOK). An empty list leaves only the stretch
// and keeps the old default id.
void CDialogRows::AddButtons(Buttons buttons) {
    auto* row = Holder<QHBoxLayout>(0, 2);
    ++m_row;
    row->addStretch(1);
    bool first = true;
    for (const auto& [id, text] : buttons) {
        QPushButton* b = Button(id, text);
        if (first) m_dlg.SetDefID(static_cast<UINT>(id));
        first = false;
        row->addWidget(b);
    }
}

// The returned layout has no parent until the caller adds it. Auto-default is off, so giving one
// of these buttons focus does not take Enter away from the dialog's default button.
QBoxLayout* CDialogRows::ButtonColumn(Buttons buttons) {
    auto* column = new QVBoxLayout;
    column->setSpacing(CDialog::DluToPixelsY(4));
    for (const auto& [id, text] : buttons) {
        QPushButton* b = Button(id, text);
        b->setAutoDefault(false);
        column->addWidget(b);
    }
    return column;
}

void CDialogRows::LabelAbove(const std::string& label, int nLabelID, QWidget* buddy) {
    // An empty label takes no row, and the control that follows moves up.
    if (label.empty()) return;
    m_grid->addWidget(Label(label, nLabelID, buddy), m_row++, 0, 1, 2);
}

QListWidget* CDialogRows::AddListAbove(int nID, const std::string& label, int heightDlu,
                                       int nLabelID) {
    auto* list = new QListWidget(m_dlg.GetWidget());
    list->setMinimumHeight(CDialog::DluToPixelsY(heightDlu));
    LabelAbove(label, nLabelID, list);
    m_dlg.AddControl(nID, list);
    m_grid->addWidget(list, m_row++, 0, 1, 2);
    return list;
}

// The label goes above, then one row with the list, which takes all the spare width through
// stretch 1, and a button column. The list is registered before the buttons, so it comes first in
// registration order. The trailing stretch keeps the buttons at the top.
QListWidget* CDialogRows::AddListWithButtons(int nID, const std::string& label, int heightDlu,
                                             Buttons buttons, int nLabelID) {
    auto* list = new QListWidget(m_dlg.GetWidget());
    list->setMinimumHeight(CDialog::DluToPixelsY(heightDlu));
    LabelAbove(label, nLabelID, list);
    auto* row = Holder<QHBoxLayout>(0, 2);
    ++m_row;
    row->setSpacing(CDialog::DluToPixelsX(4));
    m_dlg.AddControl(nID, list);
    row->addWidget(list, 1);
    QBoxLayout* column = ButtonColumn(buttons);
    column->addStretch(1);
    row->addLayout(column);
    return list;
}

// Alternatives stacked in column 1. The label names the first control and is top-aligned, and it
// does not follow that control. With no controls, the label has no buddy.
void CDialogRows::AddRow(const std::string& label, Controls controls, int nLabelID) {
    auto* cell = Holder<QVBoxLayout>(1, 1);
    cell->setSpacing(CDialog::DluToPixelsY(4));
    QWidget* first = nullptr;
    for (const auto& [id, control] : controls) {
        control->setParent(m_dlg.GetWidget());
        m_dlg.AddControl(id, control);
        cell->addWidget(control);
        if (!first) first = control;
    }
    // The alternatives show one at a time: the label stays whichever shows.
    if (!label.empty())
        m_grid->addWidget(Label(label, nLabelID, first, false), m_row, 0, Qt::AlignTop);
    ++m_row;
}

// Controls side by side in column 1, with a trailing stretch that keeps them to the left. A cell
// with a wrapper registers through it; the cells' wrappers are moved out.
void CDialogRows::AddRowAcross(const std::string& label, std::vector<Cell> cells, int nLabelID) {
    auto* cell = Holder<QHBoxLayout>(1, 1);
    cell->setSpacing(CDialog::DluToPixelsX(4));
    QWidget* first = nullptr;
    for (Cell& c : cells) {
        c.control->setParent(m_dlg.GetWidget());
        if (c.wrapper)
            m_dlg.AddControl(c.id, std::move(c.wrapper), c.control);
        else
            m_dlg.AddControl(c.id, c.control);
        cell->addWidget(c.control);
        if (!first) first = c.control;
    }
    cell->addStretch(1);
    if (!label.empty()) m_grid->addWidget(Label(label, nLabelID, first, false), m_row, 0);
    ++m_row;
}

void CDialogRows::AddRowAbove(std::unique_ptr<CWnd> wrapper, int nID, const std::string& label,
                              QWidget* control, int nLabelID) {
    control->setParent(m_dlg.GetWidget());
    LabelAbove(label, nLabelID, control);
    m_dlg.AddControl(nID, std::move(wrapper), control);
    m_grid->addWidget(control, m_row++, 0, 1, 2);
}

// Plain widgets become cells without wrappers, so each gets the wrapper its class calls for.
void CDialogRows::AddInline(Controls controls) {
    std::vector<Cell> cells;
    for (const auto& [id, control] : controls) cells.push_back({id, control, nullptr});
    AddInlineCells(std::move(cells));
}

void CDialogRows::AddInlineCells(std::vector<Cell> cells) {
    auto* row = Holder<QHBoxLayout>(0, 2);
    ++m_row;
    row->setSpacing(CDialog::DluToPixelsX(4));
    for (Cell& cell : cells) {
        cell.control->setParent(m_dlg.GetWidget());
        if (cell.wrapper)
            m_dlg.AddControl(cell.id, std::move(cell.wrapper), cell.control);
        else
            m_dlg.AddControl(cell.id, cell.control);
        row->addWidget(cell.control);
    }
    row->addStretch(1);
}

// The group box spans both columns. The returned rows fill the box's own grid and register into
// the same dialog. Its 4 DLU margins are set after the inner constructor, which zeroes them.
CDialogRows CDialogRows::AddGroup(int nID, const std::string& text) {
    auto* box = new QGroupBox(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, box);
    m_grid->addWidget(box, m_row++, 0, 1, 2);
    auto* grid = new QGridLayout(box);
    CDialogRows inner(m_dlg, grid);
    const int margin = CDialog::DluToPixelsX(4);
    grid->setContentsMargins(margin, margin, margin, margin);
    return inner;
}

namespace {

// The buttons between a pair's columns are made before the columns are
// filled, so they would come first in the tab order; a keyboard user meets
// them where they stand, after the left column.
class CPairTabOrder : public QObject {
public:
    // The object name by which OrderPairTabStops finds these helpers among the dialog's
    // descendants.
    static constexpr char kName[] = "corvanePairTabOrder";
    CPairTabOrder(QObject* owner, QLayout* left, QBoxLayout* buttons)
        : QObject(owner), m_left(left), m_buttons(buttons) {
        setObjectName(QLatin1String(kName));
    }
    // Finds the last focusable widget of the dialog's focus chain that is in the left column or
    // inside one of its widgets, then chains each focusable button after it in column order. It
    // does nothing if either layout has been deleted (the QPointers are null) or if the left
    // column holds no focusable widget.
    void Apply(QWidget* dialog) const {
        if (!m_left || !m_buttons) return;
        std::vector<QWidget*> inLeft, buttons;
        Collect(m_left, inLeft);
        Collect(m_buttons, buttons);
        auto within = [&](QWidget* w) {
            return std::any_of(inLeft.begin(), inLeft.end(),
                               [w](QWidget* x) { return x == w || x->isAncestorOf(w); });
        };
        QWidget* last = nullptr;
        for (QWidget* w = dialog->nextInFocusChain(); w && w != dialog; w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus && within(w)) last = w;
        for (QWidget* b : buttons) {
            if (!last || b->focusPolicy() == Qt::NoFocus) continue;
            QWidget::setTabOrder(last, b);
            last = b;
        }
    }

private:
    // Walks nested layouts and the layouts of the widgets it finds, so widgets in holders and
    // group boxes count as inside.
    static void Collect(QLayout* layout, std::vector<QWidget*>& out) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* w = item->widget()) {
                out.push_back(w);
                if (w->layout()) Collect(w->layout(), out);
            } else if (QLayout* inner = item->layout()) {
                Collect(inner, out);
            }
        }
    }
    QPointer<QLayout> m_left;
    QPointer<QBoxLayout> m_buttons;
};

}  // namespace

// Searches all descendants, so it handles every pair the dialog has, including pairs inside
// groups; it only reorders what the focus chain holds at the time of the call.
void OrderPairTabStops(QWidget* dialog) {
    if (!dialog) return;
    for (QObject* o : dialog->findChildren<QObject*>(QLatin1String(CPairTabOrder::kName)))
        if (auto* pair = dynamic_cast<CPairTabOrder*>(o)) pair->Apply(dialog);
}

// One full-width row: left grid, button column and right grid, with both grids stretching equally.
// The stretches at both ends centre the buttons vertically. The tab-order helper is made only when
// there are buttons and is owned by the holder widget.
CDialogRows::Pair CDialogRows::AddPair(Buttons buttons) {
    auto* row = Holder<QHBoxLayout>(0, 2);
    ++m_row;
    row->setSpacing(CDialog::DluToPixelsX(4));
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    row->addLayout(left, 1);
    QBoxLayout* column = ButtonColumn(buttons);
    if (buttons.size() > 0) new CPairTabOrder(row->parentWidget(), left, column);
    column->insertStretch(0, 1);
    column->addStretch(1);
    row->addLayout(column);
    row->addLayout(right, 1);
    return Pair{CDialogRows(m_dlg, left), CDialogRows(m_dlg, right)};
}

// Only raises the minimum width. The style adds the arrow and frame to the widest text: a 120 px
// text might need 150 px, and a combo already 200 px wide stays at 200. With no texts, only the
// frame and arrow width counts; a null combo is left alone.
void FitComboToTexts(QComboBox* combo, const std::vector<std::string>& texts) {
    if (!combo) return;
    const QFontMetrics fm = combo->fontMetrics();
    int widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, fm.horizontalAdvance(ToQt(text)));
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const QSize need = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                                        QSize(widest, fm.height()), combo);
    combo->setMinimumWidth(std::max(combo->minimumWidth(), need.width()));
}
