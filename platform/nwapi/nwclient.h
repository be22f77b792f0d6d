#pragma once
// The NetWare client library's interface as this system uses it: one function
// type per ordinal, in the argument order the callers pass. The binding
// (access/nw_binding) looks each ordinal up as the export "NwOrd<n>"; the
// stand-in library (platform/nwapi) defines those exports from the same types,
// so a signature that drifts on either side fails to compile.
//
// Conventions: results are 32-bit, 0 = success. Connections are small positive
// numbers; directory contexts, result buffers and scans are opaque non-zero
// numbers. Object ids and type words travel in NetWare (high-low) byte order:
// the file-server type 0x0004 is passed as the word 0x0400, and an object id's
// memory bytes are the id in network order. Optional out pointers may be null.
// Plain C, so the stand-in's exports have C linkage.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t NWRC;

// A missing library or ordinal.
#define NW_ERR_NO_FUNCTION 0x8806

// Buffer sizes, terminating zero included.
#define NW_MAX_BINDERY_NAME 48  // bindery object and property names, at most 47 characters
#define NW_MAX_DN 257           // directory (distinguished) names
#define NW_MAX_TREE_NAME 33     // tree names, padded with '_' to 32 in scans
#define NW_MAX_RESULT_NAME 129  // names taken from a result buffer
#define NW_MAX_CLASS_NAME 33    // directory class names
#define NW_SEGMENT_SIZE 128     // one property segment
#define NW_MAX_CONN_INFO 64     // connection information text
#define NW_MAX_CONNECTIONS 50   // what callers pass to NwListConnections
#define NW_LOGIN_TIME_SIZE 7

// Directory-context keys.
#define NW_CTX_FLAGS 1         // uint32_t
#define NW_CTX_NAME_CONTEXT 3  // char[NW_MAX_DN]
#define NW_CTX_TREE_NAME 11    // char[NW_MAX_TREE_NAME]
// Context flag: names are relative to the name context (else full from [Root]).
#define NW_CTX_FLAG_CANONICALIZE 0x10

// One print-services attribute value. Which fields a value uses depends on the
// attribute: the texts 4, 8, 26, 28, 31 use name; 22 and 23 use name (the print
// server, or the printer) and number (the printer number); 37 uses name
// (subject), number (right) and extra.
typedef struct NwPsValue {
    char name[NW_MAX_DN];
    char text[NW_MAX_DN];
    uint32_t number;
    uint32_t extra;
} NwPsValue;

// Print-services attributes.
#define NW_PS_ATTR_DEFAULT_QUEUE 4
#define NW_PS_ATTR_BINDERY_QUEUE 8
#define NW_PS_ATTR_PRINT_SERVER 22
#define NW_PS_ATTR_PRINTERS 23
#define NW_PS_ATTR_QUEUES 26
#define NW_PS_ATTR_TEXT 28
#define NW_PS_ATTR_QUEUE_SERVERS 31
#define NW_PS_ATTR_QUEUE_ACCESS 37

// Print-services mode argument.
#define NW_PS_BINDERY 0
#define NW_PS_DIRECTORY 1

// Codes the callers name.
#define NW_ERR_ALREADY_ATTACHED 0x8800
#define NW_ERR_NEW_EQUALS_OLD 0x89D7
#define NW_ERR_ALREADY_MEMBER 0x89E9
#define NW_ERR_NOT_MEMBER 0x89EA
#define NW_ERR_OBJECT_EXISTS 0x89EE
#define NW_ERR_BAD_NAME 0x89EF
#define NW_ERR_NO_SUCH_OBJECT 0x89FC
#define NW_ERR_TABLES_LOADED 0xFE17
#define NW_DS_ERR_NO_ACCESS (-672)
#define NW_PS_ERR_NO_PRINT_SERVER 30561
#define NW_PS_ERR_NO_MORE_VALUES 30562
#define NW_PS_ERR_NOT_STANDARD 30563

// Object type words (NetWare order).
#define NW_TYPE_USER 0x0100
#define NW_TYPE_GROUP 0x0200
#define NW_TYPE_QUEUE 0x0300
#define NW_TYPE_FILE_SERVER 0x0400
#define NW_TYPE_PRINT_SERVER 0x0700
#define NW_TYPE_DEVICE_OMR 0x6303
#define NW_TYPE_DEVICE_QKP 0x2709
#define NW_TYPE_TREE 0x7802

// Ordinals (the export of ordinal n is named "NwOrd<n>"), with the binding's name.
typedef NWRC NwOrd1_t(void);  // initialise: 1 = client usable
typedef NWRC NwOrd6_t(uint16_t mode, uint32_t* handles, uint16_t capacity,
                      uint16_t* count);                        // NwListConnections
typedef NWRC NwOrd7_t(uint32_t conn, char* kind, char* info);  // NwQueryConnectionKind
typedef NWRC NwOrd8_t(uint32_t* conn);                         // NwQueryDefaultConnection
typedef NWRC NwOrd9_t(uint32_t conn, char* name);              // NwQueryServerName
typedef NWRC NwOrd10_t(uint32_t conn, const char* pattern, uint16_t type, uint32_t* objectId,
                       char* name, uint16_t* objectType, uint8_t* hasProperties, uint8_t* flags,
                       uint8_t* security);  // NwScanBinderyObjects
typedef NWRC NwOrd11_t(uint32_t* conn);     // NwQueryPrimaryConnection
typedef NWRC NwOrd12_t(const char* server, uint16_t zero, uint32_t* conn,
                       uint32_t reserved);  // NwFindServerConnection
typedef NWRC NwOrd13_t(uint32_t conn, const char* name, uint16_t type,
                       uint32_t* objectId);                   // NwLookUpObjectId
typedef NWRC NwOrd14_t(uint32_t conn, uint32_t queueId);      // NwRemoveBinderyQueue
typedef NWRC NwOrd15_t(uint32_t country, uint32_t codePage);  // NwLoadCodePageTables
typedef NWRC NwOrd16_t(uint32_t* context);                    // NwOpenDirContext
typedef NWRC NwOrd17_t(void);                                 // NwUnloadCodePageTables
typedef NWRC NwOrd18_t(uint32_t conn, const char* object, uint16_t type, const char* setProperty,
                       const char* member, uint16_t memberType);  // NwRemoveSetMember
typedef NWRC NwOrd19_t(uint32_t conn, const char* object, uint16_t type, const char* property,
                       uint8_t segment, uint8_t* data, uint8_t* more,
                       uint8_t* propertyFlags);  // NwReadPropertySegment
typedef NwOrd18_t NwOrd20_t;                     // NwAddSetMember
typedef NWRC NwOrd21_t(uint32_t conn, const char* object, uint16_t type, const char* property,
                       uint8_t security);  // NwSetPropertySecurity
typedef NWRC NwOrd22_t(uint32_t conn, const char* name, uint16_t type, uint8_t zero,
                       const char* path, uint32_t* queueId);  // NwAddBinderyQueue
typedef NWRC NwOrd23_t(uint32_t conn, uint16_t* number);      // NwQueryConnectionNumber
typedef NWRC NwOrd24_t(uint32_t conn, uint16_t number, char* name, uint16_t* objectType,
                       uint32_t* objectId, uint8_t* loginTime);  // NwQueryConnectionUser
typedef NWRC NwOrd25_t(uint32_t conn, uint8_t dirHandle, const char* path);  // NwRemoveDirectory
typedef NWRC NwOrd26_t(uint32_t conn, const char* name, uint16_t type);  // NwRemoveBinderyObject
typedef NWRC NwOrd27_t(uint32_t conn, uint8_t dirHandle, const char* path, uint32_t trusteeId,
                       uint8_t rights);  // NwGrantDirectoryTrustee
typedef NWRC NwOrd28_t(uint32_t conn, uint8_t dirHandle, const char* path,
                       uint8_t accessMask);  // NwMakeDirectory
typedef NWRC NwOrd29_t(uint32_t conn, const char* name, uint16_t type, const char* oldPassword,
                       const char* newPassword);  // NwSetObjectPassword
typedef NWRC NwOrd30_t(uint32_t conn, const char* name, uint16_t type, const char* property,
                       uint8_t segment, const uint8_t* data,
                       uint8_t more);  // NwWritePropertySegment
typedef NWRC NwOrd31_t(uint32_t conn, const char* name, uint16_t type, const char* property,
                       uint8_t flags, uint8_t security);  // NwAddProperty
typedef NWRC NwOrd32_t(uint32_t conn, const char* name, uint16_t type, uint8_t flags,
                       uint8_t security);  // NwAddBinderyObject
typedef NwOrd18_t NwOrd33_t;               // NwTestSetMember
typedef NWRC NwOrd34_t(uint32_t* handle, uint16_t kind, const char* name, uint32_t flag,
                       uint32_t level, char* out, uint32_t reserved);       // NwScanNetworkNames
typedef NWRC NwOrd35_t(char* tree, uint8_t* loggedIn);                      // NwQueryCurrentTree
typedef NWRC NwOrd37_t(uint32_t context, uint32_t key, void* value);        // NwGetDirContextValue
typedef NWRC NwOrd38_t(uint32_t context, uint32_t key, const void* value);  // NwSetDirContextValue
typedef NWRC NwOrd39_t(uint32_t context, char* userName);                   // NwQueryDirUserName
typedef NWRC NwOrd40_t(uint32_t context, const char* name, uint32_t zero1, uint8_t zero2,
                       void* zero3, int32_t* iteration, void* reserved);  // NwReadDirObject
typedef NWRC NwOrd41_t(uint32_t context, const char* subject, const char* object,
                       const char* attribute, uint32_t* rights);  // NwQueryDirRights
typedef NWRC NwOrd42_t(uint32_t context);                         // NwCloseDirContext
typedef NWRC NwOrd44_t(uint32_t size, uint32_t* buffer);          // NwAllocResultBuffer
typedef NWRC NwOrd45_t(uint32_t buffer);                          // NwFreeResultBuffer
typedef NWRC NwOrd46_t(uint32_t context, const char* container, const char* className,
                       const char* filter, int32_t* iteration,
                       uint32_t buffer);                                     // NwListSubordinates
typedef NWRC NwOrd47_t(uint32_t context, uint32_t buffer, uint32_t* count);  // NwCountResultObjects
typedef NWRC NwOrd48_t(uint32_t context, uint32_t buffer, char* name, uint32_t* attributeCount,
                       char* className);  // NwNextResultObject
typedef NWRC NwOrd49_t(uint32_t mode, uint32_t contextOrConn,
                       const char* name);  // NwCreatePrintServerObject
typedef NWRC NwOrd50_t(uint32_t mode, uint32_t context, const char* container, const char* name,
                       uint16_t* value);  // NwCreatePrinterObject
typedef NWRC NwOrd51_t(uint32_t mode, uint32_t context, const char* queue,
                       const char* volume);  // NwCreatePrintQueueObject
typedef NWRC NwOrd52_t(uint32_t mode, uint32_t context, const char* server, uint32_t attribute,
                       uint32_t* scan, NwPsValue* value);  // NwFirstPrintServerValue
typedef NWRC NwOrd53_t(uint32_t scan, const char* server,
                       NwPsValue* value);  // NwNextPrintServerValue
typedef NWRC NwOrd54_t(uint32_t scan);     // NwEndPrintServerScan
typedef NWRC NwOrd55_t(uint32_t mode, uint32_t context, const char* server, const char* printer,
                       uint32_t attribute, uint32_t* scan,
                       NwPsValue* value);  // NwFirstPrinterValue
typedef NWRC NwOrd56_t(uint32_t scan, const char* printer, NwPsValue* value);  // NwNextPrinterValue
typedef NWRC NwOrd57_t(uint32_t scan);                                         // NwEndPrinterScan
typedef NWRC NwOrd58_t(uint32_t mode, uint32_t context,
                       const char* name);  // NwFindPrintServerObject
typedef NWRC NwOrd59_t(uint32_t mode, uint32_t context,
                       const char* name);  // NwDeletePrintServerObject
typedef NWRC NwOrd60_t(uint32_t mode, uint32_t context, const char* server, const char* printer,
                       uint32_t attribute, const NwPsValue* value);  // NwAddPrinterValue
typedef NwOrd60_t NwOrd61_t;                                         // NwRemovePrinterValue
typedef NWRC NwOrd62_t(uint32_t mode, uint32_t contextOrConn, const char* queue, uint32_t attribute,
                       const NwPsValue* value);  // NwAddPrintQueueValue
typedef NWRC NwOrd63_t(uint32_t mode, uint32_t context, const char* queue, uint32_t attribute,
                       void* reserved, NwPsValue* value);  // NwReadPrintQueueValue
typedef NWRC NwOrd64_t(uint32_t conn, const char* server, uint16_t zero,
                       uint32_t* newConn);  // NwConnectFileServer
typedef NWRC NwOrd66_t(uint32_t context, uint32_t zero, const char* server, const char* oldPassword,
                       const char* newPassword);  // NwSetPrintServerPassword
typedef NWRC NwOrd67_t(uint32_t context, const char* server, const char* password,
                       uint32_t zero);  // NwCheckPrintServerPassword

// Every ordinal, for tables and tests: X(n) once per ordinal.
// clang-format off
#define NW_FOR_EACH_ORDINAL(X) \
    X(1) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
    X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) \
    X(34) X(35) X(37) X(38) X(39) X(40) X(41) X(42) X(44) X(45) X(46) X(47) X(48) X(49) \
    X(50) X(51) X(52) X(53) X(54) X(55) X(56) X(57) X(58) X(59) X(60) X(61) X(62) X(63) \
    X(64) X(66) X(67)
// clang-format on

// A named export beside the ordinals: maps a network path ("\\FS\VOL\a\b" or
// "FS\VOL\a\b") to the local file that stands for it. 0 and the path in out,
// or a non-zero code (unknown or unattached server, "..", empty components).
#define NW_MAP_PATH_EXPORT "nwsim_map_path"
typedef NWRC NwMapPath_t(const char* networkPath, char* out, uint32_t size);
// And the access test for such a path, decided by the server's own trustee
// rights (never by local file modes): mode 0 = exists, 2 = exists and may be
// written. 0 when allowed, else a non-zero code.
#define NW_ACCESS_PATH_EXPORT "nwsim_access"
#define NW_ACCESS_EXISTS 0
#define NW_ACCESS_WRITE 2
typedef NWRC NwAccessPath_t(const char* networkPath, uint32_t mode);

#ifdef __cplusplus
}
#endif
