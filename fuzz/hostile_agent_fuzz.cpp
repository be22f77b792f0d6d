// Fuzz target of the client layer and the MIB groups against a hostile
// agent. The transport is replaced: a request never leaves the process, and
// each answer is made from the input as an already decoded PDU (any type,
// request id, error status and index, any number of bindings with any names,
// syntaxes and lengths), so what is fuzzed is what the session and the groups
// do with an answer, not the BER decoder (which has a target of its own).
// Every group class is built and refreshed in turn, then read through its
// accessors and written back.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "access/env/please_wait_dlg.h"
#include "access/groups/community_group.h"
#include "access/groups/device_command_group.h"
#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/protocol_enable_group.h"
#include "access/groups/smtp_trap_dest_group.h"
#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/groups/tech_support_group.h"
#include "access/groups/token_ring_group.h"
#include "access/groups/trap_dest_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "platform/core/message_queue.h"

namespace {

constexpr const char* kAgent = "127.0.0.2";

// The input, read from the front; past its end every read gives 0.
struct Input {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    bool Empty() const { return pos >= size; }
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    uint32_t Word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
        return w;
    }
};

struct Agent {
    Input in;
    HWND notify = 0;
    HSNMP_SESSION session = 0;
    smiINT32 lastId = 0;
    std::vector<std::vector<smiUINT32>> names;  // of the last request
    int pending = 0;                            // notices posted, not yet read
} g_agent;

void Notify() {
    ++g_agent.pending;
    PostMessage(g_agent.notify, kSnmpNotifyMessage, 0, 0);
}

SNMPAPI_STATUS FakeSend(HSNMP_SESSION session, HSNMP_ENTITY, HSNMP_ENTITY, HSNMP_CONTEXT,
                        HSNMP_PDU pdu) {
    smiINT type = 0, status = 0, index = 0;
    smiINT32 id = 0;
    HSNMP_VBL vbl = 0;
    if (SnmpGetPduData(pdu, &type, &id, &status, &index, &vbl) == SNMPAPI_FAILURE)
        return SNMPAPI_FAILURE;
    g_agent.session = session;
    g_agent.lastId = id;
    g_agent.names.clear();
    const SNMPAPI_STATUS n = SnmpCountVbl(vbl);
    for (smiUINT32 i = 1; i <= n && n != SNMPAPI_FAILURE; ++i) {
        smiOID name{};
        smiVALUE value{};
        if (SnmpGetVb(vbl, i, &name, &value) == SNMPAPI_FAILURE) break;
        g_agent.names.emplace_back(name.ptr, name.ptr + name.len);
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
        if (value.syntax == SNMP_SYNTAX_OID)
            SnmpFreeDescriptor(SNMP_SYNTAX_OID, &value.value.oid);
        else if (value.syntax == SNMP_SYNTAX_OCTETS)
            SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &value.value.string);
    }
    // One input byte in 64 is an agent that stays silent for this attempt.
    if ((g_agent.in.Byte() & 0x3F) != 0x3F) Notify();
    return static_cast<SNMPAPI_STATUS>(id);
}

const smiUINT32 kSyntaxes[] = {
    SNMP_SYNTAX_INT,          SNMP_SYNTAX_OCTETS,       SNMP_SYNTAX_NULL,
    SNMP_SYNTAX_OID,          SNMP_SYNTAX_IPADDR,       SNMP_SYNTAX_CNTR32,
    SNMP_SYNTAX_GAUGE32,      SNMP_SYNTAX_TIMETICKS,    SNMP_SYNTAX_OPAQUE,
    SNMP_SYNTAX_NSAPADDR,     SNMP_SYNTAX_CNTR64,       SNMP_SYNTAX_UINT32,
    SNMP_SYNTAX_BITS,         SNMP_SYNTAX_NOSUCHOBJECT, SNMP_SYNTAX_NOSUCHINSTANCE,
    SNMP_SYNTAX_ENDOFMIBVIEW,
};

// Value of one binding: mostly the syntax a group expects (INTEGER or
// OCTET STRING), sometimes any other; numbers and lengths from the input.
void MakeValue(Input& in, smiVALUE& value, std::vector<smiBYTE>& octets,
               std::vector<smiUINT32>& oid) {
    const uint8_t pick = in.Byte();
    value.syntax = pick < 0x60   ? SNMP_SYNTAX_INT
                   : pick < 0xC0 ? SNMP_SYNTAX_OCTETS
                                 : kSyntaxes[pick % (sizeof kSyntaxes / sizeof kSyntaxes[0])];
    switch (value.syntax) {
        case SNMP_SYNTAX_INT:
            value.value.sNumber = static_cast<smiINT>(in.Word());
            break;
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32:
            value.value.uNumber = in.Word();
            break;
        case SNMP_SYNTAX_CNTR64:
            value.value.hNumber.hipart = in.Word();
            value.value.hNumber.lopart = in.Word();
            break;
        case SNMP_SYNTAX_OID: {
            const size_t n = in.Byte() % 130;
            oid.clear();
            for (size_t i = 0; i < n; ++i) oid.push_back(i < 2 ? in.Byte() % 3 : in.Word());
            value.value.oid.len = static_cast<smiUINT32>(oid.size());
            value.value.oid.ptr = oid.empty() ? nullptr : oid.data();
            break;
        }
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR:
        case SNMP_SYNTAX_BITS: {
            // Up to 4095 octets: the input's own bytes, then a filler.
            size_t n = in.Byte();
            if (n & 0x80) n = ((n & 0x0F) << 8) | in.Byte();
            octets.clear();
            for (size_t i = 0; i < n; ++i)
                octets.push_back(in.Empty() ? static_cast<smiBYTE>('A' + i % 26) : in.Byte());
            value.value.string.len = static_cast<smiUINT32>(octets.size());
            value.value.string.ptr = octets.empty() ? nullptr : octets.data();
            break;
        }
        default:
            break;
    }
}

SNMPAPI_STATUS FakeRecv(HSNMP_SESSION session, LPHSNMP_ENTITY src, LPHSNMP_ENTITY dst,
                        LPHSNMP_CONTEXT context, LPHSNMP_PDU pdu) {
    *src = *dst = 0;
    *context = 0;
    *pdu = 0;
    if (g_agent.pending == 0) return SNMPAPI_FAILURE;
    --g_agent.pending;
    Input& in = g_agent.in;
    const uint8_t shape = in.Byte();
    smiINT type = SNMP_PDU_RESPONSE;
    smiINT32 id = g_agent.lastId;
    smiINT status = 0, index = 0;
    size_t count = g_agent.names.size();
    bool ownNames = false;
    const char* from = kAgent;
    switch (shape >> 5) {
        case 1:  // an error status and index of any value
            status = in.Byte() % 8;
            index = static_cast<smiINT>(static_cast<int8_t>(in.Byte()));
            break;
        case 2:  // another number of bindings
            count = in.Byte() % 40;
            break;
        case 3:  // a late answer, or another sender's, then the real one
            if (shape & 1)
                id = static_cast<smiINT32>(in.Word());
            else
                from = "127.0.0.3";
            Notify();
            break;
        case 4:  // another PDU type
            type = static_cast<smiINT>(0xA0 + in.Byte() % 8);
            break;
        case 5:  // names of its own
            ownNames = true;
            break;
        default:  // the answer a unit would give, with values from the input
            break;
    }
    if (in.Empty() && status == 0) status = SNMP_ERROR_GENERR;  // input spent: the unit fails

    HSNMP_VBL vbl = 0;
    std::vector<smiBYTE> octets;
    std::vector<smiUINT32> oid, own;
    for (size_t i = 0; i < count; ++i) {
        smiOID name{};
        if (ownNames || i >= g_agent.names.size()) {
            own = {1, 3, 6, 1, 4, 1, in.Byte(), in.Byte()};
            name.len = static_cast<smiUINT32>(own.size());
            name.ptr = own.data();
        } else {
            name.len = static_cast<smiUINT32>(g_agent.names[i].size());
            name.ptr = g_agent.names[i].data();
        }
        smiVALUE value{};
        MakeValue(in, value, octets, oid);
        if (vbl == 0) {
            vbl = SnmpCreateVbl(session, &name, &value);
            if (vbl == 0) return SNMPAPI_FAILURE;
        } else if (SnmpSetVb(vbl, 0, &name, &value) == SNMPAPI_FAILURE) {
            break;
        }
    }
    if (vbl == 0) vbl = SnmpCreateVbl(session, nullptr, nullptr);
    *pdu = SnmpCreatePdu(session, type, id, status, index, vbl);
    if (*pdu == 0) {
        if (vbl != 0) SnmpFreeVbl(vbl);
        return SNMPAPI_FAILURE;
    }
    *src = SnmpStrToEntity(session, from);
    return static_cast<SNMPAPI_STATUS>(id);
}

// Reads what a group holds through every typed accessor, as the pages do.
void ReadBack(const CMibGroup& g) {
    for (int i = 0; i < g.GetVariableCount(); ++i) {
        std::string text;
        int n = 0;
        DWORD u = 0;
        BYTE octets[CMibGroup::kMaxOctets];
        DWORD len = sizeof octets;
        g.GetText(i, text);
        g.GetInt(i, n);
        g.GetUnsigned(i, u);
        g.GetOidText(i, text);
        g.GetOctets(i, octets, len);
        g.GetDottedQuad(i, text);
    }
}

void Exercise(CSnmpSession& session) {
    std::string text;
    int n = 0;
    CTcpIpGroup tcp;
    CPortsGroup ports;
    CTrapDestGroup traps;
    CIpxTrapDestGroup ipx;
    CSmtpTrapDestGroup smtp;
    CProtocolListGroup list;
    CLanManagerGroup lanman;
    CEtherTalkGroup et;
    CTokenRingGroup ring;
    CSystemGroup system;
    CSystemInfoGroup info;
    CTechSupportGroup support;
    CCommunityGroup community;
    CDeviceCommandGroup command;
    smtp.m_nTrapLevel = static_cast<int>(g_agent.in.Byte() % 7);
    CMibGroup* groups[] = {&tcp, &ports, &traps,  &ipx,  &smtp,    &list,      &lanman,
                           &et,  &ring,  &system, &info, &support, &community, &command};
    for (CMibGroup* g : groups) {
        if (g_agent.in.Empty()) break;
        g->Refresh(session);
        ReadBack(*g);
    }
    // The per-row views, over whatever counts were taken.
    ports.GetPortCount(n);
    for (int p = -1; p <= n; ++p) {
        ports.GetName(p, text);
        ports.GetPclSequence(p, text);
        ports.GetCurrentProtocolText(p, text);
        if (CPortEntryGroup* port = ports.GetPortGroup(p)) ReadBack(*port);
    }
    if (traps.GetEntryCount(n) != 0) n = 0;
    for (int e = -1; e <= n; ++e) traps.GetAddress(e, text);
    if (smtp.GetEntryCount(n) != 0) n = 0;
    for (int e = -1; e <= n; ++e) smtp.GetAddress(e, text);
    if (list.GetProtocolCount(n) != 0) n = 0;
    for (int r = -1; r <= n; ++r) list.GetName(r, text);
    CProtocolEnableGroup enable(list);
    if (!g_agent.in.Empty()) enable.Refresh(session);
    ReadBack(enable);
    if (et.GetPortCount(n) != 0) n = 0;
    for (int p = -1; p <= n; ++p) et.GetZone(text, p);
    tcp.GetAddressSourceText(text);
    info.GetHwAddressHex(text);
    ring.GetLocalAddressHex(text);
    // Writing back goes through the same answers.
    if (!g_agent.in.Empty()) {
        ports.SetName(0, "P1");
        tcp.SetIpAddress("10.0.0.1");
        for (CMibGroup* g : groups) g->SetModified(session);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr);
        g_snmpExchange.send = FakeSend;
        g_snmpExchange.recv = FakeRecv;
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        // The groups time their requests by these: a silent attempt costs 10 ms.
        g_nGetTimeout = g_nSetTimeout = 1;
        return true;
    }();
    (void)started;
    CPleaseWaitDlg wait(0, TRUE);
    CSnmpTarget target{};
    target.nKind = kTargetUdp;
    CopyTargetText(target.szAddress, sizeof target.szAddress, kAgent);
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = &wait;
    g_agent = Agent{};
    g_agent.in = Input{data, size, 0};
    g_agent.notify = wait.GetSafeHwnd();
    int error = 0;
    {
        CSnmpSession session(&target, error);
        if (error == 0) {
            session.SetTimeout(1);  // a silent attempt costs 10 ms
            Exercise(session);
        }
    }
    // Notices nobody read go with the wait window's queue.
    return 0;
}
