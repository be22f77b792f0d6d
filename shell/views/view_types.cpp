/*
 * Maps a view's Type to its protocol row by a linear search of one constant table. FindViewType
 * returns a pointer into that static table, valid for the whole run, or null when no row has the
 * Type.
 */
#include "shell/views/view_types.h"

#include "access/env/network_info.h"
#include "res/string_ids_shell.h"
#include "shell/views/view_node.h"

namespace {

constexpr ViewTypeInfo kTypes[] = {
    {VIEW_TYPE_IP, NETINFO_UDP, IDS_PROTOCOL_NAME_TCPIP, IDS_PANE_PROTOCOL_TCPIP},
    {VIEW_TYPE_NETWARE, NETINFO_NETWARE, IDS_PROTOCOL_NAME_NETWARE, IDS_PANE_PROTOCOL_NETWARE},
    {VIEW_TYPE_SERIAL, NETINFO_SERIAL, IDS_PROTOCOL_NAME_SERIAL, IDS_PANE_PROTOCOL_SERIAL},
    {VIEW_TYPE_IPX_BROADCAST, 0, 6163, IDS_PANE_PROTOCOL_IPX},
};

}  // namespace

const ViewTypeInfo* FindViewType(DWORD type) {
    for (const ViewTypeInfo& info : kTypes)
        if (info.type == type) return &info;
    return nullptr;
}
