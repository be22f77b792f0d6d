// A small VINES client library for the wrapper's tests. Controls beside the
// VINES names let a test choose the logged-in user and errors, and read how
// often each function ran. Built complete and without VnsDone.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/vnsapi/vnsclient.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string g_user;
int g_formatFailures = 0;  // calls of VnsFormatSStName to fail with 151
int g_calls[8] = {};
enum { kStart, kEnd, kDone, kFormat, kVerify, kMember, kUser };
}  // namespace

EXPORT void vnstest_reset(const char* user, int formatFailures) {
    g_user = user;
    g_formatFailures = formatFailures;
    std::memset(g_calls, 0, sizeof g_calls);
}
EXPORT int vnstest_calls(int which) {
    return g_calls[which];
}

EXPORT VnsGetUserName_t VnsGetUserName;
VNSERR VnsGetUserName(char* name) {
    ++g_calls[kUser];
    std::snprintf(name, VNS_MAX_NAME, "%s", g_user.c_str());
    return 0;
}

EXPORT VnsStartStSession_t VnsStartStSession;
VNSERR VnsStartStSession(uint32_t zero1, uint32_t one, uint32_t zero2, uint32_t* session) {
    ++g_calls[kStart];
    if (zero1 != 0 || one != 1 || zero2 != 0) return 1002;
    *session = 0x51;
    return 0;
}

EXPORT VnsEndStSession_t VnsEndStSession;
VNSERR VnsEndStSession(uint32_t session) {
    ++g_calls[kEnd];
    return session == 0x51 ? 0 : 1005;
}

#ifndef VNSTEST_NO_DONE
EXPORT VnsDone_t VnsDone;
VNSERR VnsDone(void) {
    ++g_calls[kDone];
    return 0;
}
#endif

// Canonical names are the upper-case form; "NOBODY@..." does not exist.
EXPORT VnsFormatSStName_t VnsFormatSStName;
VNSERR VnsFormatSStName(uint32_t session, const char* name, char* out, uint32_t size) {
    ++g_calls[kFormat];
    if (session != 0x51) return 1005;
    if (g_formatFailures > 0) {
        --g_formatFailures;
        return VNS_ERR_RETRY;
    }
    if (std::strncmp(name, "nobody", 6) == 0) return 1001;
    uint32_t i = 0;
    for (; name[i] && i + 1 < size; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    out[i] = '\0';
    return 0;
}

EXPORT VnsVerifySPassword_t VnsVerifySPassword;
VNSERR VnsVerifySPassword(uint32_t session, const char* name, const char* password, uint32_t one) {
    ++g_calls[kVerify];
    if (session != 0x51 || one != 1) return 1005;
    return std::strcmp(name, "PS@SALES@ACME") == 0 && std::strcmp(password, "secret") == 0 ? 0
                                                                                           : 1003;
}

// Only the logged-in user "admin@..." is on ADMINLIST@SALES@ACME.
EXPORT VnsTestSStMembership_t VnsTestSStMembership;
VNSERR VnsTestSStMembership(uint32_t session, const char* user, const char* list, uint32_t one,
                            uint32_t* member) {
    ++g_calls[kMember];
    if (session != 0x51 || one != 1) return 1005;
    *member =
        std::strncmp(user, "admin@", 6) == 0 && std::strcmp(list, "ADMINLIST@SALES@ACME") == 0;
    return 0;
}
