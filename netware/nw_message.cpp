#include "netware/nw_message.h"

#include "platform/core/text_codec.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids.h"
#include "res/string_table.h"

std::string FormatNetWareText(UINT id, const std::vector<std::string>& args) {
    const std::string format = LoadString(id).value_or(std::string());
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            // Names come as the bytes the unit or the server holds.
            if (next < args.size()) out += textcodec::OutsideToUtf8(args[next]);
            ++next;
            ++i;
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
    MessageBoxRequest r;
    r.text = text;
    r.caption = LoadString(IDS_APP_NAME).value_or(std::string());
    r.type = type;
    r.stringId = id;
    r.helpId = id;
    return MessageBoxHook().ShowMessageBox(r);
}
