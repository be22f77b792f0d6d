/*
 * Builds the text pieces of the status report, each line ended with CR LF, and writes them through
 * CReportFile. The section builders are plain concatenations and change nothing in the texts
 * passed in. CReportFile remembers the first failed write in m_failed and skips every later write.
 * Close succeeds only when nothing failed and the writer commits.
 */
#include "config/diagnostics/status_report.h"

#include <cstring>

#include "platform/core/text_codec.h"

const char* const kReportTitle = "Print Server Current Configuration File:\r\n";

std::string CleanStatusFileName(const std::string& deviceName) {
    std::string name = deviceName;
    for (char& c : name)
        if (std::strchr("*?.\"\\/[]:;|=, ", c) != nullptr && c != '\0') c = '_';
    return name + ".txt";
}

std::string BreakSupportLines(const std::string& text) {
    const bool utf8 = textcodec::IsValidUtf8(text);
    auto continuation = [&text](size_t i) {
        return i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    };
    std::string out;
    // Example: "a;bc" gives "a\r\nc", because the ';' becomes CR LF and the 'b' after it is
    // skipped. In UTF-8 text the skip also covers the skipped character's continuation bytes, and
    // continuation's bound check stops a ';' at the end from reading past the text.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ';') {
            out += "\r\n";
            ++i;  // the character after it goes too
            while (utf8 && continuation(i + 1)) ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ReportText(const std::string& deviceBytes) {
    // Device bytes go to UTF-8 first, and the conversion to Windows-1252 starts from that.
    return textcodec::Utf8ToEncoding(textcodec::OutsideToUtf8(deviceBytes),
                                     textcodec::Encoding::Windows1252);
}

std::string FormatReportTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[32] = {};
    // On failure the result is 24 question marks, the same width as a real time.
    if (asctime_r(&local, buffer) == nullptr) return std::string(24, '?');
    // asctime's text is 24 characters plus a newline, so cutting at 24 drops the newline.
    return std::string(buffer, strnlen(buffer, 24));
}

std::string TechSupportSection(const std::string& company, const std::string& location,
                               const std::string& phone, const std::string& support) {
    return "\r\n" + company + "\r\n" + location + "\r\nPhone:  " + phone +
           "\r\n\r\nTechnical Support:\r\nPhone:  " + support + "\r\n";
}

std::string ReportBanner(const std::string& deviceName, std::time_t when) {
    const std::string stars(50, '*');
    return "\r\n" + stars + "\r\nCurrent Print Server Settings For: " + deviceName +
           "\r\nFile Created: " + FormatReportTime(when) + "\r\n" + stars + "\r\n";
}

std::string SystemSection(const std::string& name, const std::string& description,
                          const std::string& contact, const std::string& location) {
    return "\r\nSystem Information:\r\n-------------------\r\nSystem Name:  " + name +
           "\r\nDescription:  " + description + "\r\nContact:  " + contact +
           "\r\nLocation:  " + location + "\r\n";
}

std::string PrintServerSection(const std::string (&texts)[9]) {
    static const char* const kLabels[9] = {"Product Name",     "Product Number", "Serial Number",
                                           "Hardware Address", "Cable Type",     "Date Code",
                                           "Firmware Version", "MIB Version",    "Network Speed"};
    std::string out = "\r\nPrint Server Information:\r\n-------------------------";
    // Each label is paired with texts[i] by index, so kLabels' order must match the caller's
    // array.
    for (int i = 0; i < 9; ++i) out += std::string("\r\n") + kLabels[i] + ":  " + texts[i];
    return out + "\r\n";
}

std::string NetworkSectionHeading(const std::string& protocolName) {
    return "\r\nNetwork Protocol Settings:  " + protocolName + "\r\n--------------------------\r\n";
}

bool CReportFile::Open(const std::string& path) {
    m_failed = !m_writer.Open(path);
    return !m_failed;
}

void CReportFile::Write(const std::string& text) {
    if (!m_writer.IsOpen() || m_failed) return;
    if (!m_writer.Write(text)) m_failed = true;
}

bool CReportFile::Close() {
    // Close on a writer that never opened returns false and leaves m_failed as it is.
    if (!m_writer.IsOpen()) return false;
    if (!m_writer.Commit()) m_failed = true;
    return !m_failed;
}
