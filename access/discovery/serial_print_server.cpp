/*
 * Queries a unit on a COM port through the SNMP engine's serial transport and keeps the answer in
 * the IP record's fields. Query opens a session and resolves the COM name to an entity. It asks
 * once, and once more after a failure the user did not cause, then parses the discovery block.
 * QueryPort stores the name first; QueryWithRetry repeats until an answer, a cancel or the time
 * limit.
 */
#include "access/discovery/serial_print_server.h"

#include <cstring>
#include <ctime>

#include "access/discovery/discovery_datagram.h"
#include "access/env/please_wait_dlg.h"
#include "res/message_ids.h"
#include "snmp/winsnmp.h"

namespace {

constexpr DWORD kFirstPumpMs = 10;
constexpr DWORD kLastPumpMs = 100;

}  // namespace

bool IsComPortName(const char* name) {
    // Only COM1 to COM9: "COM10" is too long, and "com1" fails the case-sensitive compare.
    return name && std::strlen(name) == 4 && std::strncmp(name, "COM", 3) == 0 && name[3] >= '1' &&
           name[3] <= '9';
}

CSerialPrintServer::CSerialPrintServer(CPleaseWaitDlg* pWait) : CIpPrintServer(pWait) {
    m_pColumn[COL_SERIAL_PORT] = m_szComPort;
    m_szIpAddress[0] = '\0';
    m_szComPort[0] = '\0';
    // The query resolves this COM name, and the Serial Port column shows it.
    m_pQueryAddress = m_szComPort;
    m_nTargetKind = kTargetSerial;
}

void CSerialPrintServer::ClearInfo() {
    m_szIpAddress[0] = '\0';
    CIpPrintServer::ClearInfo();
}

int CSerialPrintServer::Query(BYTE* pReply) {
    // Cleared first, so every failure path leaves the record unreplied.
    m_bReplied = FALSE;
    // What the unit told last stays until it answers again.
    auto fail = [this](int result) {
        MarkNoResponse();
        return result;
    };
    const HSNMP_SESSION session = SnmpOpen(m_pWait->GetSafeHwnd(), kSessionMessage);
    if (session == 0) return fail(-1);
    // Lets a cancel that came before the query end it at once.
    if (m_pWait->WaitForMessage(WM_NULL, kFirstPumpMs) == CPleaseWaitDlg::kCancelled) {
        SnmpClose(session);
        return fail(2);
    }
    const HSNMP_ENTITY entity = SnmpStrToEntity(session, m_szComPort);
    if (entity == 0) {
        SnmpClose(session);
        return fail(-1);
    }
    BYTE block[kDiscoveryReplySize] = {};
    SNMPAPI_STATUS status = SnmpQuerySerialDevice(session, entity, sizeof block, block);
    // A failure the user's cancel caused ends here; any other gets one more try with a zeroed
    // block.
    if (status != SNMPAPI_SUCCESS) {
        if (m_pWait->IsCancelled()) {
            SnmpFreeEntity(entity);
            SnmpClose(session);
            return fail(2);
        }
        std::memset(block, 0, sizeof block);
        status = SnmpQuerySerialDevice(session, entity, sizeof block, block);
    }
    SnmpFreeEntity(entity);
    if (status != SNMPAPI_SUCCESS) {
        SnmpClose(session);
        return fail(m_pWait->IsCancelled() ? 2 : -1);
    }
    // A cancel here is the user's: report it as one, so the search stops
    // instead of going on to the next port.
    if (m_pWait->WaitForMessage(WM_NULL, kLastPumpMs) == CPleaseWaitDlg::kCancelled) {
        SnmpClose(session);
        return fail(2);
    }
    SnmpClose(session);
    // Cleared only after a full answer, so a failed query keeps the last texts.
    ClearInfo();
    m_bReplied = TRUE;
    if (pReply) std::memcpy(pReply, block, sizeof block);
    ParseReply(block, sizeof block);
    return 0;
}

int CSerialPrintServer::QueryPort(const char* port) {
    CopyField(m_szComPort, port ? port : "");
    return Query(nullptr);
}

int CSerialPrintServer::QueryWithRetry(int nSeconds, const char* port) {
    const std::time_t start = std::time(nullptr);
    int result = -1;
    if (port) result = QueryPort(port);
    // Example: nSeconds 0 with a port gives just the QueryPort call; without a port no query runs
    // and -1 returns.
    while (result != 0 && result != 2 && std::time(nullptr) - start < nSeconds)
        result = Query(nullptr);
    return result;
}
