#pragma once
// The message boxes of the NetWare, bindery and NDS administration: a
// string-table text with its printf fields filled in order, shown through the
// platform's box with its string id, so scripted tests answer it by id.

#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

// The text of id with each printf field (%s, %i, %c, %u, %d, with or without
// l) replaced in order by the next argument. Arguments are outside bytes (the
// names the unit, the bindery or the directory holds) and are shown through
// the text codec; a field without an argument is left empty, never bare.
std::string FormatNetWareText(UINT id, const std::vector<std::string>& args);
int NetWareMessageBox(UINT id, const std::vector<std::string>& args = {}, UINT type = MB_OK);
// A text made by the caller, still answered by its string id.
int NetWareMessageBoxText(UINT id, const std::string& text, UINT type = MB_OK);
