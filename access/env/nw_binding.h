#pragma once
// The binding to the workstation's NetWare client library (libnwapi.so).
//
// The library is optional: NwLoadClientLibrary loads it once at start-up and
// keeps it for the life of the process; every forwarder looks its ordinal up
// at each call and returns NW_ERR_NO_FUNCTION (0x8806) when the library or the
// ordinal is missing, so every NetWare feature fails softly without a client.
// Where the library is looked for: the file named by CORVANE_NWAPI (a folder
// there means libnwapi.so inside it), else libnwapi.so beside the program.
//
// The forwarders hold no state beyond the module handle, which is set once
// before any worker starts; the search workers call them beside the
// user-interface thread.

#include <string>

#include "platform/nwapi/nwclient.h"

// 0 without the library, 0x8806 when it lacks ordinal 1, else ordinal 1's
// result (1 = the client is usable). Loads at most once per process.
NWRC NwLoadClientLibrary();
// The loaded module (dlopen handle), or null.
void* NwClientModule();
// Where NwLoadClientLibrary looks for the library.
std::string NwClientLibraryPath();

// The local file that stands for a network path ("\\FS\VOL\dir\file" or
// "FS\VOL\dir\file"); 0x8806 without the library or its path export.
NWRC NwMapNetworkPath(const std::string& networkPath, std::string* localPath);
// The access test for such a path (NW_ACCESS_EXISTS or NW_ACCESS_WRITE), by the
// file server's rights: 0 when allowed; 0x8806 without the library.
NWRC NwAccessNetworkPath(const std::string& networkPath, uint32_t mode);

NWRC NwListConnections(uint16_t mode, uint32_t* handles, uint16_t capacity, uint16_t* count);
NWRC NwQueryConnectionKind(uint32_t conn, char* kind, char* info);
NWRC NwQueryDefaultConnection(uint32_t* conn);
NWRC NwQueryServerName(uint32_t conn, char* name);
NWRC NwScanBinderyObjects(uint32_t conn, const char* pattern, uint16_t type, uint32_t* objectId,
                          char* name, uint16_t* objectType = nullptr,
                          uint8_t* hasProperties = nullptr, uint8_t* flags = nullptr,
                          uint8_t* security = nullptr);
NWRC NwQueryPrimaryConnection(uint32_t* conn);
NWRC NwFindServerConnection(const char* server, uint16_t zero, uint32_t* conn, uint32_t reserved);
NWRC NwLookUpObjectId(uint32_t conn, const char* name, uint16_t type, uint32_t* objectId);
NWRC NwRemoveBinderyQueue(uint32_t conn, uint32_t queueId);
NWRC NwLoadCodePageTables(uint32_t country, uint32_t codePage);
NWRC NwOpenDirContext(uint32_t* context);
NWRC NwUnloadCodePageTables();
NWRC NwRemoveSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                       const char* member, uint16_t memberType);
NWRC NwReadPropertySegment(uint32_t conn, const char* object, uint16_t type, const char* property,
                           uint8_t segment, uint8_t* data, uint8_t* more, uint8_t* propertyFlags);
NWRC NwAddSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                    const char* member, uint16_t memberType);
NWRC NwSetPropertySecurity(uint32_t conn, const char* object, uint16_t type, const char* property,
                           uint8_t security);
NWRC NwAddBinderyQueue(uint32_t conn, const char* name, uint16_t type, uint8_t zero,
                       const char* path, uint32_t* queueId);
NWRC NwQueryConnectionNumber(uint32_t conn, uint16_t* number);
NWRC NwQueryConnectionUser(uint32_t conn, uint16_t number, char* name, uint16_t* objectType,
                           uint32_t* objectId, uint8_t* loginTime);
NWRC NwRemoveDirectory(uint32_t conn, uint8_t dirHandle, const char* path);
NWRC NwRemoveBinderyObject(uint32_t conn, const char* name, uint16_t type);
NWRC NwGrantDirectoryTrustee(uint32_t conn, uint8_t dirHandle, const char* path, uint32_t trusteeId,
                             uint8_t rights);
NWRC NwMakeDirectory(uint32_t conn, uint8_t dirHandle, const char* path, uint8_t accessMask);
NWRC NwSetObjectPassword(uint32_t conn, const char* name, uint16_t type, const char* oldPassword,
                         const char* newPassword);
NWRC NwWritePropertySegment(uint32_t conn, const char* name, uint16_t type, const char* property,
                            uint8_t segment, const uint8_t* data, uint8_t more);
NWRC NwAddProperty(uint32_t conn, const char* name, uint16_t type, const char* property,
                   uint8_t flags, uint8_t security);
NWRC NwAddBinderyObject(uint32_t conn, const char* name, uint16_t type, uint8_t flags,
                        uint8_t security);
NWRC NwTestSetMember(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                     const char* member, uint16_t memberType);
NWRC NwScanNetworkNames(uint32_t* handle, uint16_t kind, const char* name, uint32_t flag,
                        uint32_t level, char* out, uint32_t reserved);
NWRC NwQueryCurrentTree(char* tree, uint8_t* loggedIn);
NWRC NwGetDirContextValue(uint32_t context, uint32_t key, void* value);
NWRC NwSetDirContextValue(uint32_t context, uint32_t key, const void* value);
NWRC NwQueryDirUserName(uint32_t context, char* userName);
NWRC NwReadDirObject(uint32_t context, const char* name, uint32_t zero1, uint8_t zero2, void* zero3,
                     int32_t* iteration, void* reserved);
NWRC NwQueryDirRights(uint32_t context, const char* subject, const char* object,
                      const char* attribute, uint32_t* rights);
NWRC NwCloseDirContext(uint32_t context);
NWRC NwAllocResultBuffer(uint32_t size, uint32_t* buffer);
NWRC NwFreeResultBuffer(uint32_t buffer);
NWRC NwListSubordinates(uint32_t context, const char* container, const char* className,
                        const char* filter, int32_t* iteration, uint32_t buffer);
NWRC NwCountResultObjects(uint32_t context, uint32_t buffer, uint32_t* count);
NWRC NwNextResultObject(uint32_t context, uint32_t buffer, char* name, uint32_t* attributeCount,
                        char* className);
NWRC NwCreatePrintServerObject(uint32_t mode, uint32_t contextOrConn, const char* name);
NWRC NwCreatePrinterObject(uint32_t mode, uint32_t context, const char* container, const char* name,
                           uint16_t* value);
NWRC NwCreatePrintQueueObject(uint32_t mode, uint32_t context, const char* queue,
                              const char* volume);
NWRC NwFirstPrintServerValue(uint32_t mode, uint32_t context, const char* server,
                             uint32_t attribute, uint32_t* scan, NwPsValue* value);
NWRC NwNextPrintServerValue(uint32_t scan, const char* server, NwPsValue* value);
NWRC NwEndPrintServerScan(uint32_t scan);
NWRC NwFirstPrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                         uint32_t attribute, uint32_t* scan, NwPsValue* value);
NWRC NwNextPrinterValue(uint32_t scan, const char* printer, NwPsValue* value);
NWRC NwEndPrinterScan(uint32_t scan);
NWRC NwFindPrintServerObject(uint32_t mode, uint32_t context, const char* name);
NWRC NwDeletePrintServerObject(uint32_t mode, uint32_t context, const char* name);
NWRC NwAddPrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                       uint32_t attribute, const NwPsValue* value);
NWRC NwRemovePrinterValue(uint32_t mode, uint32_t context, const char* server, const char* printer,
                          uint32_t attribute, const NwPsValue* value);
NWRC NwAddPrintQueueValue(uint32_t mode, uint32_t contextOrConn, const char* queue,
                          uint32_t attribute, const NwPsValue* value);
NWRC NwReadPrintQueueValue(uint32_t mode, uint32_t context, const char* queue, uint32_t attribute,
                           void* reserved, NwPsValue* value);
NWRC NwConnectFileServer(uint32_t conn, const char* server, uint16_t zero, uint32_t* newConn);
NWRC NwSetPrintServerPassword(uint32_t context, uint32_t zero, const char* server,
                              const char* oldPassword, const char* newPassword);
NWRC NwCheckPrintServerPassword(uint32_t context, const char* server, const char* password,
                                uint32_t zero);
