#pragma once
// The length limit of an edit binds what the user types or pastes, not what
// the program puts there: a longer value read from a device stays whole, so
// writing it back unchanged does not cut it. Lengths count UTF-8 bytes, as the
// device and the files store them. An edit that holds more than the limit
// lets the user shorten it, never lengthen it.

#include <QValidator>

class QLineEdit;

class CTypingLimit : public QValidator {
public:
    CTypingLimit(QLineEdit* edit, int limit);
    void SetLimit(int limit) { m_nLimit = limit; }
    int GetLimit() const { return m_nLimit; }
    State validate(QString& input, int& pos) const override;

    // Sets an edit's text as the program, past any typing limit.
    static void SetProgramText(QLineEdit* edit, const QString& text);

private:
    int m_nLimit;
    int m_nAccepted = 0;  // bytes of the text the edit holds now
    bool m_bProgram = false;
};
