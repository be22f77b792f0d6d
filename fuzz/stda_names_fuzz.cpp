// Fuzz target of the directory-assistance record decoding: the first byte is
// the count the library reported, the rest its record buffer (of any size
// here, so a read past it is caught).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vines/street_talk_name_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> records(data + 1, data + size);
    const auto names = DecodeStdaNames(records.data(), records.size(), data[0]);
    if (names.size() > VNS_STDA_MAX_RECORDS) __builtin_trap();
    for (const auto& name : names)
        if (name.size() > CStreetTalkNameModel::kMaxName) __builtin_trap();
    return 0;
}
