/*
 * Fills string-table texts with the caller's arguments and shows them in message boxes keyed by
 * the same string id.
 */
#include "netware/nw_message.h"

#include <cstring>

#include "platform/core/text_codec.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_table.h"

std::string FormatNetWareText(UINT id, const std::vector<std::string>& args) {
    const std::string format = LoadString(id).value_or(std::string());
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' that ends the text is copied as is.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && format[end] == 'l') ++end;
        // An unknown conversion keeps its '%' and the rest is copied as plain text, so %5s comes
        // out unchanged.
        if (end < format.size() && std::strchr("sicud", format[end])) {
            if (next < args.size()) out += textcodec::OutsideToUtf8(args[next]);
            // next advances even when there is no argument, so later fields keep their positions.
            ++next;
            i = end;
        } else {
            out += format[i];
        }
    }
    return out;
}

int NetWareMessageBox(UINT id, const std::vector<std::string>& args, UINT type) {
    return NetWareMessageBoxText(id, FormatNetWareText(id, args), type);
}

int NetWareMessageBoxText(UINT id, const std::string& text, UINT type) {
    return AfxMessageBoxText(id, text, type);
}
