/*
 * Runs SNMP requests through the WinSNMP engine for the target a page works on. The constructor
 * opens a session that posts kSnmpNotifyMessage to the wait dialog's window and makes a context
 * from the get community. Get, GetNext and Set build a binding list and a PDU, send it through
 * g_snmpExchange, and pump the wait dialog until a notification arrives or the attempt's time runs
 * out. Receive accepts only an answer whose request id matches and, for UDP or IPX targets, whose
 * source is the target. The caller's variables change only when every binding reads.
 */
#include "access/session/snmp_session.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "access/env/please_wait_dlg.h"

namespace {

constexpr UINT kReadingText = 6107;   // "Reading server information..."
constexpr UINT kUpdatingText = 6108;  // "Updating server information..."

// Scoped owners of the engine handles one request makes.
class CSnmpVbl {
public:
    // The list is made with the first binding, and each further one is appended. Building stops at
    // the first failure, and the list is then reported invalid. At least one variable is required,
    // which Request ensures.
    CSnmpVbl(HSNMP_SESSION session, CSnmpVar** vars, int count) {
        m_h = SnmpCreateVbl(session, vars[0]->GetNameDescriptor(), vars[0]->GetValueDescriptor());
        m_bValid = m_h != 0;
        for (int i = 1; m_bValid && i < count; ++i)
            m_bValid = SnmpSetVb(m_h, 0, vars[i]->GetNameDescriptor(),
                                 vars[i]->GetValueDescriptor()) != SNMPAPI_FAILURE;
    }
    ~CSnmpVbl() {
        if (m_h != 0) SnmpFreeVbl(m_h);
    }
    CSnmpVbl(const CSnmpVbl&) = delete;
    CSnmpVbl& operator=(const CSnmpVbl&) = delete;
    bool IsValid() const { return m_bValid; }
    HSNMP_VBL Get() const { return m_h; }

private:
    HSNMP_VBL m_h = 0;
    bool m_bValid = false;
};

class CSnmpPdu {
public:
    // Request id, error status and error index are passed as 0. The id the exchange's send returns
    // is the one Receive matches.
    CSnmpPdu(HSNMP_SESSION session, smiINT type, HSNMP_VBL vbl)
        : m_h(SnmpCreatePdu(session, type, 0, 0, 0, vbl)) {}
    ~CSnmpPdu() {
        if (m_h != 0) SnmpFreePdu(m_h);
    }
    CSnmpPdu(const CSnmpPdu&) = delete;
    CSnmpPdu& operator=(const CSnmpPdu&) = delete;
    bool IsValid() const { return m_h != 0; }
    HSNMP_PDU Get() const { return m_h; }

private:
    HSNMP_PDU m_h;
};

// The engine's text of an entity, or an empty text when it has none.
void EntityText(HSNMP_ENTITY entity, char (&text)[64]) {
    text[0] = '\0';
    if (entity == 0 || SnmpEntityToStr(entity, sizeof text, text) == SNMPAPI_FAILURE)
        text[0] = '\0';
}

// A notification can outlive its datagram (an earlier read took it): the
// transport then has nothing to hand over, which is not a failed receive.
bool IsNothingToRead(SNMPAPI_STATUS error) {
    return error == 0 || error == SNMPAPI_TRANSPORT_IO;
}

int MapErrorStatus(smiINT status) {
    // SNMP error statuses 1 to 5 (tooBig, noSuchName, badValue, readOnly, genErr) map onto
    // consecutive codes from kSnmpTooBig, so status 2 becomes kSnmpTooBig + 1. Other statuses pass
    // through unchanged.
    if (status >= 1 && status <= 5) return kSnmpTooBig + status - 1;
    return status;
}

using Clock = std::chrono::steady_clock;

}  // namespace

SnmpExchangeCalls g_snmpExchange;

CSnmpSession::CSnmpSession(CSnmpTarget* target, int& error) : m_pTarget(target) {
    // error stays kSnmpSessionNotOpened until every step has passed. m_status keeps the engine's
    // error from whichever step failed.
    error = kSnmpSessionNotOpened;
    if (target == nullptr || target->pWaitDlg == nullptr) return;
    m_hSession = SnmpOpen(target->pWaitDlg->GetSafeHwnd(), kSnmpNotifyMessage);
    if (m_hSession == 0) {
        m_status = SnmpGetLastError(0);
        return;
    }
    // Entities and contexts are then made from address and community texts, as EntityFor and
    // SetCommunity do.
    if (SnmpSetTranslateMode(SNMPAPI_TRANSLATED) == SNMPAPI_FAILURE) {
        m_status = SnmpGetLastError(m_hSession);
        return;
    }
    if (SetCommunity(target->szGetCommunity) != 0) return;
    error = 0;
}

CSnmpSession::~CSnmpSession() {
    DropEntity();
    if (m_hContext != 0) SnmpFreeContext(m_hContext);
    if (m_hSession != 0) SnmpClose(m_hSession);
}

CSnmpSession& CSnmpSession::SetTimeout(int hundredths) {
    m_nTimeout = hundredths;
    return *this;
}

int CSnmpSession::SetCommunity(const char* community) {
    // The previous context is freed first, so after a failure the session has no context and
    // m_hContext is 0.
    if (m_hContext != 0) SnmpFreeContext(m_hContext);
    m_hContext = 0;
    if (m_hSession == 0) return kSnmpBadContext;
    smiOCTETS octets;
    // A null community becomes an empty one.
    octets.len = static_cast<smiUINT32>(community != nullptr ? std::strlen(community) : 0);
    octets.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(community));
    m_hContext = SnmpStrToContext(m_hSession, &octets);
    if (m_hContext == 0) {
        m_status = SnmpGetLastError(m_hSession);
        return kSnmpBadContext;
    }
    return 0;
}

void CSnmpSession::SetCommunityNames(const char* get, const char* set) {
    if (m_pTarget == nullptr) return;
    CopyTargetText(m_pTarget->szGetCommunity, sizeof m_pTarget->szGetCommunity, get);
    CopyTargetText(m_pTarget->szSetCommunity, sizeof m_pTarget->szSetCommunity, set);
}

smiUINT32 CSnmpSession::GetRetransmitMode() const {
    smiUINT32 mode = 0;
    SnmpGetRetransmitMode(&mode);
    return mode;
}

int CSnmpSession::Get(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex) {
    // Get sends with whichever context was made last: the get community from the constructor, or
    // the community of the latest GetNext or Set.
    return Request(vars, count, errorStatus, errorIndex, m_pTarget ? m_pTarget->szAddress : "",
                   SNMP_PDU_GET);
}

int CSnmpSession::GetNext(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex) {
    if (m_pTarget == nullptr || SetCommunity(m_pTarget->szGetCommunity) != 0)
        return kSnmpBadContext;
    return Request(vars, count, errorStatus, errorIndex, m_pTarget->szAddress, SNMP_PDU_GETNEXT);
}

int CSnmpSession::Set(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex) {
    if (m_pTarget == nullptr || SetCommunity(m_pTarget->szSetCommunity) != 0)
        return kSnmpBadContext;
    const int rc =
        Request(vars, count, errorStatus, errorIndex, m_pTarget->szAddress, SNMP_PDU_SET);
    // m_nAcceptedSets counts only writes the unit answered without an error status.
    if (rc == 0) ++m_nAcceptedSets;
    return rc;
}

int CSnmpSession::RequestArray(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex,
                               int (CSnmpSession::*call)(CSnmpVar**, int, int&, int&)) {
    if (vars == nullptr || count <= 0) return kSnmpNothingToAsk;
    // The contiguous array is turned into the pointer form the main overloads take. The cast picks
    // that overload out of the two with the same name.
    std::unique_ptr<CSnmpVar*[]> pointers(new CSnmpVar*[count]);
    for (int i = 0; i < count; ++i) pointers[i] = &vars[i];
    return (this->*call)(pointers.get(), count, errorStatus, errorIndex);
}

int CSnmpSession::Get(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex) {
    return RequestArray(
        vars, count, errorStatus, errorIndex,
        static_cast<int (CSnmpSession::*)(CSnmpVar**, int, int&, int&)>(&CSnmpSession::Get));
}

int CSnmpSession::GetNext(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex) {
    return RequestArray(
        vars, count, errorStatus, errorIndex,
        static_cast<int (CSnmpSession::*)(CSnmpVar**, int, int&, int&)>(&CSnmpSession::GetNext));
}

int CSnmpSession::Set(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex) {
    return RequestArray(
        vars, count, errorStatus, errorIndex,
        static_cast<int (CSnmpSession::*)(CSnmpVar**, int, int&, int&)>(&CSnmpSession::Set));
}

int CSnmpSession::Request(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex,
                          const char* address, smiINT pduType) {
    // A missing target reaches here as an empty address, so Receive can rely on m_pTarget being
    // set.
    if (vars == nullptr || count <= 0 || address == nullptr || *address == '\0')
        return kSnmpNothingToAsk;
    if (m_hSession == 0 || GetWaitWindow() == nullptr) return kSnmpSessionNotOpened;

    HSNMP_ENTITY entity = EntityFor(address);
    // A failed SnmpSetTimeout on the cached entity is taken as a stale handle, and one fresh
    // entity is made and tried. If that also fails, the request ends with kSnmpBadEntity.
    if (entity != 0 &&
        SnmpSetTimeout(entity, static_cast<smiTIMETICKS>(m_nTimeout)) == SNMPAPI_FAILURE) {
        // The kept handle went away (the engine was restarted): make it again.
        DropEntity();
        entity = EntityFor(address);
        if (entity != 0 &&
            SnmpSetTimeout(entity, static_cast<smiTIMETICKS>(m_nTimeout)) == SNMPAPI_FAILURE)
            entity = 0;
    }
    if (entity == 0) return kSnmpBadEntity;
    // Receive holds the answer's bindings in arrays of kSnmpMaxBindings, so a longer request is
    // refused before anything is sent.
    if (count > static_cast<int>(kSnmpMaxBindings)) return kSnmpBadBindingList;
    CSnmpVbl vbl(m_hSession, vars, count);
    if (!vbl.IsValid()) return kSnmpBadBindingList;
    CSnmpPdu pdu(m_hSession, pduType, vbl.Get());
    if (!pdu.IsValid()) return kSnmpBadPdu;

    CPleaseWaitDlg* wait = GetWaitWindow();
    // m_nTimeout is in hundredths of a second for both SnmpSetTimeout and this wait. 500 gives
    // 5000 ms per attempt, and m_nRetries of 2 gives three attempts, each resending the same PDU.
    const auto attemptTime = std::chrono::milliseconds(static_cast<long long>(m_nTimeout) * 10);
    for (int attempt = 0; attempt <= m_nRetries; ++attempt) {
        SNMPAPI_STATUS id = g_snmpExchange.send(m_hSession, 0, entity, m_hContext, pdu.Get());
        if (id == SNMPAPI_FAILURE) {
            m_status = SnmpGetLastError(m_hSession);
            return kSnmpSendFailed;
        }
        wait->SetTextId(pduType == SNMP_PDU_SET ? kUpdatingText : kReadingText, TRUE);
        const auto deadline = Clock::now() + attemptTime;
        for (;;) {
            // The remaining time is recomputed on each pass, so notifications that carry no answer
            // for this request do not extend the attempt.
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() < 0) left = std::chrono::milliseconds(0);
            int result = wait->WaitForMessage(kSnmpNotifyMessage, static_cast<DWORD>(left.count()));
            if (result == CPleaseWaitDlg::kCancelled) return kSnmpCancelled;
            if (result == CPleaseWaitDlg::kTimedOut) break;
            // Any other result from the wait dialog ends the request and is returned as it is.
            if (result != static_cast<int>(kSnmpNotifyMessage)) return result;
            bool matched = false;
            int rc =
                Receive(static_cast<smiINT32>(id), vars, count, errorStatus, errorIndex, matched);
            // An unmatched notification, such as a late answer, another sender's datagram or
            // nothing left to read, keeps the wait going within the same attempt.
            if (matched) return rc;
            if (Clock::now() >= deadline) break;
        }
    }
    return kSnmpNoAnswer;
}

HSNMP_ENTITY CSnmpSession::EntityFor(const char* address) {
    // The cached entity is reused only for the same address text. A new address frees the old
    // handle first.
    if (m_hEntity != 0 && m_entityAddress == address) return m_hEntity;
    DropEntity();
    m_hEntity = SnmpStrToEntity(m_hSession, address);
    if (m_hEntity == 0) return 0;
    m_entityAddress = address;
    // The entity's text is kept so that Receive can compare an answer's source with it.
    EntityText(m_hEntity, m_szEntityText);
    return m_hEntity;
}

void CSnmpSession::DropEntity() {
    if (m_hEntity != 0) SnmpFreeEntity(m_hEntity);
    m_hEntity = 0;
    m_entityAddress.clear();
    m_szEntityText[0] = '\0';
}

int CSnmpSession::Receive(smiINT32 requestId, CSnmpVar** vars, int count, int& errorStatus,
                          int& errorIndex, bool& matched) {
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU pdu = 0;
    SNMPAPI_STATUS rid = g_snmpExchange.recv(m_hSession, &src, &dst, &context, &pdu);
    // With no PDU, only a real transport failure ends the request. A notification whose datagram
    // was already read leaves matched false, so the wait goes on.
    if (pdu == 0) {
        m_status = SnmpGetLastError(m_hSession);
        if (src != 0) SnmpFreeEntity(src);
        if (dst != 0) SnmpFreeEntity(dst);
        if (context != 0) SnmpFreeContext(context);
        matched = !IsNothingToRead(m_status);
        return kSnmpReceiveFailed;
    }
    bool fromTarget = true;
    // The source is compared only for UDP and IPX targets, by the engine's text of both entities.
    // Other kinds of target accept any source.
    if (m_pTarget->nKind == kTargetUdp || m_pTarget->nKind == kTargetIpx) {
        char text[64];
        EntityText(src, text);
        fromTarget = src != 0 && std::strcmp(text, m_szEntityText) == 0;
    }
    if (src != 0) SnmpFreeEntity(src);
    if (dst != 0) SnmpFreeEntity(dst);
    if (context != 0) SnmpFreeContext(context);

    smiINT type = 0, status = 0, index = 0;
    smiINT32 id = 0;
    HSNMP_VBL vbl = 0;
    BOOL read = SnmpGetPduData(pdu, &type, &id, &status, &index, &vbl);
    // The PDU is freed at once. The binding list it yielded is a separate handle that this method
    // now owns.
    SnmpFreePdu(pdu);
    if (static_cast<smiINT32>(rid) != requestId || !fromTarget) {
        // A late answer to an earlier request, or someone else's: drop it whole.
        if (read != SNMPAPI_FAILURE && vbl != 0) SnmpFreeVbl(vbl);
        matched = false;
        return 0;
    }
    matched = true;
    if (read == SNMPAPI_FAILURE) return kSnmpBadResponsePdu;
    errorStatus = status;
    errorIndex = index;
    // ListOwner frees the binding list on every return below, including the one after the values
    // are handed to the variables.
    struct ListOwner {
        HSNMP_VBL h;
        ~ListOwner() {
            if (h != 0) SnmpFreeVbl(h);
        }
    } list{vbl};
    if (type != SNMP_PDU_RESPONSE) return kSnmpNotResponse;
    if (status != SNMP_ERROR_NOERROR) return MapErrorStatus(status);
    // An answer with a different number of bindings than were asked for is refused whole.
    if (static_cast<int>(SnmpCountVbl(vbl)) != count) return kSnmpBindingCount;

    // Take every binding before touching a variable: the caller's variables
    // change only when all of the answer reads.
    smiOID names[kSnmpMaxBindings];
    smiVALUE values[kSnmpMaxBindings];
    if (count > static_cast<int>(kSnmpMaxBindings)) return kSnmpBindingCount;
    for (int i = 0; i < count; ++i) {
        if (SnmpGetVb(vbl, static_cast<smiUINT32>(i + 1), &names[i], &values[i]) != SNMPAPI_FAILURE)
            continue;
        // When a binding cannot be read, the names and values already taken are freed and no
        // variable changes.
        for (int j = 0; j < i; ++j) {
            SnmpFreeDescriptor(SNMP_SYNTAX_OID, &names[j]);
            SnmpFreeDescriptor(values[j].syntax, &values[j].value);
        }
        return kSnmpBadResponseBinding;
    }
    // Each variable takes the name and value descriptors the engine filled for its binding.
    for (int i = 0; i < count; ++i) vars[i]->TakeReceived(names[i], values[i]);
    return 0;
}
