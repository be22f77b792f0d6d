#pragma once
// CSnmpSession: Get, GetNext and Set of an array of variables at the agent a
// target names. Each request waits for its answer in the target's wait
// window, is sent again (same request id) when an attempt times out, and ends
// in one of the codes below; the variables change only when the whole answer
// was accepted. The engine handles of a request are owned by small scoped
// wrappers, so every path releases them.

#include <string>

#include "access/session/snmp_target.h"
#include "access/session/snmp_var.h"

// Result codes of the client layer (0 success, 2 a cancelled wait passed on).
enum SnmpClientError : int {
    kSnmpSessionNotOpened = 3075,
    kSnmpBadBindingList = 3076,
    kSnmpBadEntity = 3079,
    kSnmpBadContext = 3080,
    kSnmpBadPdu = 3081,
    kSnmpSendFailed = 3088,
    kSnmpReceiveFailed = 3089,
    kSnmpBadResponsePdu = 3090,
    kSnmpNotResponse = 3091,
    kSnmpBindingCount = 3093,
    kSnmpNoAnswer = 3094,
    kSnmpBadResponseBinding = 3154,
    kSnmpNothingToAsk = 3155,
    kSnmpTooBig = 3156,
    kSnmpNoSuchName = 3157,
    kSnmpBadValue = 3158,
    kSnmpReadOnly = 3159,
    kSnmpGenErr = 3160,
    kSnmpCancelled = 3161,
};

// The session's notification message at the wait window.
constexpr UINT kSnmpNotifyMessage = 2561;

// Where a request is sent and its answer received: the engine's calls,
// unless a fuzz target puts a scripted agent in the transport's place.
struct SnmpExchangeCalls {
    SNMPAPI_STATUS(*send)
    (HSNMP_SESSION, HSNMP_ENTITY, HSNMP_ENTITY, HSNMP_CONTEXT, HSNMP_PDU) = SnmpSendMsg;
    SNMPAPI_STATUS(*recv)
    (HSNMP_SESSION, LPHSNMP_ENTITY, LPHSNMP_ENTITY, LPHSNMP_CONTEXT, LPHSNMP_PDU) = SnmpRecvMsg;
};
extern SnmpExchangeCalls g_snmpExchange;

class CSnmpSession {
public:
    CSnmpSession(CSnmpTarget* target, int& error);
    virtual ~CSnmpSession();
    CSnmpSession(const CSnmpSession&) = delete;
    CSnmpSession& operator=(const CSnmpSession&) = delete;

    CSnmpSession& SetTimeout(int hundredths);
    int GetTimeout() const { return m_nTimeout; }
    int SetCommunity(const char* community);
    // Copies up to 31 characters of each into the target.
    void SetCommunityNames(const char* get, const char* set);

    int Get(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex);
    int GetNext(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex);
    int Set(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex);
    // The same on a plain array.
    int Get(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex);
    int GetNext(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex);
    int Set(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex);

    void SetRetries(int n) { m_nRetries = n; }
    int GetRetries() const { return m_nRetries; }
    SNMPAPI_STATUS SetRetransmitMode(smiUINT32 mode) { return SnmpSetRetransmitMode(mode); }
    smiUINT32 GetRetransmitMode() const;
    CPleaseWaitDlg* GetWaitWindow() const {
        return m_pTarget != nullptr ? m_pTarget->pWaitDlg : nullptr;
    }
    HSNMP_SESSION GetHandle() const { return m_hSession; }
    CSnmpTarget* GetTarget() const { return m_pTarget; }
    SNMPAPI_STATUS GetStatus() const { return m_status; }
    // Sets the agent answered without error: what of a save is on the unit.
    int GetAcceptedSets() const { return m_nAcceptedSets; }

protected:
    virtual int Request(CSnmpVar** vars, int count, int& errorStatus, int& errorIndex,
                        const char* address, smiINT pduType);

private:
    int RequestArray(CSnmpVar* vars, int count, int& errorStatus, int& errorIndex,
                     int (CSnmpSession::*call)(CSnmpVar**, int, int&, int&));
    int Receive(smiINT32 requestId, CSnmpVar** vars, int count, int& errorStatus, int& errorIndex,
                bool& matched);
    // The entity of the address asked, kept for the session's next request to
    // the same address (0 when none can be made).
    HSNMP_ENTITY EntityFor(const char* address);
    void DropEntity();

    CSnmpTarget* m_pTarget;
    HSNMP_SESSION m_hSession = 0;
    int m_nTimeout = 200;
    SNMPAPI_STATUS m_status = SNMPAPI_SUCCESS;
    HSNMP_CONTEXT m_hContext = 0;
    int m_nRetries = 2;
    int m_nAcceptedSets = 0;
    HSNMP_ENTITY m_hEntity = 0;
    std::string m_entityAddress;
    char m_szEntityText[64] = {};  // how the engine renders it, for matching answers
};
