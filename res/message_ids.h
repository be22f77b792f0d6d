#pragma once
// The program's private window messages. WM_USER is 0x0400, WM_APP 0x8000.

enum MessageId : unsigned int {
    WM_SOCKET_NOTIFY = 1101,  // WM_USER + 77: a socket made ready, at a wait window
    WM_SNMP_NOTIFY = 2561,    // an SNMP session's notification, at a wait window

    // To the main window unless said otherwise.
    UM_STATUSLEVEL = 0x8002,  // worst status level of the listed devices
    UM_VIEWSELECTED = 0x800A,
    UM_SYNCVIEWTREE = 0x800B,
    UM_TREEPANESHOWN = 0x800C,   // wParam 1 shown, 0 hidden
    UM_VIEWSCHANGED = 0x800D,    // wParam: node to select, or 0
    UM_COLUMNSCHANGED = 0x800E,  // posted by the device list to itself
    UM_DEVICEFOUND = 0x800F,     // WM_APP + 15: a search thread found a device (record as payload)
    UM_STATUSTEXT = 0x8010,      // wParam string id, or 0 with the text
    UM_SEARCHSTARTED = 0x8011,
    UM_SEARCHDONE = 0x8012,  // WM_APP + 18: a search thread ended
    UM_IDENTIFY = 0x8013,    // single-instance probe of a starting copy
    UM_SHOWBYPRINTER = 0x8015,
    UM_FOCUSLIST = 0x8016,  // the list takes the focus, panes and commands as after a click on it
    UM_STOREWRITESKEPT = 0x8017,  // to the store report box: settings writes wait for a lock
};
