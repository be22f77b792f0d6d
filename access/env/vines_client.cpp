/*
 * Loads the VINES client library at run time with dlopen and resolves its functions by name into
 * members. Each wrapper returns 1 or 0 and keeps the library's last error code in m_wLastError.
 * LoadApi has to succeed first, or the wrappers find null pointers and return 0. StartSession
 * opens one StreetTalk session, whose handle FormatName, VerifyPassword and IsListMember pass on.
 * The name browser is made once by a process-wide factory and reused. The destructor drops the
 * browser, ends the session and calls the library's done function before unloading.
 */
#include "access/env/vines_client.h"

#include <dlfcn.h>

#include <cstring>

#include "access/env/client_library.h"

namespace {

// A function-local static made on first use; it stays empty until SetStreetTalkNameBrowserFactory
// installs one.
StreetTalkNameBrowserFactory& BrowserFactory() {
    static StreetTalkNameBrowserFactory factory;
    return factory;
}

template <typename F>
F* Resolve(void* module, const char* name) {
    // Null when the symbol is absent.
    return reinterpret_cast<F*>(::dlsym(module, name));
}

}  // namespace

StreetTalkNameBrowserFactory SetStreetTalkNameBrowserFactory(StreetTalkNameBrowserFactory factory) {
    StreetTalkNameBrowserFactory previous = std::move(BrowserFactory());
    BrowserFactory() = std::move(factory);
    return previous;
}

CVinesClient::CVinesClient() = default;

CVinesClient::~CVinesClient() {
    // The browser is released first, while the module it was made over is still loaded; if the
    // module never loaded, nothing else is done.
    m_pNameDlg.reset();
    if (!m_hModule) return;
    if (m_bSessionStarted && m_pEndStSession) m_pEndStSession(m_hSession);
    if (m_pDone) m_pDone();
    ::dlclose(m_hModule);
}

std::string CVinesClient::LibraryPath() {
    return FindClientLibrary("CORVANE_VNSAPI", "libvnsapi.so");
}

// The module is opened once and kept, but the lookups are repeated on each call. The result is 1
// only when all seven functions resolved; a partial set leaves the found pointers in place but
// returns 0.
int CVinesClient::LoadApi() {
    if (!m_hModule) {
        const std::string path = LibraryPath();
        // An empty path means the library was not found, so nothing is opened.
        if (path.empty()) return 0;
        m_hModule = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_hModule) return 0;
    }
    m_pGetUserName = Resolve<VnsGetUserName_t>(m_hModule, "VnsGetUserName");
    m_pEndStSession = Resolve<VnsEndStSession_t>(m_hModule, "VnsEndStSession");
    m_pDone = Resolve<VnsDone_t>(m_hModule, "VnsDone");
    m_pTestSStMembership = Resolve<VnsTestSStMembership_t>(m_hModule, "VnsTestSStMembership");
    m_pStartStSession = Resolve<VnsStartStSession_t>(m_hModule, "VnsStartStSession");
    m_pVerifySPassword = Resolve<VnsVerifySPassword_t>(m_hModule, "VnsVerifySPassword");
    m_pFormatSStName = Resolve<VnsFormatSStName_t>(m_hModule, "VnsFormatSStName");
    return m_pGetUserName && m_pEndStSession && m_pDone && m_pTestSStMembership &&
                   m_pStartStSession && m_pVerifySPassword && m_pFormatSStName
               ? 1
               : 0;
}

int CVinesClient::StartSession() {
    if (!m_pGetUserName || !m_pStartStSession) return 0;
    char user[VNS_MAX_NAME] = {};
    m_wLastError = m_pGetUserName(user);
    // The last byte is forced to NUL in case the library filled the whole buffer.
    user[sizeof user - 1] = '\0';
    // A user name that comes back empty fails without any error code, before an existing session
    // is checked.
    if (m_wLastError != 0 || user[0] == '\0') return 0;
    // A second call reuses the session that is already open.
    if (m_bSessionStarted) return 1;
    m_wLastError = m_pStartStSession(0, 1, 0, &m_hSession);
    if (m_wLastError != 0) return 0;
    m_bSessionStarted = true;
    return 1;
}

int CVinesClient::FormatName(std::string& name) {
    // An empty name is left as it is and counts as success.
    if (name.empty()) return 1;
    if (!m_pFormatSStName) return 0;
    char out[VNS_FORMAT_BUFFER] = {};
    m_wLastError = m_pFormatSStName(m_hSession, name.c_str(), out, sizeof out);
    // A single retry, made only when the library returns VNS_ERR_RETRY.
    if (m_wLastError == VNS_ERR_RETRY)
        m_wLastError = m_pFormatSStName(m_hSession, name.c_str(), out, sizeof out);
    if (m_wLastError != 0) return 0;
    out[sizeof out - 1] = '\0';
    name = out;
    return 1;
}

int CVinesClient::VerifyPassword(std::string& name, const std::string& password) {
    // The result is ignored: on failure the name stays as given, and the verify call overwrites
    // m_wLastError.
    FormatName(name);
    if (!m_pVerifySPassword) return 0;
    m_wLastError = m_pVerifySPassword(m_hSession, name.c_str(), password.c_str(), 1);
    return m_wLastError == 0 ? 1 : 0;
}

int CVinesClient::IsListMember(std::string& list) {
    if (!m_pGetUserName || !m_pTestSStMembership) return 0;
    char user[VNS_MAX_NAME] = {};
    m_wLastError = m_pGetUserName(user);
    user[sizeof user - 1] = '\0';
    if (m_wLastError != 0) return 0;
    // The list name is formatted in place, so the caller gets the formatted form.
    if (!FormatName(list)) return 0;
    uint32_t member = 0;
    m_wLastError = m_pTestSStMembership(m_hSession, user, list.c_str(), 1, &member);
    if (m_wLastError != 0) return 0;
    return member != 0 ? 1 : 0;
}

int CVinesClient::HasAdminRights(const std::string& streetTalkName) {
    const auto at = streetTalkName.find('@');
    // A name without '@' returns 1 with no check. Otherwise, for example, "P@G@O" gives the list
    // "AdminList@G@O".
    if (at == std::string::npos) return 1;
    // Members of AdminList@<group>@<org> manage that group's print services.
    std::string list = "AdminList" + streetTalkName.substr(at);
    return IsListMember(list);
}

int CVinesClient::Browse(BYTE mode, std::string& name) {
    // Made once with parent 0 and reused for later browses. With no factory, or a null browser,
    // the result is 0.
    if (!m_pNameDlg) {
        if (!BrowserFactory()) return 0;
        m_pNameDlg = BrowserFactory()(m_hModule, 0);
        if (!m_pNameDlg) return 0;
    }
    m_pNameDlg->SetMode(mode);
    // A cancelled browse leaves name unchanged.
    if (!m_pNameDlg->RunModal()) return 0;
    name = m_pNameDlg->GetSelectedName();
    return 1;
}

int CVinesClient::BrowseUserName(std::string& name) {
    return Browse(VNS_STDA_USERS, name);
}

int CVinesClient::BrowsePrintService(std::string& name) {
    return Browse(VNS_STDA_PRINT_SERVICES, name);
}
