#pragma once
// The program's string table, compiled in from res/strings.txt.
//
// Texts are UTF-8. A missing id and an id whose text is empty are different
// answers: the optional form says which, the framework form returns FALSE
// (0) only for a missing id. This layer sits below platform/, so it spells
// the framework's UINT and BOOL as plain unsigned int and int.

#include <cstddef>
#include <optional>
#include <string>

namespace res {

struct StringEntry {
    unsigned int id;
    const char* text;
    std::size_t length;
};

// Binary search in a table sorted by id (as the generator writes it).
const StringEntry* FindString(const StringEntry* table, std::size_t size, unsigned int id);

}  // namespace res

std::optional<std::string> LoadString(unsigned int id);
// Framework form: TRUE and the text when the id exists (also for an empty
// text); FALSE and an emptied out when it does not.
int LoadString(unsigned int id, std::string& out);
