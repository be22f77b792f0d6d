#pragma once
// Template, control, help and string ids of the diagnostics sheet and its pages.

#include "platform/core/types.h"

// Page templates (their captions are the tab texts).
constexpr UINT IDD_DIAG_PRINT_SERVER = 3401;
constexpr UINT IDD_DIAG_TECH_SUPPORT = 3402;
constexpr UINT IDD_DIAG_STATISTICS = 3403;
constexpr UINT IDD_DIAG_PRINTER = 3404;
constexpr UINT IDD_DIAG_NETWORK = 3405;
constexpr UINT IDD_DIAG_SYSTEM = 3406;
constexpr UINT IDD_DIAG_PJL = 3449;

// PJL page controls.
constexpr int IDC_PJL_STATUS = 3453;
constexpr int IDC_PJL_SEND = 3459;
constexpr int IDC_PJL_REQUEST = 3460;
constexpr int IDC_PJL_RESPONSE = 3462;
constexpr int IDC_PJL_CLEAR = 3463;
constexpr int IDC_PJL_PORT_LABEL = 3464;
constexpr int IDC_PJL_PORT = 3465;
constexpr int IDC_PJL_PORT_NOTE = 3468;

// Strings.
constexpr UINT IDS_PJL_CONNECT_FAILED = 5408;
constexpr UINT IDS_PJL_SEND_FAILED = 5409;
constexpr UINT IDS_PJL_RECEIVE_FAILED = 5410;
constexpr UINT IDS_PJL_NO_RESPONSE = 5411;
constexpr UINT IDS_PJL_INTRO = 5412;
constexpr UINT IDS_PJL_NO_PRINTER = 5413;
constexpr UINT IDS_PJL_ANSWER_CUT = 5414;

// Help contexts.
constexpr DWORD kHelpPjlPage = 32;
