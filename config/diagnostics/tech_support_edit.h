#pragma once
// CTechSupportEdit: the multi-line box of the Tech Support page. It ignores
// the right mouse button: no context menu.

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

class CTechSupportEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) return event->accept();
        QPlainTextEdit::mousePressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
};
