// Fuzz target of the view definitions read from the registry: the column list
// with its widths, the filter values and the sort value. Input: the four
// texts separated by NUL bytes ("Columns", "ColWidths", "FilterValue",
// "Sort"). Every result must stay inside the column table.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "access/discovery/ip_search_list.h"
#include "shell/views/view_settings.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A search list loads the column titles the parsers look up.
    static CIpSearchList titles(0);
    std::vector<std::string> fields(4);
    size_t field = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && field + 1 < fields.size())
            ++field;
        else
            fields[field] += static_cast<char>(data[i]);
    }
    const std::string& columns = fields[0];
    const std::string& widths = fields[1];

    CViewSettings settings;
    settings.AutoWidths(TRUE, widths.empty() || widths == "Auto");
    settings.ParseColumns(columns, widths);
    const std::vector<int> shown = settings.GetDisplayedColumns();
    Check(shown.size() <= MAX_DISPLAY_COLUMNS);
    for (int id : shown) Check(id >= 0 && id < MAX_DISPLAY_COLUMNS);
    Check(settings.GetColumn(static_cast<int>(shown.size())) == COLUMN_NONE);
    for (int id = 0; id < MAX_DISPLAY_COLUMNS; ++id) Check(CSearchList::GetColumnWidth(id) > 0);

    // Joined again, the values give back the text less one trailing comma.
    const std::vector<std::string> values = ParseFilterValues(fields[2]);
    std::string joined;
    for (size_t i = 0; i < values.size(); ++i) joined += (i ? "," : "") + values[i];
    if (!fields[2].empty() && fields[2].back() == ',') joined += ',';
    Check(joined == fields[2]);

    int column = 0;
    BOOL descending = FALSE;
    ParseSortText(fields[3], &column, &descending);
    Check(column == COLUMN_NONE || (column >= 0 && column < MAX_DISPLAY_COLUMNS));
    return 0;
}
