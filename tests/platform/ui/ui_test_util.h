#pragma once
// Input for widget tests: mouse and key events sent straight to a widget, so
// a test drives a control without an event loop or a real pointer.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <vector>

namespace uitest {

inline void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonPress, p, b, b);
}
inline void Release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}
inline void MoveHeld(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(w, QEvent::MouseMove, p, Qt::NoButton, b);
}
inline void Click(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Press(w, p, b);
    Release(w, p, b);
}
inline void DoubleClick(QWidget* w, QPoint p) {
    Click(w, p);
    Mouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    Release(w, p);
}
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

// Each Alt+letter pressed twice, as a user does in the active window: both
// times the focus ends on the control named with the letter, so no other
// control of the window shares it (a shared letter takes turns).
struct AccessKey {
    const char* name;
    Qt::Key key;
    QWidget* control;
};
inline void ExpectEachAccessKeyReachesOne(const std::vector<AccessKey>& keys) {
    for (const AccessKey& k : keys) {
        SCOPED_TRACE(k.name);
        QWidget* control = k.control;
        while (control && control->focusProxy()) control = control->focusProxy();
        for (int press = 0; press < 2; ++press) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, k.key, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), control) << "press " << press + 1;
        }
    }
}

// A strip of solid images, one colour each, cx by cy.
inline QImage Strip(std::initializer_list<QRgb> colours, int cx, int cy) {
    QImage img(cx * static_cast<int>(colours.size()), cy, QImage::Format_ARGB32);
    int i = 0;
    for (QRgb c : colours) {
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) img.setPixel(i * cx + x, y, c);
        ++i;
    }
    return img;
}

}  // namespace uitest
