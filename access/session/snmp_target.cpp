/*
 * Copies text into fixed target fields, cutting at size - 1 characters; a null source copies as
 * empty.
 */
#include "access/session/snmp_target.h"

#include <cstring>

void CopyTargetText(char* dst, std::size_t size, const char* src) {
    if (size == 0) return;
    size_t n = src != nullptr ? std::strlen(src) : 0;
    if (n > size - 1) n = size - 1;
    if (n != 0) std::memcpy(dst, src, n);
    dst[n] = '\0';
}
