#pragma once
// Lays a dialog out as rows: a label column and a control column, full-width
// texts and check boxes, and a button row at the bottom. Every control is
// registered in the dialog under its id as it is made (label ids are
// optional: -1 leaves a label unregistered). Sizes are in dialog units.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

class CDialog;
class CWnd;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class CDialogRows {
public:
    explicit CDialogRows(CDialog& dlg);

    QLabel* AddText(int nID, const std::string& text);
    QLineEdit* AddEdit(int nID, const std::string& label, int maxChars = 0, int nLabelID = -1);
    QPlainTextEdit* AddMultiLineEdit(int nID, const std::string& label, int heightDlu,
                                     int nLabelID = -1);
    QComboBox* AddCombo(int nID, const std::string& label, bool editable = false,
                        int nLabelID = -1);
    QListWidget* AddList(int nID, const std::string& label, int heightDlu, int nLabelID = -1);
    QCheckBox* AddCheck(int nID, const std::string& text);
    QRadioButton* AddRadio(int nID, const std::string& text);
    // A control made by the caller, beside a label.
    void AddRow(int nID, const std::string& label, QWidget* control, int nLabelID = -1);
    void AddRow(int nID, const std::string& label, std::unique_ptr<CWnd> wrapper, QWidget* control,
                int nLabelID = -1);
    // Buttons right-aligned on one row; the first is the default button.
    void AddButtons(std::initializer_list<std::pair<int, std::string>> buttons);

    QGridLayout* Layout() const { return m_grid; }

private:
    QLabel* Label(const std::string& text, int nLabelID, QWidget* buddy);
    CDialog& m_dlg;
    QGridLayout* m_grid;
    int m_row = 0;
};
