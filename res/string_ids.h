#pragma once
// Named ids of string-table texts (res/strings.txt). The numbers are fixed:
// other code and stored settings refer to them.

enum StringId : unsigned int {
    IDS_MAINFRAME_TITLE = 128,          // main window title, also found by a starting copy
    IDS_ERROR_SENDING_DATA = 5012,      // the wait window's idle text, also an error message
    IDS_COMPANY_NAME = 8001,            // company; also the registry root's key
    IDS_APP_NAME = 57344,               // application name; default message-box caption
    IDS_IPADDRESS_FIELD_RANGE = 61744,  // the IP address control: value, lowest, highest
};
