#pragma once
// CMenuPopup: the Qt menu every popup is made of, so that its letters work
// as the framework's menus do. A letter that only one enabled item has runs
// that item (opens it when it is a popup), grey items with the same letter
// notwithstanding; a letter that several enabled items share moves between
// them; a letter that only grey items have is left to Qt.

#include <QMenu>

class CMenuPopup : public QMenu {
public:
    explicit CMenuPopup(QWidget* pParent = nullptr) : QMenu(pParent) {}
    CMenuPopup(const QString& title, QWidget* pParent) : QMenu(title, pParent) {}

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
