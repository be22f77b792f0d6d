#pragma once
// CVinesClient: the wrapper around the workstation's VINES client library
// (libvnsapi.so, looked for as the NetWare library is: CORVANE_VNSAPI, else
// beside the program). It resolves seven functions by name, all or nothing,
// keeps one StreetTalk session and the last VINES error, and opens the
// StreetTalk name browser. The browser is a dialog of a higher layer: app/
// installs a factory for it, so this layer holds only the interface.
// User-interface thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/types.h"
#include "platform/vnsapi/vnsclient.h"

// What CVinesClient needs of the StreetTalk name browser.
class IStreetTalkNameBrowser {
public:
    virtual ~IStreetTalkNameBrowser() = default;
    virtual void SetMode(BYTE mode) = 0;  // 0 user names, 2 print services
    virtual bool RunModal() = 0;          // true on OK
    virtual std::string GetSelectedName() const = 0;
};

// Creates the browser over the loaded library module; null when none can be made.
using StreetTalkNameBrowserFactory =
    std::function<std::unique_ptr<IStreetTalkNameBrowser>(void* module, HWND parent)>;
// Returns the factory in place before.
StreetTalkNameBrowserFactory SetStreetTalkNameBrowserFactory(StreetTalkNameBrowserFactory factory);

class CVinesClient {
public:
    CVinesClient();
    ~CVinesClient();
    CVinesClient(const CVinesClient&) = delete;
    CVinesClient& operator=(const CVinesClient&) = delete;

    int LoadApi();
    int StartSession();
    int FormatName(std::string& name);
    int VerifyPassword(std::string& name, const std::string& password);
    int IsListMember(std::string& list);
    int HasAdminRights(const std::string& streetTalkName);
    int BrowseUserName(std::string& name);
    int BrowsePrintService(std::string& name);
    WORD GetLastError() const { return m_wLastError; }

    // The loaded library module (for the name browser), or null.
    void* GetModule() const { return m_hModule; }
    static std::string LibraryPath();

private:
    int Browse(BYTE mode, std::string& name);

    WORD m_wLastError = 0;
    void* m_hModule = nullptr;
    uint32_t m_hSession = 0;
    bool m_bSessionStarted = false;
    std::unique_ptr<IStreetTalkNameBrowser> m_pNameDlg;
    VnsGetUserName_t* m_pGetUserName = nullptr;
    VnsEndStSession_t* m_pEndStSession = nullptr;
    VnsDone_t* m_pDone = nullptr;
    VnsTestSStMembership_t* m_pTestSStMembership = nullptr;
    VnsStartStSession_t* m_pStartStSession = nullptr;
    VnsVerifySPassword_t* m_pVerifySPassword = nullptr;
    VnsFormatSStName_t* m_pFormatSStName = nullptr;
};
