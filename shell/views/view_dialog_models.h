#pragma once
// The logic of the view dialogs without widgets: Select a View (delete and
// rename rules), Create a New Folder, Specify a Device (the TCP/IP entry
// forms) and Specify Devices/Networks (NetWare entries from the bindery).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "shell/views/views_host.h"

enum ViewDialogIds : UINT {
    IDD_SPECIFY_DEVICES = 3743,
    IDD_NEW_FOLDER = 3744,
    IDD_SELECT_VIEW = 3707,
    IDD_SPECIFY_DEVICE = 3708,
    IDD_NEW_NAME = 3755,
};

// --- Select a View ------------------------------------------------------------

class CSelectViewModel {
public:
    explicit CSelectViewModel(IViewsHost& host) : m_host(host) {}

    struct Selection {
        UINT status = 5500;  // the status text
        BOOL canDelete = FALSE;
        BOOL canRename = FALSE;
    };
    // What the buttons and the status text say for a selected node (null: none).
    Selection Select(const CViewNode* node) const;
    // The question before a delete: "Delete the view "Lab"?".
    std::string DeletePrompt(const CViewNode* node) const;
    // Deletes a node the rules allow; FALSE otherwise.
    BOOL Delete(CViewNode* node);
    std::string RenamePrompt(const CViewNode* node) const;
    // Renames the node; *changed when the tree changed.
    ViewCheck Rename(CViewNode* node, const std::string& name, bool* changed);

private:
    IViewsHost& m_host;
};

// --- Create a New Folder --------------------------------------------------------

class CNewFolderModel {
public:
    explicit CNewFolderModel(IViewsHost& host) : m_host(host) {}
    // The folder icons offered: 0, 2, ..., 14.
    static std::vector<int> Icons();
    // Makes a folder with the icon under parent (null: the root).
    ViewCheck Create(const std::string& name, int icon, CViewNode* parent);
    CViewNode* GetCreated() const { return m_pCreated; }

private:
    IViewsHost& m_host;
    CViewNode* m_pCreated = nullptr;
};

// --- Specify a Device ---------------------------------------------------------

class CSpecifyDeviceModel {
public:
    enum Kind { Address = 0, DirectedBroadcast, Subnet, Multicast, File };
    // The label (3756, 3757, 3758), the edit text and whether "..." shows.
    struct KindView {
        int label;
        std::string text;
        bool browse;
    };
    static KindView ChooseKind(int kind);
    // The entry for the text, or 5003 (the program's own category).
    static ViewCheck Build(int kind, const std::string& text, std::string* entry);
    // For a file entry whose path names something that cannot be read as a
    // file (a FIFO, a folder, a file without read permission): the box text
    // naming it. "" otherwise; a missing file may be made later.
    static std::string FileProblemText(int kind, const std::string& text);
    // Four decimal parts 0 to 255.
    static bool IsDottedAddress(const std::string& text);
    // The default address file: the program folder and "qkp_addr.txt".
    static std::string DefaultFile();
};

// --- Specify Devices/Networks ---------------------------------------------------

class CSpecifyDevicesModel {
public:
    struct Entry {
        std::string text;  // serial number (and a tab and name), or "<All on Network> XXXXXXXX"
        bool network;
    };
    // Scans the bindery of the primary connection for the print servers of
    // both device-line types; 0 or the client library's code.
    int Fill();
    // Show Names: asks each device entry without a name yet (0 answered with
    // the name, 2 cancelled: the walk stops); 0, or 2 when cancelled.
    using NameQuery = std::function<int(const std::string& serial, std::string* nwName)>;
    int ShowNames(const NameQuery& query);
    // Sorted as the list box shows them.
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The chosen entries' search-list texts, in list order.
    std::vector<std::string> Add(const std::vector<int>& selected) const;

private:
    void Insert(Entry entry);
    std::vector<Entry> m_entries;
};
