// A small NetWare client library for the binding's tests: a handful of
// ordinals whose results encode their arguments, so a forwarder that drops or
// swaps an argument shows. Built with and without ordinal 1.
#include <cstdio>
#include <cstring>

#include "platform/nwapi/nwclient.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef NWTEST_NO_ORD1
EXPORT NwOrd1_t NwOrd1;
NWRC NwOrd1(void) {
    return 1;
}
#endif

EXPORT NwOrd9_t NwOrd9;
NWRC NwOrd9(uint32_t conn, char* name) {
    std::snprintf(name, NW_MAX_BINDERY_NAME, "FS%u", conn);
    return 0;
}

EXPORT NwOrd13_t NwOrd13;
NWRC NwOrd13(uint32_t conn, const char* name, uint16_t type, uint32_t* objectId) {
    if (!name || !*name) return NW_ERR_NO_SUCH_OBJECT;
    *objectId = (conn << 24) | (static_cast<uint32_t>(std::strlen(name)) << 16) | type;
    return 0;
}

EXPORT NwOrd19_t NwOrd19;
NWRC NwOrd19(uint32_t conn, const char* object, uint16_t type, const char* property,
             uint8_t segment, uint8_t* data, uint8_t* more, uint8_t* propertyFlags) {
    std::memset(data, 0, NW_SEGMENT_SIZE);
    std::snprintf(reinterpret_cast<char*>(data), NW_SEGMENT_SIZE, "%u|%s|%04x|%s|%u", conn, object,
                  type, property, segment);
    *more = 0xFF;
    *propertyFlags = 2;
    return 0;
}

EXPORT NwOrd67_t NwOrd67;
NWRC NwOrd67(uint32_t context, const char* server, const char* password, uint32_t zero) {
    if (zero != 0 || context == 0 || !server) return -303;
    return std::strcmp(password, "right") == 0 ? 0 : NW_DS_ERR_NO_ACCESS;
}
