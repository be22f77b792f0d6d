#pragma once
// The status report of the diagnostics sheet: its file name, its sections as
// text, and the file it is written to through the guarded writer: a name that
// is no regular file is refused at Open, and the report replaces the file
// only when written whole.

#include <ctime>
#include <string>

#include "platform/registry/user_file_writer.h"

// The device name with each of * ? . " \ / [ ] : ; | = , and space made "_",
// then ".txt".
std::string CleanStatusFileName(const std::string& deviceName);
// The support text with every ";" and the character after it made a line
// break (CR LF), from the start of the text to its end. In a text that is
// UTF-8 the character after it is all of its bytes.
std::string BreakSupportLines(const std::string& text);
// A device's text (its octets) as the report holds it: the text the status
// pages show, in the ANSI code page (Windows-1252) when that holds every
// character of it, else in UTF-8.
std::string ReportText(const std::string& deviceBytes);
// The 24-character local time of the C library's time text
// ("Mon Dec 14 13:44:36 2026").
std::string FormatReportTime(std::time_t when);

extern const char* const kReportTitle;  // "Print Server Current Configuration File:\r\n"
std::string TechSupportSection(const std::string& company, const std::string& location,
                               const std::string& phone, const std::string& support);
std::string ReportBanner(const std::string& deviceName, std::time_t when);
std::string SystemSection(const std::string& name, const std::string& description,
                          const std::string& contact, const std::string& location);
// The nine texts in report order: product name, product number, serial
// number, hardware address, cable type, date code, firmware version, MIB
// version, network speed.
std::string PrintServerSection(const std::string (&texts)[9]);
std::string NetworkSectionHeading(const std::string& protocolName);

// The open report file. A write that fails is remembered, so the writer
// tells the user once at the end; a report not closed replaces nothing.
class CReportFile {
public:
    // False for a name that is no regular file or new name, or a file that
    // cannot be made.
    bool Open(const std::string& path);
    void Write(const std::string& text);
    // True when everything was written and the report put in place.
    bool Close();
    bool IsOpen() const { return m_writer.IsOpen(); }
    bool Failed() const { return m_failed; }

private:
    CUserFileWriter m_writer;
    bool m_failed = false;
};
