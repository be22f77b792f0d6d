/*
 * Builds the results log of a multi-unit run. Open empties the file at the program-folder path and
 * writes a heading with the local time. WriteResult appends one formatted line per unit, and Close
 * writes the unit and error totals and then commits the file. Every line goes through Write, which
 * turns each "\n" into CR LF and abandons the file on a short write. Write and Close do nothing
 * while the file is not open. Result codes become text through a fixed table of string ids, and
 * OfferToView asks whether to open the finished log.
 */
#include "config/multi/multi_config_log.h"

#include <cstdint>

#include "platform/registry/folders.h"
#include "platform/ui/windows/hooks.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_table.h"

namespace {

// A missing string gives an empty text, so Fill then finds no placeholder and the caller writes
// nothing useful instead of failing.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// The first "%i" (or "%s") of a string filled in.
std::string Fill(std::string format, const char* spec, const std::string& value) {
    // Exactly two characters are replaced, which fits "%i" and "%s". Only the first match is
    // filled, so Close calls this twice to fill two "%i" in order. A format without the spec comes
    // back unchanged.
    if (auto at = format.find(spec); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

// withPort picks the argument list that matches the format: with a port it is string, int, string,
// unsigned long; without one it is string, string, unsigned long. Output past 511 characters is
// cut by snprintf.
std::string Printf(const char* format, const std::string& a, int port, const std::string& text,
                   unsigned long code, bool withPort) {
    char buf[512];
    if (withPort)
        std::snprintf(buf, sizeof buf, format, a.c_str(), port, text.c_str(), code);
    else
        std::snprintf(buf, sizeof buf, format, a.c_str(), text.c_str(), code);
    return buf;
}

}  // namespace

// The wall clock by default; SetClock replaces it so the heading time can be fixed.
CMultiConfigLog::CMultiConfigLog() : m_clock([] { return std::time(nullptr); }) {}

CMultiConfigLog::~CMultiConfigLog() = default;

std::string CMultiConfigLog::TimeText(std::time_t t) {
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    // The day is right-aligned in three columns, so the 5th gives "Jan  5" with two spaces. The "%
    // 7" and "% 12" keep the indexes inside the tables. No line break is added here; Open appends
    // one.
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", days[tm.tm_wday % 7],
                  months[tm.tm_mon % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  1900 + tm.tm_year);
    return buf;
}

void CMultiConfigLog::Write(const std::string& text) {
    // Calls after a failed Open or after Abandon write nothing.
    if (!m_file.IsOpen()) return;
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    // A line that did not go out whole stops the log there.
    if (!m_file.Write(out)) m_file.Abandon();
}

void CMultiConfigLog::Open() {
    // Any earlier file is dropped first, so a second Open starts over.
    m_file.Abandon();
    m_strPath = GetProgramFolder() + Text(8018);
    // Written anew by each run, and appended to as each unit ends, so a run
    // cut short keeps the lines of the units it reached.
    m_bError = m_file.Open(m_strPath, CUserFileWriter::Mode::AppendEmptied) ? 0 : 1;
    if (m_bError) return;
    // The C library's time text ends in a line break, so a blank line follows.
    Write(Fill(Text(6121), "%s", TimeText(m_clock()) + "\n"));
}

// Codes outside the listed ones fall to string 6133. For example, 0 gives 6125, 3090 and 3153 both
// give 6127, and 3094 gives 6128.
std::string CMultiConfigLog::ResultText(int code) {
    UINT id = 6133;
    if (code == 0)
        id = 6125;
    else if (code >= 3073 && code <= 3075)
        id = 6126;
    else if ((code >= 3088 && code <= 3093) || code == 3095 || (code >= 3152 && code <= 3154))
        id = 6127;
    else if (code == 3094)
        id = 6128;
    else if (code == 3155)
        id = 6129;
    else if (code == 3157)
        id = 6130;
    else if (code == 3158)
        id = 6131;
    else if (code == 3160)
        id = 6132;
    else if (code == 3325)
        id = 6138;
    else if (code == 3326)
        id = 6137;
    else if (code == 3327)
        id = 6134;
    return Text(id);
}

std::string CMultiConfigLog::FormatResult(const std::string& address, int port, int code,
                                          BOOL bTcpIp) {
    // The code as the 32-bit unsigned number the device line's tools print.
    const unsigned long value = static_cast<std::uint32_t>(code);
    const std::string text = ResultText(code);
    if (bTcpIp)
        return port != 0 ? Printf("  %-15s(%i) %s (%lu)\n", address, port, text, value, true)
                         : Printf("  %-18s %s (%lu)\n", address, port, text, value, false);
    return port != 0 ? Printf("  %21s(%i) %s (%lu)\n", address, port, text, value, true)
                     : Printf("  %24s %s (%lu)\n", address, port, text, value, false);
}

void CMultiConfigLog::WriteResult(const std::string& address, int port, int code, BOOL bTcpIp) {
    Write(FormatResult(address, port, code, bTcpIp));
}

void CMultiConfigLog::Close(int units, int errors) {
    if (!m_file.IsOpen()) return;
    // Text 6122 holds two "%i": the first is filled with the unit count and the second with the
    // error count. Commit follows the last line.
    std::string s = Fill(Text(6122), "%i", std::to_string(units));
    Write(Fill(s, "%i", std::to_string(errors)));
    m_file.Commit();
}

void CMultiConfigLog::OfferToView(int resetting) {
    std::string question;
    // The resetting count comes before question 6123 only when it is non-zero.
    if (resetting != 0) question = Fill(Text(6139), "%i", std::to_string(resetting));
    question.append(Text(6123));
    // The log is opened only on a Yes answer. A failed open is reported through string 5024 in the
    // callback.
    if (AfxMessageBoxText(6123, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    LaunchHook().OpenDocument(m_strPath, [](bool ok) {
        if (!ok) AfxMessageBox(5024u, MB_OK | MB_ICONEXCLAMATION);
    });
}
