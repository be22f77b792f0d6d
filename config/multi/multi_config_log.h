#pragma once
// CMultiConfigLog: the results log of a multi-unit configuration, a text
// file in the program folder (string 8018) written anew by every run: a
// heading with the local time, one line per unit with its result, and the
// totals. A log that cannot be created stays silent; the command goes on. It
// goes through the guarded writer in append mode: a FIFO, device or a link to
// one in its place is refused (the log stays off) instead of being opened,
// and each line is added as it comes.

#include <ctime>
#include <functional>
#include <string>

#include "platform/core/types.h"
#include "platform/registry/user_file_writer.h"

class CMultiConfigLog {
public:
    CMultiConfigLog();
    ~CMultiConfigLog();
    CMultiConfigLog(const CMultiConfigLog&) = delete;
    CMultiConfigLog& operator=(const CMultiConfigLog&) = delete;

    void Open();
    // bTcpIp: the TCP/IP view's layout; port 0 prints none.
    void WriteResult(const std::string& address, int port, int code, BOOL bTcpIp);
    void Close(int units, int errors);
    // Asks whether to open the log (telling of the units still resetting).
    void OfferToView(int resetting);

    // The text of a result code (strings 6125 to 6138).
    static std::string ResultText(int code);
    // One result line, "\n" ending it.
    static std::string FormatResult(const std::string& address, int port, int code, BOOL bTcpIp);
    // The 24-character standard C form of a local time ("Wed Dec 16 05:55:51 2026").
    static std::string TimeText(std::time_t t);

    // The clock of the heading (tests fix it).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }
    const std::string& GetPath() const { return m_strPath; }
    int HasError() const { return m_bError; }

private:
    // Writes text with each "\n" as CR LF.
    void Write(const std::string& text);

    std::string m_strPath;
    int m_bError = 0;
    CUserFileWriter m_file;
    std::function<std::time_t()> m_clock;
};
