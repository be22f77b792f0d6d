#pragma once
// Ids of dialog templates, menus, tool bars, bitmaps, icons and of the few
// controls and bars that code outside their own dialog refers to. Control ids
// of one dialog live with that dialog. Kinds share numbers (menu 128, icon
// 128): the kind is in the name.

enum ResourceId : unsigned int {
    // Main frame
    IDR_MAINFRAME = 128,  // menu bar
    IDR_TOOLS_BAR = 129,
    IDR_VIEW_SELECT_BAR = 154,
    IDR_TREE_COMMANDS_BAR = 168,  // images of the view-tree commands
    IDR_SUPPORT_BAR = 171,        // image of E-Mail Support
    IDR_SEARCH_ANIMATION = 184,   // AVI
    IDR_TREE_MENU = 135,
    IDR_LIST_MULTI_MENU = 140,  // device list, check-box mode
    IDR_LIST_MENU = 141,

    // Icons
    IDI_MAINFRAME = 128,
    IDI_STATUS_ERROR = 143,
    IDI_STATUS_WARNING = 144,
    IDI_STATUS_OTHER = 145,
    IDI_FOLDER_NETWARE = 12,
    IDI_FOLDER_TCPIP = 14,

    // Bitmaps
    IDB_DEVICE_CHECKS = 132,
    IDB_VIEW_ICONS = 139,
    IDB_ABOUT = 179,
    IDB_WZ_WELCOME = 4648,  // the wizard's Welcome picture
    IDB_DEVICE_SMALL = 26018,
    IDB_DEVICE_LARGE = 26019,

    // Dialog templates
    IDD_ABOUT = 100,
    IDD_IP_SEARCH = 115,
    IDD_DEVICE_ACCESS_PAGE = 163,
    IDD_MISC_PAGE = 164,
    IDD_TIMEOUT_PAGE = 165,
    IDD_ICONS_PAGE = 166,
    IDD_IPX_SEARCH = 167,
    IDD_WRITE_ONLY_INFO = 173,
    IDD_INVALID_COMMUNITY = 111,
    IDD_SNMP_PAGE = 3020,
    IDD_TCPIP_PAGE = 3023,
    IDD_SNMP_TRAPS_PAGE = 3028,
    IDD_CHANGE_PASSWORD = 3035,
    IDD_ADV_TCPIP = 3166,
    IDD_TRAP_DEST = 3168,
    IDD_NETWORK_INFO = 175,
    IDD_PLEASE_WAIT = 5006,
    // Setup wizard pages
    IDD_WZ_WELCOME = 106,
    IDD_WZ_PROTOCOL = 4607,
    IDD_WZ_TCPIP = 4608,
    IDD_WZ_NETWARE = 4609,
    IDD_WZ_BANYAN = 4610,
    IDD_WZ_ETHERTALK = 4611,
    IDD_WZ_FINISH = 4612,
    IDD_MULTI_CONFIG = 161,  // Configure Multiple Devices

    // Controls addressed across windows
    IDC_SEARCH_ANIMATION = 155,   // in the main frame's rebar
    IDC_VIEW_COMBO = 1001,        // on the view-select bar
    IDC_PLEASE_WAIT_TEXT = 5007,  // the wait window's text and progress bar

    // Bars and status-bar panes
    IDW_MENU_BAR = 59392,
    IDW_REBAR = 59396,
    ID_INDICATOR_COUNT = 59137,
    ID_INDICATOR_PROTOCOL = 59138,
    ID_INDICATOR_VIEW = 59139,
    ID_INDICATOR_FILTER = 59140,
};
