// An edit's limit binds typing only: the program may put a longer value there
// (read from a device), which the user can shorten but not lengthen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/windows/dialog.h"
#include "platform/ui/windows/dialog_layout.h"

namespace {

constexpr int IDC_TEXT = 1001, IDC_LIMITED = 1002;

class CEditDlg : public CDialog {
public:
    CEditDlg() : CDialog(4243) {}

protected:
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(IDC_TEXT, "Text:");
        rows.AddEdit(IDC_LIMITED, "Limited:", 4);
    }
};

void TypeChar(QLineEdit* e, const QString& c) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, c);
    QApplication::sendEvent(e, &press);
}

void Backspace(QLineEdit* e) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(e, &press);
}

class LimitTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.GetWidget()->show();
        m_edit = static_cast<QLineEdit*>(m_dlg.GetDlgItem(IDC_TEXT)->GetWidget());
        m_dlg.GetEdit(IDC_TEXT)->LimitText(5);
    }
    CEditDlg m_dlg;
    QLineEdit* m_edit = nullptr;
};

TEST_F(LimitTextTest, TypingStopsAtTheLimit) {
    m_edit->setFocus();
    for (const char* c : {"a", "b", "c", "d", "e", "f"}) TypeChar(m_edit, c);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "abcde");
    // The limit counts the bytes a device stores: a two-byte character does
    // not fit where one byte is left.
    Backspace(m_edit);
    TypeChar(m_edit, QString::fromUtf8("\xC3\xA9"));
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "abcd");
}

TEST_F(LimitTextTest, AProgramValueStaysWholeAndOnlyShrinks) {
    m_dlg.SetDlgItemText(IDC_TEXT, "community-of-twelve");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "community-of-twelve");
    m_edit->setFocus();
    m_edit->end(false);
    TypeChar(m_edit, "x");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "community-of-twelve");
    Backspace(m_edit);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "community-of-twelv");
    // Set by the program again, still past the limit, and unchanged.
    m_dlg.SetDlgItemText(IDC_TEXT, "another long value");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "another long value");
    // Lifting the limit lets typing go on.
    m_dlg.GetEdit(IDC_TEXT)->LimitText(0);
    m_edit->end(false);
    TypeChar(m_edit, "!");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_TEXT), "another long value!");
}

TEST_F(LimitTextTest, RowLayoutLimitsBindTypingToo) {
    auto* limited = static_cast<QLineEdit*>(m_dlg.GetDlgItem(IDC_LIMITED)->GetWidget());
    m_dlg.SetDlgItemText(IDC_LIMITED, "123456");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_LIMITED), "123456");
    limited->setFocus();
    limited->setText(QString());  // as the program, through Qt: the limit still holds typing
    for (const char* c : {"1", "2", "3", "4", "5"}) TypeChar(limited, c);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_LIMITED), "1234");
}

}  // namespace
