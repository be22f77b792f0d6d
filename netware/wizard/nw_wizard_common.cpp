/*
 * Error boxes and messages built from directory error codes, and setters that store a name in a
 * directory context through a fixed, zero-filled field.
 */
#include "netware/wizard/nw_wizard_common.h"

#include <cstdio>

#include "access/env/nw_binding.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_nwwizard.h"
#include "res/string_table.h"

void NwDirectoryError(const char* format, int code) {
    char text[200];
    // The code is printed as unsigned, so a negative code shows as 32-bit hex: -606 with "%#X"
    // gives 0XFFFFFDA2. Text longer than 199 characters is cut.
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(code));
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

unsigned ObjectErrorMessage(int code) {
    switch (code) {
        case kDsInvalidName:
            return IDS_WZNW_INVALID_NAME;
        case kDsAssignFailed:
            return IDS_WZNW_ASSIGN_FAILED;
        case kDsObjectExists:
            return IDS_WZNW_OBJECT_EXISTS;
        case kDsNameTooLong:
        case kDsPartTooLong:
            return IDS_WZNW_NAME_TOO_LONG;
        // Any other code, kDsNoSuchEntry included, gets the generic creation message.
        default:
            return IDS_WZNW_CANNOT_CREATE;
    }
}

std::string FormatObjectError(int code, const std::string& name) {
    const std::string format = LoadString(ObjectErrorMessage(code)).value_or(std::string());
    std::string out;
    // Only %s and %X are replaced: %s by the name, %X by the code in bare hex (-608 gives
    // FFFFFDA0). Every other character is copied as is, and a missing string yields an empty
    // message.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out.append(name);
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'X') {
            char hex[12];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
            out.append(hex);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

unsigned ReportObjectError(int code, const std::string& name) {
    const unsigned id = ObjectErrorMessage(code);
    AfxMessageBoxText(id, FormatObjectError(code, name), MB_OK);
    return id;
}

int NwSetContextTree(unsigned context, const std::string& paddedTree) {
    char field[NW_MAX_TREE_NAME] = {};
    // At most the field size less one is copied, so the field always ends in a zero and a longer
    // tree name is cut.
    paddedTree.copy(field, sizeof field - 1);
    return NwSetDirContextValue(context, NW_CTX_TREE_NAME, field);
}

int NwSetContextName(unsigned context, const std::string& nameContext) {
    char field[NW_MAX_DN] = {};
    nameContext.copy(field, sizeof field - 1);
    return NwSetDirContextValue(context, NW_CTX_NAME_CONTEXT, field);
}
