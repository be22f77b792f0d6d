#pragma once
// Which search list a view gets, by the view node's Type. The TCP/IP list is
// built in; the other protocols' lists register themselves here (app/ wires
// them at start-up), so a view whose Type has no entry cannot be loaded.

#include <memory>

#include "platform/core/types.h"

class CSearchList;

// A factory gets the main frame, to which the list posts what it finds.
using SearchListFactory = std::unique_ptr<CSearchList> (*)(HWND mainFrame);

// The main frame every new search list reports to (the views manager sets it).
void SetSearchListOwner(HWND mainFrame);

// Replaces the entry of a Type (6 to 8); a null factory removes it.
void SetSearchListFactory(DWORD type, SearchListFactory factory);
BOOL HasSearchListFactory(DWORD type);
// Null when the Type has no search list.
std::unique_ptr<CSearchList> CreateSearchList(DWORD type);
