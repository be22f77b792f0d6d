#pragma once
// CIPFieldTyping: what a digit typed into one field of the IP address control
// does, without the widget. A user who clicks anywhere in a field and types a
// whole dotted address means that address, so a digit never pushes the
// field's other digits aside, is never dropped without a beep, and never
// moves on to the next field before the field is complete:
// - a selection is replaced by the digit;
// - a field holding only "0" is no number to edit: the digit replaces it;
// - a field already holding three digits cannot take a fourth: it starts
//   over with the digits typed since the caret was placed (the run), so a
//   number typed over a full field lands whole; a run of three already
//   complete takes no more (a beep);
// - otherwise the digit goes in at the caret;
// - the control moves on to the next field only when the field then holds
//   three digits with the caret after the last one (the control refuses a
//   value over the field's range first).

#include <string>

class CIPFieldTyping {
public:
    struct Field {
        std::string text;
        int caret = 0;
        int selStart = 0;  // selLength 0: no selection
        int selLength = 0;
    };
    struct Result {
        std::string text;
        int caret = 0;
        bool advance = false;
        bool refused = false;  // nothing changes; the control beeps
    };
    static constexpr int kDigits = 3;

    // The caret was placed anew (the field took the focus, a click, a key
    // other than a digit): a new run begins.
    void Restart() { m_run.clear(); }
    Result TypeDigit(const Field& field, char digit);

private:
    std::string m_run;
};
