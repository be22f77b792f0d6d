/*
 * Binds the optional client library at run time. NwLoadClientLibrary finds it through
 * NwClientLibraryPath, opens it, publishes its handle in g_module and hooks the path functions
 * into netpath. Every other function resolves its export by name through LookUp at each call and
 * passes its arguments through unchanged. Without the library, or without one export, only the
 * affected call returns NW_ERR_NO_FUNCTION. The only shared state is the module handle, written
 * under a lock and read without one.
 */
#include "access/env/nw_binding.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "access/env/client_library.h"
#include "platform/netpath/network_file.h"

// NwAccessNetworkPath is installed as the netpath resolver and hands netpath's mode to the library
// as it is, so both sets of access constants must agree or an exists test could be read as a write
// test.
static_assert(netpath::kAccessExists == NW_ACCESS_EXISTS &&
              netpath::kAccessWrite == NW_ACCESS_WRITE);

namespace {

// Default file name handed to FindClientLibrary together with the environment variable.
constexpr const char* kLibraryName = "libnwapi.so";

// Null until a load succeeds and never reset; atomic so callers of the forwarders read the
// published handle without taking the load lock.
std::atomic<void*> g_module{nullptr};

// Acquire pairs with the release store in NwLoadClientLibrary; nothing is cached, so each call
// searches the module by name again, and a null handle returns null without calling dlsym.
void* LookUp(const char* symbol) {
    void* module = g_module.load(std::memory_order_acquire);
    return module ? ::dlsym(module, symbol) : nullptr;
}

}  // namespace

// Each forwarder resolves its export at every call, so a library without an
// ordinal still serves the others.
#define NW_FORWARD(n, ...)                                                   \
    do {                                                                     \
        auto* fn = reinterpret_cast<NwOrd##n##_t*>(LookUp("NwOrd" #n));      \
        return fn ? fn(__VA_ARGS__) : static_cast<NWRC>(NW_ERR_NO_FUNCTION); \
    } while (0)

// Not cached here: each load attempt asks FindClientLibrary again, and an empty result counts as
// not found.
std::string NwClientLibraryPath() {
    return FindClientLibrary("CORVANE_NWAPI", kLibraryName);
}

NWRC NwLoadClientLibrary() {
    // Serialises concurrent loads so the library is opened and the resolver installed at most
    // once.
    static std::mutex lock;
    std::lock_guard guard(lock);
    // A failed search or open leaves g_module null and returns 0 without remembering the failure,
    // so a later call tries again.
    if (!g_module.load()) {
        const std::string path = NwClientLibraryPath();
        if (path.empty()) return 0;
        // Never closed: callers keep function pointers only for one call, but
        // the library's own threads and state live as long as the process.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) return 0;
        // Published before the resolver is installed, so the resolver's first call already finds
        // the module.
        g_module.store(module, std::memory_order_release);
        // NetWare paths reach files only through the client's mapping.
        netpath::InstallResolver(&NwMapNetworkPath, &NwAccessNetworkPath);
    }
    // Runs on every call, including ones that found the library already loaded, so ordinal 1
    // executes each time; Startup tests its result against 1.
    NW_FORWARD(1);
}

// Reads the same handle LookUp uses; null means no load has succeeded yet.
void* NwClientModule() {
    return g_module.load(std::memory_order_acquire);
}

// The export writes into a 4096-byte local buffer whose size is passed with it. The text is copied
// only when the call returns 0 and localPath is not null. A null localPath thus just tests the
// mapping, and a failed call leaves *localPath untouched.
NWRC NwMapNetworkPath(const std::string& networkPath, std::string* localPath) {
    auto* fn = reinterpret_cast<NwMapPath_t*>(LookUp(NW_MAP_PATH_EXPORT));
    if (!fn) return NW_ERR_NO_FUNCTION;
    char out[4096];
    const NWRC rc = fn(networkPath.c_str(), out, sizeof out);
    if (rc == 0 && localPath) *localPath = out;
    return rc;
}

// mode is passed as received, which the static_assert above keeps in line with netpath's values.
NWRC NwAccessNetworkPath(const std::string& networkPath, uint32_t mode) {
    auto* fn = reinterpret_cast<NwAccessPath_t*>(LookUp(NW_ACCESS_PATH_EXPORT));
    return fn ? fn(networkPath.c_str(), mode) : static_cast<NWRC>(NW_ERR_NO_FUNCTION);
}

// Each forwarder expands NW_FORWARD: it looks up the export named NwOrd plus its number (NwOrd6
// here), casts it to the matching NwOrd6_t type and returns its result, or NW_ERR_NO_FUNCTION when
// the lookup gives null.
NWRC NwListConnections(uint16_t mode, uint32_t* handles, uint16_t capacity, uint16_t* count) {
    NW_FORWARD(6, mode, handles, capacity, count);
}
NWRC NwQueryConnectionKind(uint32_t conn, char* kind, char* info) {
    NW_FORWARD(7, conn, kind, info);
}
NWRC NwQueryDefaultConnection(uint32_t* conn) {
    NW_FORWARD(8, conn);
}
NWRC NwQueryServerName(uint32_t conn, char* name) {
    NW_FORWARD(9, conn, name);
}
// The last four outputs default to null in the declaration and reach ordinal 10 as given, null
// included.
NWRC NwScanBinderyObjects(uint32_t conn, const char* pattern, uint16_t type, uint32_t* objectId,
                          char* name, uint16_t* objectType, uint8_t* hasProperties, uint8_t* flags,
                          uint8_t* security) {
    NW_FORWARD(10, conn, pattern, type, objectId, name, objectType, hasProperties, flags, security);
}
NWRC NwQueryPrimaryConnection(uint32_t* conn) {
    NW_FORWARD(11, conn);
}
NWRC NwFindServerConnection(const char* server, uint16_t zero, uint32_t* conn, uint32_t reserved) {
    NW_FORWARD(12, server, zero, conn, reserved);
}
NWRC NwLookUpObjectId(uint32_t conn, const char* name, uint16_t type, uint32_t* objectId) {
    NW_FORWARD(13, conn, name, type, objectId);
}
NWRC NwRemoveBinderyQueue(uint32_t conn, uint32_t queueId) {
    NW_FORWARD(14, conn, queueId);
}
NWRC NwLoadCodePageTables(uint32_t country, uint32_t codePage) {
    NW_FORWARD(15, country, codePage);
}
// The value written through context is a plain uint32_t handle, passed back untouched to the later
// calls that take a context parameter.
NWRC NwOpenDirContext(uint32_t* context) {
    NW_FORWARD(16, context);
}
NWRC NwUnloadCodePageTables() {
    NW_FORWARD(17);
}
NWRC NwRemoveSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                       const char* member, uint16_t memberType) {
    NW_FORWARD(18, conn, object, type, setProperty, member, memberType);
}
NWRC NwReadPropertySegment(uint32_t conn, const char* object, uint16_t type, const char* property,
                           uint8_t segment, uint8_t* data, uint8_t* more, uint8_t* propertyFlags) {
    NW_FORWARD(19, conn, object, type, property, segment, data, more, propertyFlags);
}
NWRC NwAddSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                    const char* member, uint16_t memberType) {
    NW_FORWARD(20, conn, object, type, setProperty, member, memberType);
}
NWRC NwSetPropertySecurity(uint32_t conn, const char* object, uint16_t type, const char* property,
                           uint8_t security) {
    NW_FORWARD(21, conn, object, type, property, security);
}
NWRC NwAddBinderyQueue(uint32_t conn, const char* name, uint16_t type, uint8_t zero,
                       const char* path, uint32_t* queueId) {
    NW_FORWARD(22, conn, name, type, zero, path, queueId);
}
NWRC NwQueryConnectionNumber(uint32_t conn, uint16_t* number) {
    NW_FORWARD(23, conn, number);
}
NWRC NwQueryConnectionUser(uint32_t conn, uint16_t number, char* name, uint16_t* objectType,
                           uint32_t* objectId, uint8_t* loginTime) {
    NW_FORWARD(24, conn, number, name, objectType, objectId, loginTime);
}
NWRC NwRemoveDirectory(uint32_t conn, uint8_t dirHandle, const char* path) {
    NW_FORWARD(25, conn, dirHandle, path);
}
NWRC NwRemoveBinderyObject(uint32_t conn, const char* name, uint16_t type) {
    NW_FORWARD(26, conn, name, type);
}
NWRC NwGrantDirectoryTrustee(uint32_t conn, uint8_t dirHandle, const char* path, uint32_t trusteeId,
                             uint8_t rights) {
    NW_FORWARD(27, conn, dirHandle, path, trusteeId, rights);
}
NWRC NwMakeDirectory(uint32_t conn, uint8_t dirHandle, const char* path, uint8_t accessMask) {
    NW_FORWARD(28, conn, dirHandle, path, accessMask);
}
NWRC NwSetObjectPassword(uint32_t conn, const char* name, uint16_t type, const char* oldPassword,
                         const char* newPassword) {
    NW_FORWARD(29, conn, name, type, oldPassword, newPassword);
}
NWRC NwWritePropertySegment(uint32_t conn, const char* name, uint16_t type, const char* property,
                            uint8_t segment, const uint8_t* data, uint8_t more) {
    NW_FORWARD(30, conn, name, type, property, segment, data, more);
}
NWRC NwAddProperty(uint32_t conn, const char* name, uint16_t type, const char* property,
                   uint8_t flags, uint8_t security) {
    NW_FORWARD(31, conn, name, type, property, flags, security);
}
NWRC NwAddBinderyObject(uint32_t conn, const char* name, uint16_t type, uint8_t flags,
                        uint8_t security) {
    NW_FORWARD(32, conn, name, type, flags, security);
}
NWRC NwTestSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                     const char* member, uint16_t memberType) {
    NW_FORWARD(33, conn, object, type, setProperty, member, memberType);
}
NWRC NwScanNetworkNames(uint32_t* handle, uint16_t kind, const char* name, uint32_t flag,
                        uint32_t level, char* out, uint32_t reserved) {
    NW_FORWARD(34, handle, kind, name, flag, level, out, reserved);
}
NWRC NwQueryCurrentTree(char* tree, uint8_t* loggedIn) {
    NW_FORWARD(35, tree, loggedIn);
}
// Ordinals need not be consecutive: each forwarder names its number explicitly, so this one uses
// 37 after 35 above.
NWRC NwGetDirContextValue(uint32_t context, uint32_t key, void* value) {
    NW_FORWARD(37, context, key, value);
}
NWRC NwSetDirContextValue(uint32_t context, uint32_t key, const void* value) {
    NW_FORWARD(38, context, key, value);
}
NWRC NwQueryDirUserName(uint32_t context, char* userName) {
    NW_FORWARD(39, context, userName);
}
NWRC NwReadDirObject(uint32_t context, const char* name, uint32_t zero1, uint8_t zero2, void* zero3,
                     int32_t* iteration, void* reserved) {
    NW_FORWARD(40, context, name, zero1, zero2, zero3, iteration, reserved);
}
NWRC NwQueryDirRights(uint32_t context, const char* subject, const char* object,
                      const char* attribute, uint32_t* rights) {
    NW_FORWARD(41, context, subject, object, attribute, rights);
}
NWRC NwCloseDirContext(uint32_t context) {
    NW_FORWARD(42, context);
}
// The buffer comes back as a uint32_t handle, not a pointer, and is passed back untouched to
// ordinals 45 to 48.
NWRC NwAllocResultBuffer(uint32_t size, uint32_t* buffer) {
    NW_FORWARD(44, size, buffer);
}
NWRC NwFreeResultBuffer(uint32_t buffer) {
    NW_FORWARD(45, buffer);
}
NWRC NwListSubordinates(uint32_t context, const char* container, const char* className,
                        const char* filter, int32_t* iteration, uint32_t buffer) {
    NW_FORWARD(46, context, container, className, filter, iteration, buffer);
}
NWRC NwCountResultObjects(uint32_t context, uint32_t buffer, uint32_t* count) {
    NW_FORWARD(47, context, buffer, count);
}
// name and className are caller-sized char buffers; this layer adds no length check of its own.
NWRC NwNextResultObject(uint32_t context, uint32_t buffer, char* name, uint32_t* attributeCount,
                        char* className) {
    NW_FORWARD(48, context, buffer, name, attributeCount, className);
}
NWRC NwCreatePrintServerObject(uint32_t mode, uint32_t contextOrConn, const char* name) {
    NW_FORWARD(49, mode, contextOrConn, name);
}
NWRC NwCreatePrinterObject(uint32_t mode, uint32_t context, const char* container, const char* name,
                           uint16_t* value) {
    NW_FORWARD(50, mode, context, container, name, value);
}
NWRC NwCreatePrintQueueObject(uint32_t mode, uint32_t context, const char* queue,
                              const char* volume) {
    NW_FORWARD(51, mode, context, queue, volume);
}
// The scan handle written by ordinal 52 is what NwNextPrintServerValue and NwEndPrintServerScan
// take; each of the three resolves its own ordinal.
NWRC NwFirstPrintServerValue(uint32_t mode, uint32_t context, const char* server,
                             uint32_t attribute, uint32_t* scan, NwPsValue* value) {
    NW_FORWARD(52, mode, context, server, attribute, scan, value);
}
NWRC NwNextPrintServerValue(uint32_t scan, const char* server, NwPsValue* value) {
    NW_FORWARD(53, scan, server, value);
}
NWRC NwEndPrintServerScan(uint32_t scan) {
    NW_FORWARD(54, scan);
}
// The same scan pattern for printers, with ordinals 55 to 57.
NWRC NwFirstPrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                         uint32_t attribute, uint32_t* scan, NwPsValue* value) {
    NW_FORWARD(55, mode, context, server, printer, attribute, scan, value);
}
NWRC NwNextPrinterValue(uint32_t scan, const char* printer, NwPsValue* value) {
    NW_FORWARD(56, scan, printer, value);
}
NWRC NwEndPrinterScan(uint32_t scan) {
    NW_FORWARD(57, scan);
}
NWRC NwFindPrintServerObject(uint32_t mode, uint32_t context, const char* name) {
    NW_FORWARD(58, mode, context, name);
}
NWRC NwDeletePrintServerObject(uint32_t mode, uint32_t context, const char* name) {
    NW_FORWARD(59, mode, context, name);
}
NWRC NwAddPrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                       uint32_t attribute, const NwPsValue* value) {
    NW_FORWARD(60, mode, context, server, printer, attribute, value);
}
NWRC NwRemovePrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                          uint32_t attribute, const NwPsValue* value) {
    NW_FORWARD(61, mode, context, server, printer, attribute, value);
}
NWRC NwAddPrintQueueValue(uint32_t mode, uint32_t contextOrConn, const char* queue,
                          uint32_t attribute, const NwPsValue* value) {
    NW_FORWARD(62, mode, contextOrConn, queue, attribute, value);
}
NWRC NwReadPrintQueueValue(uint32_t mode, uint32_t context, const char* queue, uint32_t attribute,
                           void* reserved, NwPsValue* value) {
    NW_FORWARD(63, mode, context, queue, attribute, reserved, value);
}
NWRC NwConnectFileServer(uint32_t conn, const char* server, uint16_t zero, uint32_t* newConn) {
    NW_FORWARD(64, conn, server, zero, newConn);
}
NWRC NwSetPrintServerPassword(uint32_t context, uint32_t zero, const char* server,
                              const char* oldPassword, const char* newPassword) {
    NW_FORWARD(66, context, zero, server, oldPassword, newPassword);
}
// Ordinal 67; like every forwarder, it returns NW_ERR_NO_FUNCTION when the module or the export is
// missing.
NWRC NwCheckPrintServerPassword(uint32_t context, const char* server, const char* password,
                                uint32_t zero) {
    NW_FORWARD(67, context, server, password, zero);
}
