/*
 * Looks up compiled-in texts by id. FindString binary-searches a table that the generator writes
 * sorted by id, and both LoadString forms build on it.
 */
#include "res/string_table.h"

#include <algorithm>

namespace res {

extern const StringEntry g_stringTable[];
extern const std::size_t g_stringTableSize;

const StringEntry* FindString(const StringEntry* table, std::size_t size, unsigned int id) {
    const StringEntry* end = table + size;
    const StringEntry* it = std::lower_bound(
        table, end, id, [](const StringEntry& e, unsigned int key) { return e.id < key; });
    // lower_bound lands on the first id not below the key. A missing id therefore yields its next
    // larger neighbour or end, which is why the equality test is needed.
    return it != end && it->id == id ? it : nullptr;
}

}  // namespace res

std::optional<std::string> LoadString(unsigned int id) {
    const res::StringEntry* e = res::FindString(res::g_stringTable, res::g_stringTableSize, id);
    if (!e) return std::nullopt;
    return std::string(e->text, e->length);
}

int LoadString(unsigned int id, std::string& out) {
    std::optional<std::string> text = LoadString(id);
    out = text ? std::move(*text) : std::string();
    return text ? 1 : 0;
}
