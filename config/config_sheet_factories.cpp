/*
 * Every caller shares one table, built on first use from the default-constructed set.
 */
#include "config/config_sheet_factories.h"

CConfigSheetFactories CConfigSheetFactories::Defaults() {
    CConfigSheetFactories f;
    return f;
}

CConfigSheetFactories& ConfigSheetFactories() {
    static CConfigSheetFactories table = CConfigSheetFactories::Defaults();
    return table;
}
