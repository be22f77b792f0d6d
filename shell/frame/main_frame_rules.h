#pragma once
// The main frame's rules without its widgets: which commands are enabled or
// checked in a given state (asked before a menu opens and when the bars
// idle), the Flags value the layout is stored as, and the rebar bands read
// from the registry.

#include <vector>

#include "platform/core/types.h"

// What the update rules look at.
struct FrameState {
    BOOL listHasFocus = FALSE;
    BOOL rowFocused = FALSE;
    BOOL multiSelect = FALSE;
    BOOL searching = FALSE;
    BOOL hasCurrentView = FALSE;
    DWORD viewType = 0;
    BOOL treeShown = FALSE;
    BOOL byPrinter = FALSE;
    BOOL toolsBarVisible = TRUE;
    BOOL viewSelectBarVisible = TRUE;
    UINT listStyle = 59411;  // the style's command: 59408 to 59411
};

struct CommandUpdate {
    BOOL handled = FALSE;  // FALSE: the frame has no rule, the command stays enabled
    BOOL enabled = TRUE;
    BOOL checked = FALSE;
    BOOL radio = FALSE;          // the check is a radio mark
    const char* text = nullptr;  // the menu text the rule sets; null keeps the table's
};

CommandUpdate GetCommandUpdate(UINT id, const FrameState& state);

// Flags in General: 0x1 tree hidden, 0x2 by printer, 0x4 multi-select,
// 0x10 List, 0x20 Large Icons, 0x40 Details or Small Icons.
DWORD EncodeFrameFlags(BOOL treeShown, BOOL byPrinter, BOOL multiSelect, UINT listStyle);
struct FrameFlags {
    BOOL treeShown = TRUE;
    BOOL byPrinter = FALSE;
    UINT listStyle = 59411;  // multi-select is never restored
};
FrameFlags DecodeFrameFlags(DWORD flags);

// One rebar band as stored under General\ControlBars\Bar<n>.
struct BandEntry {
    UINT id = 0;
    int width = 32767;
    UINT style = 0;
};
// The bars of the frame: 128 menu, 155 animation, 154 view select, 129 tools.
constexpr UINT kBarMenu = 128, kBarAnimation = 155, kBarViewSelect = 154, kBarTools = 129;
UINT DefaultBandStyle(UINT barId);
// The bands in order: position defaults for ID 0, style defaults for style
// 0, unknown and repeated bars left out, bars nobody named appended.
std::vector<BandEntry> ResolveBands(const std::vector<BandEntry>& stored);
