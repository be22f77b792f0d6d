#pragma once
// Message boxes and beeps in the framework's shape. They go through the
// message-box hook (platform/ui/windows/hooks.h). A box asked from a worker thread is
// carried to the user-interface thread and answered there while the worker
// waits; so the user-interface thread must keep pumping (it does in its event
// loop and in every wait). An empty caption is the application name (string
// 57344).

#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

int AfxMessageBox(const std::string& text, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt; the id goes with the request, so scripted
// hooks match on it. nIDHelp (UINT)-1 means the prompt id.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// A string-table text formatted by the caller: the box shows text, and the id
// goes with the request as for the plain form (scripted hooks match on it).
// An empty caption is the application name.
int AfxMessageBoxText(UINT nIDPrompt, const std::string& text, UINT nType = MB_OK,
                      const std::string& caption = {});
int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType);

BOOL MessageBeep(UINT uType);

// The buttons a box type shows, in order, as result ids (IDOK, IDYES, ...).
std::vector<int> MessageBoxButtons(UINT type);
// The result of the default button (MB_DEFBUTTONn; the first when out of range).
int MessageBoxDefaultResult(UINT type);
