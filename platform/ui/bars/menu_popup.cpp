/*
 * Handles plain or Alt letter and digit keys in place of Qt's mnemonics. Only visible, enabled
 * items whose & letter matches count: one match is run through a synthesized Return, and several
 * are cycled.
 */
#include "platform/ui/bars/menu_popup.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <vector>

void CMenuPopup::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    // Shift is ignored because the character comes from the text. Ctrl or Meta leaves the key to
    // Qt.
    const Qt::KeyboardModifiers held = e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (text.size() != 1 || !text[0].isLetterOrNumber() ||
        (held != Qt::NoModifier && held != Qt::AltModifier)) {
        QMenu::keyPressEvent(e);
        return;
    }
    // Qt::Key codes for letters are the uppercase characters, so uppercasing matches the
    // mnemonic's key.
    const auto key = static_cast<Qt::Key>(text[0].toUpper().unicode());
    std::vector<QAction*> enabled;
    for (QAction* a : actions()) {
        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
        if (!mnemonic.isEmpty() && mnemonic[0].key() == key) enabled.push_back(a);
    }
    if (enabled.empty()) {
        QMenu::keyPressEvent(e);
        return;
    }
    e->accept();
    if (enabled.size() == 1) {
        // As Enter on the item: a command runs and the menus close, a popup opens.
        setActiveAction(enabled.front());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QMenu::keyPressEvent(&enter);
        return;
    }
    auto at = std::find(enabled.begin(), enabled.end(), activeAction());
    // Moves to the next match, wrapping to the first from the last match or from an active item
    // that does not match.
    setActiveAction(at == enabled.end() || at + 1 == enabled.end() ? enabled.front() : *(at + 1));
}
