#pragma once
// Named string ids of the wait window, device records, discovery and search lists.

enum DiscoveryStringId : unsigned int {
    IDS_PORT_OFFLINE = 4216,
    IDS_PORT_ONLINE = 4217,
    IDS_PORT_NO_PRINTER = 4219,
    IDS_PORT_PRINTER_ERROR = 4220,
    IDS_PORT_TONER_LOW = 4289,
    IDS_PORT_PAPER_OUT = 4290,
    IDS_PORT_PAPER_JAM = 4291,
    IDS_PORT_DOOR_OPEN = 4292,
    IDS_ERR_SEND_DISCOVERY = 5005,
    IDS_ERR_SOCKET_CREATE = 5013,
    IDS_ERR_SOCKET_BIND = 5014,
    IDS_ERR_SOCKET_BROADCAST = 5015,
    IDS_ERR_SOCKET_ASYNC = 5016,
    IDS_ERR_CANNOT_COMMUNICATE = 5018,
    IDS_ERR_NEWER_FIRMWARE = 5306,
    // The wait window's text when no caller has set one. Not 5012: that is
    // the error text "Error sending data.", which must not greet the user.
    IDS_PLEASE_WAIT_IDLE = 5990,
    IDS_COL_SYSTEM_NAME = 6010,
    IDS_SEARCHING_LOCAL = 6101,
    IDS_SEARCHING_SPECIFIC = 6102,
    IDS_READING_STATUS = 6103,
    IDS_STATUS_ERROR = 6165,
    IDS_STATUS_GOOD = 6166,
    IDS_STATUS_WARNING = 6167,
    IDS_STATUS_FW_UPDATE = 6168,
    IDS_OWN_DEVICE_TAG = 8000,
    IDS_BUILTIN_OEM_TAG = 8013,
    IDS_DISCOVERY_GROUP = 8017,
};
