#pragma once
// CFileDialog: the framework's open/save dialog, run through the file-dialog
// hook. The filter is in the framework's form, pairs of description and
// patterns separated by '|' and ended by "||".

#include <string>
#include <vector>

#include "platform/ui/windows/hooks.h"

class CWnd;

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const std::string& defExt = {},
                const std::string& fileName = {},
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                const std::string& filter = {}, CWnd* pParentWnd = nullptr);

    void SetTitle(const std::string& title) { m_request.title = title; }
    void SetInitialDir(const std::string& dir) { m_request.initialDir = dir; }
    const FileDialogRequest& GetRequest() const { return m_request; }

    // IDOK when a file was chosen, otherwise IDCANCEL.
    INT_PTR DoModal();

    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;   // the name with its extension
    std::string GetFileExt() const;    // the extension without the dot
    std::string GetFileTitle() const;  // the name without its extension

private:
    FileDialogRequest m_request;
    std::string m_path;
};

// The Qt dialog of a request, as the default hook runs it: modes, filters,
// folder, proposed name, and with OFN_SHOWHELP a Help button that sends
// ID_HELP to the owner (0: the main window).
class QFileDialog;
void SetUpFileDialog(QFileDialog& dlg, const FileDialogRequest& r);

// Qt name filters ("Text Files (*.txt)") from the framework's filter; "*.*"
// becomes "*", which is what it means there.
std::vector<std::string> FileDialogNameFilters(const std::string& filter);
