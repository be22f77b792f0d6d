#pragma once
// The VINES client library's interface as this system uses it: the functions
// it takes by name, one function type each. Shared by the wrapper
// (access/vines_client) and the stand-in library (platform/vnsapi), so the two
// cannot drift apart. Every function returns a 16-bit VINES error, 0 = none.
// Plain C, so the stand-in's exports have C linkage.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t VNSERR;

#define VNS_MAX_NAME 64         // StreetTalk names, terminating zero included
#define VNS_FORMAT_BUFFER 65    // what callers hand VnsFormatSStName
#define VNS_STDA_RECORD 726     // one directory-assistance record
#define VNS_STDA_MAX_RECORDS 7  // records per VnsGetStdaNames call
#define VNS_STDA_CONT_SIZE 5    // continuation block: next index (4), more flag (1)
#define VNS_STDA_NAME_OFFSET 2  // a record: class (2 bytes), then the name
#define VNS_STDA_DESC_OFFSET 67

// Error the name formatter may give once, to be retried.
#define VNS_ERR_RETRY 151

// Directory-assistance listing modes.
#define VNS_STDA_USERS 0
#define VNS_STDA_PRINT_SERVICES 2

typedef VNSERR VnsGetUserName_t(char* name);  // "" and 0 when nobody is logged in
typedef VNSERR VnsStartStSession_t(uint32_t zero1, uint32_t one, uint32_t zero2, uint32_t* session);
typedef VNSERR VnsEndStSession_t(uint32_t session);
typedef VNSERR VnsDone_t(void);
typedef VNSERR VnsTestSStMembership_t(uint32_t session, const char* user, const char* list,
                                      uint32_t one, uint32_t* member);
typedef VNSERR VnsVerifySPassword_t(uint32_t session, const char* name, const char* password,
                                    uint32_t one);
typedef VNSERR VnsFormatSStName_t(uint32_t session, const char* name, char* out, uint32_t size);

// Directory assistance. VnsGetStdaNames: call 1 starts a listing, 3 goes on;
// count holds the most records wanted on entry and the number returned on
// exit; the listing has ended when it returns 0 records without error.
typedef VNSERR VnsStartStdaSession_t(uint32_t zero, uint32_t* session);
typedef VNSERR VnsEndStdaSession_t(uint32_t session);
typedef VNSERR VnsGetStdaNames_t(uint32_t session, uint16_t call, uint8_t mode, uint8_t* count,
                                 uint16_t one, const char* namePattern,
                                 const char* descriptionPattern, const char* className,
                                 uint8_t* continuation, uint8_t* records);

#ifdef __cplusplus
}
#endif
