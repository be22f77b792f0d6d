// The NetWare and NDS message texts: every printf field of a string-table
// text filled in order, names shown through the text codec.

#include "netware/nw_message.h"

#include <gtest/gtest.h>

#include "res/string_ids_nds.h"
#include "res/string_ids_netware.h"

namespace {

// Checks FormatNetWareText against a table of string-table ids and argument lists, each with the
// exact full text expected. The cases cover arguments used in order, the %i, %lu and %c fields
// filled from string arguments, and a lone Windows-1252 byte turned into its two-byte UTF-8 form
// while valid UTF-8 passes unchanged. They also show that a field with no argument comes out
// empty.
TEST(NetWareText, EveryFieldFilledInOrderWithNamesDecoded) {
    const struct {
        const char* name;
        UINT id;
        std::vector<std::string> args;
        std::string text;
    } cases[] = {
        {"bindery name in Windows-1252",
         IDS_NW_FONT_AND_PRINT_QUEUE,
         {"S\xE4tze"},
         "S\xC3\xA4tze is selected as both a font queue and a print queue, it needs to be "
         "removed from one of the settings."},
        {"two directory names, one in UTF-8",
         IDS_NDS_NO_ADMIN_RIGHTS,
         {"PS\xC9.SALES.ACME", "J\xC3\xB6rg.ACME"},
         "Cannot modify the NDS configuration for object \"PS\xC3\x89.SALES.ACME\".  User "
         "\"J\xC3\xB6rg.ACME\" does not have Admin rights (check NDS connections)."},
        {"%i", IDS_NDS_PRINTER_NOT_FOUND, {"7"}, "Printer Number 7 not found."},
        {"%lu",
         IDS_NDS_SAVE_FAILED,
         {"601"},
         "There was an error configuring the queues and printer.  (NDS 601)"},
        {"%c", IDS_NDS_MODIFY_PORT_PRINTER, {"2"}, "Modify Port 2 Printer Object"},
        {"a field without its argument is left empty",
         IDS_NDS_NOT_VALIDATED,
         {},
         "The object \"\" could not be validated."},
    };
    // Each case gets its own SCOPED_TRACE name, and EXPECT_EQ does not stop the loop, so every
    // mismatching text is reported with the case it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatNetWareText(c.id, c.args), c.text);
    }
}

}  // namespace
