#pragma once
// Named ids of the access layer's texts (res/strings_access.txt).

enum AccessStringId : unsigned int {
    IDS_WINSOCK_INIT_FAILED = 5006,
    IDS_WINSOCK_TOO_FEW_SOCKETS = 5007,
    IDS_WINSOCK_VERSION = 5010,
    IDS_YES = 6170,
    IDS_NO = 6171,
    IDS_APP_ERROR = 8010,  // the program's own error title and fallback text
    IDS_ERROR_LOG_FILE = 8011,
};
