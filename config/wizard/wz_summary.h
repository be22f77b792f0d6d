#pragma once
// The line that opens each wizard page's section of the Finish page's
// summary: CR LF, 29 "=", CR LF.

constexpr const char* kWzSummarySeparator = "\r\n=============================\r\n";
