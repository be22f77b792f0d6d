// The stand-in VINES client library: the StreetTalk and directory-assistance
// functions of vnsclient.h, exported by name, over the simulated directory
// named by CORVANE_VNSSIM. One mutex serialises every call. Error codes the
// callers leave open are this library's own: 1001 no such name, 1002
// malformed name or argument, 1003 wrong password, 1005 bad session.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "platform/vnsapi/streettalk.h"
#include "platform/vnsapi/vnsclient.h"

// Exports keep default visibility and C linkage, so each function can be found by its plain name.
#define VNS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace stsim;

// Codes the header leaves open; each function returns one of these or 0, unless an injected fault
// supplies another code.
constexpr VNSERR kNoName = 1001, kMalformed = 1002, kWrongPassword = 1003, kBadSession = 1005;

// Recursive, so a thread already holding the lock can take it again without deadlocking; every
// export and vnssim_reload take it.
std::recursive_mutex g_lock;
// Cached directory, valid only while g_have is true; g_root is the folder it was loaded from.
Directory g_dir;
bool g_have = false;
// Set by vnssim_reload; the next call re-reads the folder even when the path is unchanged.
bool g_reload = false;
std::string g_root;
// StreetTalk and directory-assistance sessions are kept apart, so a handle of one kind is refused
// by the other kind's functions.
std::set<uint32_t> g_sessions, g_stdaSessions;
// One counter serves both kinds, so no two open sessions share a handle.
uint32_t g_next = 0x40;

// Reloads when nothing is loaded yet, a reload was asked for, or CORVANE_VNSSIM now names another
// folder; a failed Load leaves g_have false, so each later call tries again. With the variable
// unset or empty, every call sees no directory.
Directory* Current() {
    const char* env = std::getenv("CORVANE_VNSSIM");
    const std::string root = env ? env : "";
    if (root.empty()) {
        g_have = false;
        g_root.clear();
        return nullptr;
    }
    if (!g_have || g_reload || root != g_root) {
        g_root = root;
        g_have = g_dir.Load(root);
        g_reload = false;
    }
    return g_have ? &g_dir : nullptr;
}

// Built by appending: gcc 12 at -O3 warns falsely (-Wrestrict) on "x" + string.
std::string Quote(const char* s) {
    // A null argument logs as bare null, which tells it apart from an empty string logged as two
    // quotes.
    if (!s) return "null";
    std::string out(1, '"');
    out.append(s);
    out.push_back('"');
    return out;
}

template <typename F>
VNSERR Run(const char* call, const std::string& args, F&& body) {
    // The lock spans the fault check, the body and the log, so each call's effects and its log
    // line stay together.
    std::lock_guard guard(g_lock);
    Directory* d = Current();
    int32_t code = 0;
    VNSERR rc;
    // An injected fault for this call name replaces the body entirely: its code is returned and
    // logged, and nothing the body would set is touched. Faults and logging need a loaded
    // directory; without one the body runs with d null and must refuse on its own.
    if (d && netsim::TakeFault(d->faults, call, &code))
        rc = static_cast<VNSERR>(code);
    else
        rc = body(d);
    if (d) netsim::LogCall(d->root, call, args, rc);
    return rc;
}

void Copy(char* out, size_t size, const std::string& text) {
    // snprintf truncates to size-1 bytes and always terminates; a null buffer or zero size writes
    // nothing.
    if (out && size) std::snprintf(out, size, "%s", text.c_str());
}

}  // namespace

// Re-reads the directory (a test changed it mid-run).
VNS_EXPORT void vnssim_reload(void);
// Only flags the reload; the read happens on the next exported call, under the same lock.
void vnssim_reload(void) {
    std::lock_guard guard(g_lock);
    g_reload = true;
}

VNS_EXPORT VnsGetUserName_t VnsGetUserName;
VNSERR VnsGetUserName(char* name) {
    return Run("VnsGetUserName", "", [&](Directory* d) -> VNSERR {
        // The buffer is taken to hold VNS_MAX_NAME bytes; with no directory or nobody logged in it
        // gets an empty name and the call still succeeds.
        if (!name) return kMalformed;
        Copy(name, VNS_MAX_NAME, d ? d->login : "");
        return 0;
    });
}

VNS_EXPORT VnsStartStSession_t VnsStartStSession;
VNSERR VnsStartStSession(uint32_t zero1, uint32_t one, uint32_t zero2, uint32_t* session) {
    return Run("VnsStartStSession",
               std::to_string(zero1) + "," + std::to_string(one) + "," + std::to_string(zero2),
               [&](Directory* d) -> VNSERR {
                   // A session needs both a loaded directory and a login; the three numeric
                   // arguments are only logged.
                   if (!d || d->login.empty()) return kBadSession;
                   if (!session) return kMalformed;
                   *session = g_next++;
                   g_sessions.insert(*session);
                   return 0;
               });
}

VNS_EXPORT VnsEndStSession_t VnsEndStSession;
VNSERR VnsEndStSession(uint32_t session) {
    // Ending a handle that is not open, or ending it twice, gives kBadSession.
    return Run("VnsEndStSession", std::to_string(session),
               [&](Directory*) -> VNSERR { return g_sessions.erase(session) ? 0 : kBadSession; });
}

#ifndef VNSSIM_NO_DONE
VNS_EXPORT VnsDone_t VnsDone;
VNSERR VnsDone(void) {
    // Succeeds unless a fault is injected; open sessions of either kind stay open.
    return Run("VnsDone", "", [&](Directory*) -> VNSERR { return 0; });
}
#endif

VNS_EXPORT VnsFormatSStName_t VnsFormatSStName;
VNSERR VnsFormatSStName(uint32_t session, const char* name, char* out, uint32_t size) {
    return Run("VnsFormatSStName",
               std::to_string(session) + "," + Quote(name) + "," + std::to_string(size),
               [&](Directory* d) -> VNSERR {
                   // Checks run in this order, so a bad session wins over a bad name, and an
                   // unknown name over a missing or small output buffer.
                   if (!d || !g_sessions.count(session)) return kBadSession;
                   if (!name || !WellFormed(name) || std::strlen(name) >= VNS_MAX_NAME)
                       return kMalformed;
                   const Entry* e = d->Find(name);
                   if (!e) return kNoName;
                   // The stored case is returned, so the buffer must hold that name plus its zero:
                   // for Bob@Sales@Acme, 14 characters, size must be at least 15.
                   if (!out || e->name.size() + 1 > size) return kMalformed;
                   Copy(out, size, e->name);
                   return 0;
               });
}

VNS_EXPORT VnsVerifySPassword_t VnsVerifySPassword;
VNSERR VnsVerifySPassword(uint32_t session, const char* name, const char* password, uint32_t one) {
    // The password is never logged.
    return Run("VnsVerifySPassword",
               std::to_string(session) + "," + Quote(name) + "," + std::to_string(one),
               [&](Directory* d) -> VNSERR {
                   if (!d || !g_sessions.count(session)) return kBadSession;
                   // A name that exists but is not a user is reported as unknown, the same as no
                   // entry; a null password is checked as empty.
                   const Entry* e = name ? d->Find(name) : nullptr;
                   if (!e || e->nameClass != kUserName) return kNoName;
                   return netsim::CheckPassword(e->password, password ? password : "")
                              ? 0
                              : kWrongPassword;
               });
}

VNS_EXPORT VnsTestSStMembership_t VnsTestSStMembership;
VNSERR VnsTestSStMembership(uint32_t session, const char* user, const char* list, uint32_t one,
                            uint32_t* member) {
    return Run(
        "VnsTestSStMembership",
        std::to_string(session) + "," + Quote(user) + "," + Quote(list) + "," + std::to_string(one),
        [&](Directory* d) -> VNSERR {
            if (!d || !g_sessions.count(session)) return kBadSession;
            // The list is resolved before the pointers are checked, so an unknown list reports
            // kNoName even when member or user is null.
            const Entry* e = list ? d->Find(list) : nullptr;
            if (!e || e->nameClass != kListName) return kNoName;
            if (!member || !user) return kMalformed;
            *member = 0;
            // The user need not exist in the directory: membership is only a case-insensitive
            // match against the list's stored member names, and no match leaves member at 0 with
            // success.
            for (const auto& m : e->members)
                if (netsim::EqualNoCase(m, user)) *member = 1;
            return 0;
        });
}

VNS_EXPORT VnsStartStdaSession_t VnsStartStdaSession;
VNSERR VnsStartStdaSession(uint32_t zero, uint32_t* session) {
    return Run("VnsStartStdaSession", std::to_string(zero), [&](Directory* d) -> VNSERR {
        // Unlike a StreetTalk session, a directory-assistance session needs no login.
        if (!d) return kBadSession;
        if (!session) return kMalformed;
        *session = g_next++;
        g_stdaSessions.insert(*session);
        return 0;
    });
}

VNS_EXPORT VnsEndStdaSession_t VnsEndStdaSession;
VNSERR VnsEndStdaSession(uint32_t session) {
    return Run("VnsEndStdaSession", std::to_string(session), [&](Directory*) -> VNSERR {
        return g_stdaSessions.erase(session) ? 0 : kBadSession;
    });
}

#ifndef VNSSIM_NO_STDA_NAMES
// Records: class (2 bytes, little-endian), the name at 2, the description at
// 67, zero-filled. The continuation block carries the next index (4 bytes,
// little-endian) and a more flag; the end is 0 records without error.
VNS_EXPORT VnsGetStdaNames_t VnsGetStdaNames;
VNSERR VnsGetStdaNames(uint32_t session, uint16_t call, uint8_t mode, uint8_t* count, uint16_t one,
                       const char* namePattern, const char* descriptionPattern,
                       const char* className, uint8_t* continuation, uint8_t* records) {
    return Run("VnsGetStdaNames",
               std::to_string(session) + "," + std::to_string(call) + "," + std::to_string(mode) +
                   "," + std::to_string(count ? *count : 0) + "," + std::to_string(one) + "," +
                   Quote(namePattern) + "," + Quote(descriptionPattern) + "," + Quote(className),
               [&](Directory* d) -> VNSERR {
                   if (!d || !g_stdaSessions.count(session)) return kBadSession;
                   // Only calls 1 and 3 are known; call 1 starts at entry 0, call 3 resumes at the
                   // index the previous call stored in the first four bytes of continuation.
                   if (!count || !continuation || !records || (call != 1 && call != 3))
                       return kMalformed;
                   uint32_t index = 0;
                   if (call == 3) std::memcpy(&index, continuation, 4);
                   // At most seven records per call, whatever count asks for, so records must hold
                   // min(count, 7) times VNS_STDA_RECORD bytes.
                   const size_t wanted = std::min<size_t>(*count, VNS_STDA_MAX_RECORDS);
                   // A null or empty pattern matches everything.
                   const std::string names = namePattern && *namePattern ? namePattern : "*";
                   const std::string descriptions =
                       descriptionPattern && *descriptionPattern ? descriptionPattern : "*";
                   size_t returned = 0;
                   uint32_t at = index;
                   // Modes other than users and print services list every class; className is only
                   // logged. at moves past skipped entries too, and when the buffer fills it
                   // points just after the last record returned.
                   for (; at < d->entries.size() && returned < wanted; ++at) {
                       const Entry& e = d->entries[at];
                       if (mode == VNS_STDA_USERS && e.nameClass != kUserName) continue;
                       if (mode == VNS_STDA_PRINT_SERVICES && e.nameClass != kPrintService)
                           continue;
                       if (!netsim::MatchPattern(names, e.name) ||
                           !netsim::MatchPattern(descriptions, e.description))
                           continue;
                       uint8_t* r = records + returned * VNS_STDA_RECORD;
                       // Each record is zeroed first, so the name (64 bytes from offset 2) and the
                       // description (to the record's end from offset 67) stay terminated and no
                       // bytes from earlier contents remain.
                       std::memset(r, 0, VNS_STDA_RECORD);
                       r[0] = static_cast<uint8_t>(e.nameClass & 0xFF);
                       r[1] = static_cast<uint8_t>(e.nameClass >> 8);
                       Copy(reinterpret_cast<char*>(r + VNS_STDA_NAME_OFFSET), VNS_MAX_NAME,
                            e.name);
                       Copy(reinterpret_cast<char*>(r + VNS_STDA_DESC_OFFSET),
                            VNS_STDA_RECORD - VNS_STDA_DESC_OFFSET, e.description);
                       ++returned;
                   }
                   *count = static_cast<uint8_t>(returned);
                   std::memcpy(continuation, &at, 4);
                   // The more flag only says entries remain, not that any will match, so a resumed
                   // call can return 0 records; that empty result is what ends a listing. With ten
                   // matching entries and count 7, the first call returns 7 with index 7 and flag
                   // 1, the second 3 with index 10 and flag 0.
                   continuation[4] = at < d->entries.size() ? 1 : 0;
                   return 0;
               });
}
#endif
