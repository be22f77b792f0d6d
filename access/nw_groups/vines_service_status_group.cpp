/*
 * Binds one service row's nine status variables at instance row + 1, none of them filed.
 */
#include "access/nw_groups/vines_service_status_group.h"

CVinesServiceStatusGroup::CVinesServiceStatusGroup(int row) {
    // .6.3.3.5.4.1.2. to .6.3.3.5.4.1.10., instance row + 1.
    for (UINT id = 4124; id <= 4132; ++id) {
        Exclude(AddVariable(id, row + 1));
    }
}
