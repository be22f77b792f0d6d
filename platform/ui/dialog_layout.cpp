/*
 * Builds a dialog's controls row by row in a two-column grid on the dialog's widget. Each Add call
 * makes or takes a control, parents it to the dialog, registers it with the dialog under its id
 * and places it on the next grid row. A labelled control puts its label in column 0 and the
 * control in column 1, while text, checks, radios and the button row span both columns. Margins,
 * spacing and sizes are given in dialog units and converted to pixels.
 */
#include "platform/ui/dialog_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/dialog.h"
#include "platform/ui/typing_limit.h"

namespace {
QString ToQt(const std::string& s) {
    return QString::fromStdString(s);
}
}  // namespace

// The margins are 7 dialog units and the gaps between cells are 4, each converted for its own
// axis.
CDialogRows::CDialogRows(CDialog& dlg) : m_dlg(dlg), m_grid(new QGridLayout(dlg.GetWidget())) {
    int margin = CDialog::DluToPixelsX(7);
    m_grid->setContentsMargins(margin, margin, margin, margin);
    m_grid->setHorizontalSpacing(CDialog::DluToPixelsX(4));
    m_grid->setVerticalSpacing(CDialog::DluToPixelsY(4));
}

// Registers the label under nLabelID but does not place it, so the caller chooses its cell. The
// buddy lets the label's mnemonic move focus to the control.
QLabel* CDialogRows::Label(const std::string& text, int nLabelID, QWidget* buddy) {
    auto* label = new QLabel(ToQt(text), m_dlg.GetWidget());
    if (buddy) label->setBuddy(buddy);
    m_dlg.AddControl(nLabelID, label);
    return label;
}

QLabel* CDialogRows::AddText(int nID, const std::string& text) {
    auto* label = new QLabel(ToQt(text), m_dlg.GetWidget());
    label->setWordWrap(true);
    m_dlg.AddControl(nID, label);
    m_grid->addWidget(label, m_row++, 0, 1, 2);
    return label;
}

// The label and the control share one row because m_row advances only after the control is placed.
// An empty label leaves column 0 blank and registers no label.
void CDialogRows::AddRow(int nID, const std::string& label, QWidget* control, int nLabelID) {
    control->setParent(m_dlg.GetWidget());
    if (!label.empty()) m_grid->addWidget(Label(label, nLabelID, control), m_row, 0);
    m_dlg.AddControl(nID, control);
    m_grid->addWidget(control, m_row++, 1);
}

// Same placement as the overload above, but the dialog takes ownership of the wrapper and
// registers it together with the control.
void CDialogRows::AddRow(int nID, const std::string& label, std::unique_ptr<CWnd> wrapper, QWidget* control,
                         int nLabelID) {
    control->setParent(m_dlg.GetWidget());
    if (!label.empty()) m_grid->addWidget(Label(label, nLabelID, control), m_row, 0);
    m_dlg.AddControl(nID, std::move(wrapper), control);
    m_grid->addWidget(control, m_row++, 1);
}

// The row is added first so that GetEdit can find a wrapper registered under nID. With a wrapper,
// its LimitText applies; without one, a CTypingLimit validator limits only typed or pasted text,
// counted in UTF-8 bytes. A maxChars of zero or less sets no limit.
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
    // A non-editable combo starts with no current item, so it shows empty until the program picks
    // one.
    if (!editable) combo->setCurrentIndex(-1);
    return combo;
}

QListWidget* CDialogRows::AddList(int nID, const std::string& label, int heightDlu, int nLabelID) {
    auto* list = new QListWidget;
    list->setMinimumHeight(CDialog::DluToPixelsY(heightDlu));
    AddRow(nID, label, list, nLabelID);
    return list;
}

QCheckBox* CDialogRows::AddCheck(int nID, const std::string& text) {
    auto* box = new QCheckBox(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, box);
    m_grid->addWidget(box, m_row++, 0, 1, 2);
    return box;
}

QRadioButton* CDialogRows::AddRadio(int nID, const std::string& text) {
    auto* radio = new QRadioButton(ToQt(text), m_dlg.GetWidget());
    m_dlg.AddControl(nID, radio);
    m_grid->addWidget(radio, m_row++, 0, 1, 2);
    return radio;
}

// A stretch pushes the buttons to the right. Only the first pair becomes the default button, every
// button is at least 50 dialog units wide, and the whole row spans both columns.
void CDialogRows::AddButtons(std::initializer_list<std::pair<int, std::string>> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bool first = true;
    for (const auto& [id, text] : buttons) {
        auto* b = new QPushButton(ToQt(text), m_dlg.GetWidget());
        b->setMinimumWidth(CDialog::DluToPixelsX(50));
        if (first) b->setDefault(true);
        first = false;
        m_dlg.AddControl(id, b);
        row->addWidget(b);
    }
    m_grid->addLayout(row, m_row++, 0, 1, 2);
}
