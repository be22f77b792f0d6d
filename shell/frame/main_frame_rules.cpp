/*
 * Decides from a snapshot of the frame's state whether each command is enabled, checked or
 * relabelled, and converts the layout between stored and live forms. GetCommandUpdate answers one
 * id at a time and leaves ids it does not know unhandled. The flag pair packs the view options
 * into a DWORD, and ResolveBands completes a stored band list.
 */
#include "shell/frame/main_frame_rules.h"

#include <algorithm>

#include "res/command_ids.h"

namespace {

// Membership here is tested before the switch, so an id listed here never reaches a switch case.
constexpr UINT kDeviceCommands[] = {
    ID_DEVICE_CONFIGURATION,      ID_DEVICE_CONFIG_WIZARD,  ID_DEVICE_STATUS,
    ID_DEVICE_PRINT_CONFIG_SHEET, ID_DEVICE_RESTORE_CONFIG, ID_DEVICE_SAVE_CONFIG,
    ID_DEVICE_WHATS_WRONG,        ID_DEVICE_RESET,          ID_DEVICE_ENTER_IP};

// Default band order; ResolveBands fills a stored id of 0 with the bar at the same position here.
constexpr UINT kDefaultBars[4] = {kBarMenu, kBarAnimation, kBarViewSelect, kBarTools};

// Marking the update handled makes the caller apply it; any nonzero on becomes TRUE.
CommandUpdate Enabled(BOOL on) {
    CommandUpdate u;
    u.handled = TRUE;
    u.enabled = on ? TRUE : FALSE;
    return u;
}

CommandUpdate Checked(BOOL on, BOOL radio = FALSE) {
    CommandUpdate u;
    u.handled = TRUE;
    u.checked = on ? TRUE : FALSE;
    u.radio = radio;
    return u;
}

}  // namespace

CommandUpdate GetCommandUpdate(UINT id, const FrameState& s) {
    if (std::find(std::begin(kDeviceCommands), std::end(kDeviceCommands), id) !=
        std::end(kDeviceCommands)) {
        // With the list focused, multi-select mode enables only reset; otherwise every device
        // command needs a focused row.
        CommandUpdate u =
            Enabled(s.listHasFocus && (s.multiSelect ? id == ID_DEVICE_RESET : s.rowFocused));
        // Reset acts on every checked device in multi-select mode, and says so.
        if (id == ID_DEVICE_RESET)
            u.text = s.multiSelect ? "&Reset Selected Devices" : "&Reset\tAlt+R";
        return u;
    }
    switch (id) {
        case ID_DEVICE_MULTI_CONFIG:
            return Enabled(s.listHasFocus && s.multiSelect);
        case ID_TOOLS_TELNET:
        case ID_TOOLS_HTTP:
        case ID_DEVICE_SETUP_UNLISTED_IP:
        case ID_FILE_SAVE_IP_ADDRESSES:
            return Enabled(s.hasCurrentView && s.viewType == 6);
        case ID_SEARCH:
            // Any of the low three bits enables search: view type 6 gives 6 & 7 = 6, enabled; type
            // 8 gives 0, disabled.
            return Enabled(s.hasCurrentView && (s.viewType & 0x7) != 0);
        case ID_STOP:
            return Enabled(s.searching);
        case ID_VIEW_REFRESH_LIST:
            return Enabled(!s.searching);
        case ID_VIEW_SHOW_TREE:
            return Checked(s.treeShown);
        case ID_VIEW_BY_PRINTER:
            return Checked(s.byPrinter);
        case ID_VIEW_MULTI_SELECT:
            return Checked(s.multiSelect);
        case ID_VIEW_TOOLS_BAR:
            return Checked(s.toolsBarVisible);
        case ID_VIEW_VIEW_SELECT_BAR:
            return Checked(s.viewSelectBarVisible);
        case ID_VIEW_SMALLICON:
        case ID_VIEW_LARGEICON:
        case ID_VIEW_LIST:
        case ID_VIEW_DETAILS:
            // Radio check: only the style command equal to listStyle is checked.
            return Checked(s.listStyle == id, TRUE);
        case ID_VIEW_LINEUP:
            return Enabled(s.listStyle == ID_VIEW_LARGEICON || s.listStyle == ID_VIEW_LIST);
        default:
            return CommandUpdate{};
    }
}

// Bit 0x1 marks the tree hidden, and exactly one style bit is set. Example: tree shown, by
// printer, details gives 0x2 | 0x40 = 0x42; small icon also stores 0x40.
DWORD EncodeFrameFlags(BOOL treeShown, BOOL byPrinter, BOOL multiSelect, UINT listStyle) {
    DWORD flags = 0;
    if (!treeShown) flags |= 0x1;
    if (byPrinter) flags |= 0x2;
    if (multiSelect) flags |= 0x4;
    if (listStyle == ID_VIEW_LIST)
        flags |= 0x10;
    else if (listStyle == ID_VIEW_LARGEICON)
        flags |= 0x20;
    else
        flags |= 0x40;
    return flags;
}

FrameFlags DecodeFrameFlags(DWORD flags) {
    FrameFlags f;
    f.treeShown = (flags & 0x1) ? FALSE : TRUE;
    f.byPrinter = (flags & 0x2) ? TRUE : FALSE;
    // A word with no style bit reads as details, as 0x40 does.
    f.listStyle = (flags & 0x10)   ? ID_VIEW_LIST
                  : (flags & 0x20) ? ID_VIEW_LARGEICON
                                   : ID_VIEW_DETAILS;
    return f;
}

UINT DefaultBandStyle(UINT barId) {
    switch (barId) {
        case kBarMenu:
            return 32;
        case kBarAnimation:
            return 34;
        default:
            return 33;
    }
}

std::vector<BandEntry> ResolveBands(const std::vector<BandEntry>& stored) {
    std::vector<BandEntry> bands;
    auto placed = [&](UINT id) {
        return std::any_of(bands.begin(), bands.end(),
                           [id](const BandEntry& b) { return b.id == id; });
    };
    // Only the first four stored entries count; an id that is not a default bar, or repeats a
    // placed one, is dropped, and animation is always 53 wide.
    for (size_t position = 0; position < stored.size() && position < 4; ++position) {
        BandEntry band = stored[position];
        if (band.id == 0) band.id = kDefaultBars[position];
        if (std::find(std::begin(kDefaultBars), std::end(kDefaultBars), band.id) ==
                std::end(kDefaultBars) ||
            placed(band.id))
            continue;
        if (band.style == 0) band.style = DefaultBandStyle(band.id);
        if (band.id == kBarAnimation) band.width = 53;
        bands.push_back(band);
    }
    // Appends each missing bar, so all four appear once. Example: stored menu, 0, menu gives menu,
    // animation, view-select, tools.
    for (UINT id : kDefaultBars)
        if (!placed(id))
            bands.push_back({id, id == kBarAnimation ? 53 : 32767, DefaultBandStyle(id)});
    return bands;
}
