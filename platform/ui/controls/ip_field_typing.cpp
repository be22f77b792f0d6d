/*
 * Computes a field's new text, caret and advance flag for one typed digit by the header's rules,
 * keeping in m_run the digits typed since the last Restart.
 */
#include "platform/ui/controls/ip_field_typing.h"

#include <algorithm>

CIPFieldTyping::Result CIPFieldTyping::TypeDigit(const Field& field, char digit) {
    Result r;
    const std::string& text = field.text;
    const int size = static_cast<int>(text.size());
    if (field.selLength > 0) {
        const int start = std::clamp(field.selStart, 0, size);
        // A selection reaching past the text is cut at its end.
        const int length = std::min(field.selLength, size - start);
        r.text = text.substr(0, start) + digit + text.substr(start + length);
        r.caret = start + 1;
    } else if (text == "0") {
        r.text = std::string(1, digit);
        r.caret = 1;
    } else if (size >= kDigits) {
        // In the last field, after 192 has filled it and no move on follows, a fourth digit finds
        // a run of three and is refused; a field that is full but has a shorter run is rebuilt
        // from the run plus the digit.
        if (static_cast<int>(m_run.size()) >= kDigits) {
            r.text = text;
            r.caret = std::clamp(field.caret, 0, size);
            r.refused = true;
            return r;
        }
        r.text = m_run + digit;
        r.caret = static_cast<int>(r.text.size());
    } else {
        const int at = std::clamp(field.caret, 0, size);
        r.text = text.substr(0, at) + digit + text.substr(at);
        r.caret = at + 1;
    }
    m_run += digit;
    // The caret must end after the third digit: 12 with the caret at 0 taking a 3 gives 312 with
    // the caret at 1, and no move on.
    r.advance = static_cast<int>(r.text.size()) == kDigits && r.caret == kDigits;
    return r;
}
