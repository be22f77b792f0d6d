/*
 * Builds one port's EtherTalk variables: the level, then seven columns at row port+1, added in
 * Index order. Probing always reads kLevel, whatever index is passed.
 */
#include "access/groups/ether_talk_port_group.h"

#include "res/string_ids_mib.h"

CEtherTalkPortGroup::CEtherTalkPortGroup(int port) : m_nPort(port) {
    AddVariable(IDS_OID_ET_LEVEL);
    for (UINT id : {IDS_OID_ET_PORT_STATE_COL, IDS_OID_ET_PRINTER_NAME_COL,
                    IDS_OID_ET_CUR_PRINTER_NAME_COL, IDS_OID_ET_PRINTER_TYPE1_COL,
                    IDS_OID_ET_PRINTER_TYPE2_COL, IDS_OID_ET_ZONE_COL, IDS_OID_ET_CUR_ZONE_COL})
        AddVariable(id, port + 1);
    for (int i : {kLevel, kCurrentPrinterName, kCurrentZone}) Exclude(i);
}

int CEtherTalkPortGroup::Probe(CSnmpSession& session, int) {
    return CMibGroup::Probe(session, kLevel);
}
