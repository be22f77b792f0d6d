#pragma once
// Lays a dialog out as rows: a label column and a control column, full-width
// texts and check boxes, and a button row at the bottom. Every control is
// registered in the dialog under its id as it is made (label ids are
// optional: -1 leaves a label unregistered). Sizes are in dialog units.
//
// Every placement goes through these calls, so Qt's layouts size the window
// and no two controls ever share a cell. A group is a drawn frame whose rows
// are another CDialogRows; a pair is two columns of rows with a column of
// buttons between them (the Columns page's available and displayed lists):
//
//   CDialogRows search = rows.AddGroup(-1, "Search Filters");
//   search.AddCheck(3735, "Search &Local Network");
//   search.AddListWithButtons(3731, "", 40, {{3724, "&Add..."}, {3738, "&Delete"}});
//   CDialogRows::Pair pair = rows.AddPair({{3722, "&>>"}, {3723, "&<<"}});
//   pair.left.AddListAbove(3720, "Print &Server", 50);

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDialog;
class CWnd;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class CDialogRows {
public:
    using Buttons = std::initializer_list<std::pair<int, std::string>>;
    using Controls = std::initializer_list<std::pair<int, QWidget*>>;

    explicit CDialogRows(CDialog& dlg);

    QLabel* AddText(int nID, const std::string& text);
    QLineEdit* AddEdit(int nID, const std::string& label, int maxChars = 0, int nLabelID = -1);
    QPlainTextEdit* AddMultiLineEdit(int nID, const std::string& label, int heightDlu,
                                     int nLabelID = -1);
    QComboBox* AddCombo(int nID, const std::string& label, bool editable = false,
                        int nLabelID = -1);
    QListWidget* AddList(int nID, const std::string& label, int heightDlu, int nLabelID = -1);
    // A list across the row with its label (if any) on the row above.
    QListWidget* AddListAbove(int nID, const std::string& label, int heightDlu, int nLabelID = -1);
    // A list across the row (label above, if any) with a column of buttons
    // at its right, from the top.
    QListWidget* AddListWithButtons(int nID, const std::string& label, int heightDlu,
                                    Buttons buttons, int nLabelID = -1);
    QCheckBox* AddCheck(int nID, const std::string& text);
    QRadioButton* AddRadio(int nID, const std::string& text);
    // A control made by the caller, beside a label.
    void AddRow(int nID, const std::string& label, QWidget* control, int nLabelID = -1);
    // The same with the control's own wrapper (CComboBoxEx, CTreeCtrl, ...).
    void AddRow(std::unique_ptr<CWnd> wrapper, int nID, const std::string& label, QWidget* control,
                int nLabelID = -1);
    // Controls made by the caller stacked in one cell beside one label: the
    // alternatives a page shows one at a time. The label's buddy is the first.
    void AddRow(const std::string& label, Controls controls, int nLabelID = -1);
    // Controls made by the caller side by side, from the left, in the cell
    // beside one label (an edit and its "..." button, an edit and its unit).
    // The label's buddy is the first. A null wrapper is the one the widget's
    // class gets.
    struct Cell {
        int id;
        QWidget* control;
        std::unique_ptr<CWnd> wrapper;
    };
    void AddRowAcross(const std::string& label, std::vector<Cell> cells, int nLabelID = -1);
    // A control with its own wrapper across the row, its label (if any) on
    // the row above.
    void AddRowAbove(std::unique_ptr<CWnd> wrapper, int nID, const std::string& label,
                     QWidget* control, int nLabelID = -1);
    // Controls made by the caller side by side across the row, from the left
    // ("Automatic Refresh:" [edit] minutes).
    void AddInline(Controls controls);
    // The same for controls that need a wrapper of their own (an edit that
    // filters typing); a null wrapper is the one the widget's class gets.
    void AddInlineCells(std::vector<Cell> cells);
    // Buttons right-aligned on one row; the first is the default button.
    void AddButtons(Buttons buttons);

    // A drawn frame titled text across the row; its rows are the result's.
    CDialogRows AddGroup(int nID, const std::string& text);
    // Two columns of rows across the row with the buttons between them,
    // centred in height.
    struct Pair;
    Pair AddPair(Buttons buttons);

    QGridLayout* Layout() const { return m_grid; }

private:
    CDialogRows(CDialog& dlg, QGridLayout* grid);
    // With follow the label is hidden and shown with its buddy.
    QLabel* Label(const std::string& text, int nLabelID, QWidget* buddy, bool follow = true);
    QPushButton* Button(int nID, const std::string& text);
    QBoxLayout* ButtonColumn(Buttons buttons);
    template <class Box>
    Box* Holder(int column, int span);
    void LabelAbove(const std::string& label, int nLabelID, QWidget* buddy);
    CDialog& m_dlg;
    QGridLayout* m_grid;
    int m_row = 0;
};

// A drop-down list that a later fill gives its items: wide enough now for the
// longest text it may show, so a window measured before the fill keeps room
// for every choice.
void FitComboToTexts(QComboBox* combo, const std::vector<std::string>& texts);
// Puts the buttons between each pair's columns after the left column in the
// dialog's tab order; run once the template is built.
void OrderPairTabStops(QWidget* dialog);

struct CDialogRows::Pair {
    CDialogRows left;
    CDialogRows right;
};
