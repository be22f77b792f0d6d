#pragma once
// The OK boxes of the NetWare administration: a string-table text with its
// "%s" filled in order, shown through the message-box hook with its string id,
// so scripted tests answer it by id.

#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

std::string FormatNetWareText(UINT id, const std::vector<std::string>& args);
int NetWareMessageBox(UINT id, const std::vector<std::string>& args = {}, UINT type = MB_OK);
// A text made by the caller, still answered by its string id.
int NetWareMessageBoxText(UINT id, const std::string& text, UINT type = MB_OK);
