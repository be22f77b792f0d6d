/*
 * Creates and links NetWare bindery objects for printing over one connection. Each public function
 * returns 0 or the client library's code. CreateBinderyQueue and CreateBinderyPrintServer both
 * look up the logged-in user, build the object step by step, and add SUPERVISOR, EVERYONE and that
 * user to its operator and user sets. A creation step that fails removes what the call made.
 * AddQueueServer and IsQueueServer read and write a queue's Q_SERVERS set, and the rest of the
 * program uses them to decide which queues a print server serves.
 */
#include "netware/bindery_admin.h"

#include <cstdio>
#include <cstring>

#include "access/env/nw_binding.h"
#include "netware/print_server_files.h"

namespace {

// Longest accepted name: the name buffers hold NW_MAX_BINDERY_NAME chars, and this leaves one for
// the terminating zero.
constexpr size_t kMaxBinderyName = NW_MAX_BINDERY_NAME - 1;
// One security byte, used for the queue's operator set and for the print server's object and every
// property made for it.
constexpr uint8_t kSecurity = 0x31;
constexpr uint8_t kTrusteeRights = 0xDF;
constexpr uint8_t kFolderMask = 0xFB;

// An exact-name scan started from id 0xFFFFFFFF. Any error from the scan, a missing object
// included, gives false.
bool Exists(uint32_t conn, const std::string& name, uint16_t type) {
    uint32_t id = 0xFFFFFFFF;
    char found[NW_MAX_BINDERY_NAME] = {};
    return NwScanBinderyObjects(conn, name.c_str(), type, &id, found) == 0;
}

// The name of the user logged in on this workstation's connection.
int LoggedInUser(uint32_t conn, std::string& user) {
    // The connection's number is needed first, because the user is looked up by that number.
    uint16_t number = 0;
    NWRC rc = NwQueryConnectionNumber(conn, &number);
    if (rc != 0) return rc;
    char name[NW_MAX_BINDERY_NAME] = {};
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t login[NW_LOGIN_TIME_SIZE] = {};
    rc = NwQueryConnectionUser(conn, number, name, &type, &id, login);
    // user is filled only on success, so a caller that checks rc never sees a partial name.
    if (rc == 0) user = name;
    return rc;
}

int AddMember(uint32_t conn, const std::string& object, uint16_t type, const char* set,
              const std::string& member, uint16_t memberType) {
    return NwAddSetMember(conn, object.c_str(), type, set, member.c_str(), memberType);
}

}  // namespace

// Order: name length, then existence (NW_ERR_OBJECT_EXISTS), then the user, then the queue in
// SYS:SYSTEM. From that point any failure removes the queue again by queueId.
int CreateBinderyQueue(const std::string& queue, uint32_t conn) {
    if (queue.size() > kMaxBinderyName) return NW_ERR_BAD_NAME;
    if (Exists(conn, queue, NW_TYPE_QUEUE)) return NW_ERR_OBJECT_EXISTS;
    std::string user;
    int rc = LoggedInUser(conn, user);
    if (rc != 0) return rc;
    uint32_t queueId = 0;
    rc = NwAddBinderyQueue(conn, queue.c_str(), NW_TYPE_QUEUE, 0, "SYS:SYSTEM", &queueId);
    if (rc != 0) return rc;
    rc = NwSetPropertySecurity(conn, queue.c_str(), NW_TYPE_QUEUE, "Q_OPERATORS", kSecurity);
    if (rc == 0) {
        rc = AddMember(conn, queue, NW_TYPE_QUEUE, "Q_OPERATORS", "SUPERVISOR", NW_TYPE_USER);
        // When the user is someone other than SUPERVISOR, only the user's addition decides rc, and
        // the result of adding SUPERVISOR is overwritten.
        if (user != "SUPERVISOR")
            rc = AddMember(conn, queue, NW_TYPE_QUEUE, "Q_OPERATORS", user, NW_TYPE_USER);
    }
    if (rc == 0) {
        // The EVERYONE result is ignored, so only adding the user to Q_USERS can fail this step.
        AddMember(conn, queue, NW_TYPE_QUEUE, "Q_USERS", "EVERYONE", NW_TYPE_GROUP);
        rc = AddMember(conn, queue, NW_TYPE_QUEUE, "Q_USERS", user, NW_TYPE_USER);
    }
    // Any failure after the queue exists removes it by id, so no half-made queue is left.
    if (rc != 0) NwRemoveBinderyQueue(conn, queueId);
    return rc;
}

int CreateBinderyPrintServer(const std::string& printServer, uint32_t conn) {
    if (printServer.size() > kMaxBinderyName) return NW_ERR_BAD_NAME;
    // An existing print server counts as success and is left as it is.
    if (Exists(conn, printServer, NW_TYPE_PRINT_SERVER)) return 0;
    const char* name = printServer.c_str();
    const uint16_t type = NW_TYPE_PRINT_SERVER;
    int rc = NwAddBinderyObject(conn, name, type, 0, kSecurity);
    if (rc != 0) return rc;
    std::string user;
    // A failed user lookup leaves rc non-zero, which skips every later step and leads to the
    // object's removal at the end.
    rc = LoggedInUser(conn, user);
    // One zeroed segment serves both writes: IDENTIFICATION gets all zeros, and only byte 4 is set
    // before the ACCOUNT_BALANCE write.
    uint8_t segment[NW_SEGMENT_SIZE] = {};
    if (rc == 0) rc = NwAddProperty(conn, name, type, "PS_USERS", 2, kSecurity);
    if (rc == 0) rc = NwAddProperty(conn, name, type, "PS_OPERATORS", 2, kSecurity);
    if (rc == 0) rc = NwAddProperty(conn, name, type, "IDENTIFICATION", 0, kSecurity);
    if (rc == 0) rc = NwWritePropertySegment(conn, name, type, "IDENTIFICATION", 1, segment, 0);
    if (rc == 0) rc = NwSetObjectPassword(conn, name, type, "", "");
    if (rc == 0) rc = NwAddProperty(conn, name, type, "ACCOUNT_BALANCE", 0, kSecurity);
    if (rc == 0) {
        // Balance 0, credit limit 0x80000000, high-low.
        segment[4] = 0x80;
        rc = NwWritePropertySegment(conn, name, type, "ACCOUNT_BALANCE", 1, segment, 0);
    }
    uint32_t id = 0;
    if (rc == 0) rc = NwLookUpObjectId(conn, name, type, &id);
    bool folderMade = false;
    char folder[64] = {};
    if (rc == 0) {
        // The folder name is SwapBytes32 of the object id as eight upper-case hex digits under
        // SYS:SYSTEM.
        std::snprintf(folder, sizeof folder, "SYS:SYSTEM/%08X", SwapBytes32(id));
        rc = NwMakeDirectory(conn, 0, folder, kFolderMask);
        // Records whether this call made the folder, so cleanup removes the folder only in that
        // case.
        folderMade = rc == 0;
    }
    if (rc == 0) rc = NwGrantDirectoryTrustee(conn, 0, folder, id, kTrusteeRights);
    if (rc == 0) {
        AddMember(conn, printServer, type, "PS_OPERATORS", "SUPERVISOR", NW_TYPE_USER);
        rc = AddMember(conn, printServer, type, "PS_OPERATORS", user, NW_TYPE_USER);
        // Already being a member is success here, as when the user is SUPERVISOR and was just
        // added.
        if (rc == NW_ERR_ALREADY_MEMBER) rc = 0;
    }
    if (rc == 0) {
        AddMember(conn, printServer, type, "PS_USERS", "EVERYONE", NW_TYPE_GROUP);
        rc = AddMember(conn, printServer, type, "PS_USERS", user, NW_TYPE_USER);
        if (rc == NW_ERR_ALREADY_MEMBER) rc = 0;
    }
    // The object goes first, then the folder, and the folder only if this call created it.
    if (rc != 0) {
        NwRemoveBinderyObject(conn, name, type);
        if (folderMade) NwRemoveDirectory(conn, 0, folder);
    }
    return rc;
}

// Both objects must exist, and a failed scan returns its code. Membership is added only on
// NW_ERR_NOT_MEMBER. An existing member gives 0 from the test, and any other test code is returned
// as it is.
int AddQueueServer(const std::string& queue, const std::string& printServer, uint32_t conn) {
    uint32_t id = 0xFFFFFFFF;
    char found[NW_MAX_BINDERY_NAME] = {};
    int rc = NwScanBinderyObjects(conn, queue.c_str(), NW_TYPE_QUEUE, &id, found);
    if (rc != 0) return rc;
    id = 0xFFFFFFFF;
    rc = NwScanBinderyObjects(conn, printServer.c_str(), NW_TYPE_PRINT_SERVER, &id, found);
    if (rc != 0) return rc;
    rc = NwTestSetMember(conn, queue.c_str(), NW_TYPE_QUEUE, "Q_SERVERS", printServer.c_str(),
                         NW_TYPE_PRINT_SERVER);
    if (rc == NW_ERR_NOT_MEMBER)
        rc = NwAddSetMember(conn, queue.c_str(), NW_TYPE_QUEUE, "Q_SERVERS", printServer.c_str(),
                            NW_TYPE_PRINT_SERVER);
    return rc;
}

// Reads Q_SERVERS segment by segment from 1 while more is 0xFF. The uint8_t counter wraps to 0
// after 255, which also ends the loop. A read error ends the search with 0.
int IsQueueServer(uint32_t conn, const std::string& queue, uint32_t printServerId) {
    uint8_t more = 0xFF;
    for (uint8_t segment = 1; more == 0xFF && segment != 0; ++segment) {
        uint8_t data[NW_SEGMENT_SIZE] = {};
        uint8_t flags = 0;
        if (NwReadPropertySegment(conn, queue.c_str(), NW_TYPE_QUEUE, "Q_SERVERS", segment, data,
                                  &more, &flags) != 0)
            break;
        // Segments without bit 0x2 in flags are skipped, not searched.
        if (!(flags & 0x2)) continue;
        for (size_t i = 0; i + 4 <= sizeof data; i += 4) {
            uint32_t id;
            // Each 4-byte slot is compared raw in host order with the id. A zero slot ends that
            // segment's list.
            std::memcpy(&id, data + i, 4);
            if (id == 0) break;
            if (id == printServerId) return 1;
        }
    }
    return 0;
}
