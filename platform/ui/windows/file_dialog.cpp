/*
 * CFileDialog packs its constructor's arguments into a request, runs it through the file-dialog
 * hook in DoModal, and keeps the chosen path, from which the name getters take their parts.
 * FileDialogNameFilters turns the framework's '|'-separated filter into Qt name filters.
 */
#include "platform/ui/windows/file_dialog.h"

#include <filesystem>

#include "platform/ui/windows/wnd.h"

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const std::string& defExt,
                         const std::string& fileName, DWORD flags, const std::string& filter,
                         CWnd* pParentWnd) {
    m_request.open = bOpenFileDialog != FALSE;
    m_request.defaultExt = defExt;
    m_request.fileName = fileName;
    m_request.flags = flags;
    m_request.filter = filter;
    // Without a parent the main window owns the dialog; with neither, the owner handle is 0.
    CWnd* owner = pParentWnd ? pParentWnd : AfxGetMainWnd();
    m_request.owner = owner ? owner->GetSafeHwnd() : 0;
}

INT_PTR CFileDialog::DoModal() {
    std::optional<std::string> path = FileDialogHook().RunFileDialog(m_request);
    // A cancelled dialog leaves the path empty, so every getter then returns an empty string.
    m_path = path.value_or(std::string());
    return path ? IDOK : IDCANCEL;
}

std::string CFileDialog::GetFileName() const {
    return std::filesystem::path(m_path).filename().string();
}

std::string CFileDialog::GetFileExt() const {
    std::string ext = std::filesystem::path(m_path).extension().string();
    // extension() keeps the dot: "a.txt" gives ".txt", returned as "txt".
    return ext.empty() ? ext : ext.substr(1);
}

std::string CFileDialog::GetFileTitle() const {
    return std::filesystem::path(m_path).stem().string();
}

std::vector<std::string> FileDialogNameFilters(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // The "<=" also keeps the empty field after a final '|': "A|*.a||" splits into "A", "*.a", ""
    // and "".
    while (pos <= filter.size()) {
        std::size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) bar = filter.size();
        parts.push_back(filter.substr(pos, bar - pos));
        pos = bar + 1;
    }
    auto trim = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    };
    std::vector<std::string> out;
    // An unpaired last field is dropped, and the empty description of the closing "||" ends the
    // list.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string desc = trim(parts[i]);
        if (desc.empty()) break;
        // The patterns field decides; a "(*.x)" in the description is only its label.
        if (!desc.empty() && desc.back() == ')') {
            std::size_t open = desc.rfind('(');
            if (open != std::string::npos) desc = trim(desc.substr(0, open));
        }
        std::string patterns;
        std::size_t p = 0;
        const std::string& field = parts[i + 1];
        while (p <= field.size()) {
            std::size_t semi = field.find(';', p);
            if (semi == std::string::npos) semi = field.size();
            std::string one = trim(field.substr(p, semi - p));
            if (one == "*.*") one = "*";
            if (!one.empty()) patterns += (patterns.empty() ? "" : " ") + one;
            p = semi + 1;
        }
        // "Text Files (*.txt)|*.txt;*.*||" gives "Text Files (*.txt *)".
        out.push_back(desc + " (" + (patterns.empty() ? "*" : patterns) + ")");
    }
    return out;
}
