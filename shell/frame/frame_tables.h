#pragma once
// Menus, tool bars and accelerators of the main window as tables. Each item
// carries its command id; choosing it posts WM_COMMAND with that id to the
// main frame, which handles it or passes it to the application object.

#include <string>
#include <vector>

#include "platform/core/types.h"

class QMenu;
class QWidget;

struct MenuItem {
    UINT id;           // 0: separator; a submenu has id 0 and children
    const char* text;  // "\t" separates the shortcut text
    std::vector<MenuItem> children = {};
};

// Menu ids.
constexpr UINT kMenuMain = 128;
constexpr UINT kMenuTree = 135;
constexpr UINT kMenuMultiSelect = 140;
constexpr UINT kMenuDevice = 141;

const std::vector<MenuItem>& MenuTable(UINT menuId);
// A pop-up menu of the table whose items post to frame.
QMenu* BuildMenu(UINT menuId, HWND frame, QWidget* parent);
// Fills menu with items (used for the menu bar's pop-ups as well).
void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, HWND frame);

// Tool bars: command ids in order, 0 a separator.
const std::vector<UINT>& ToolBarTable(UINT barId);
// Check buttons of the tools bar.
bool IsCheckButton(UINT id);

struct Accelerator {
    UINT id;
    const char* keys;  // in the toolkit's portable text form
};
const std::vector<Accelerator>& AcceleratorTable();
