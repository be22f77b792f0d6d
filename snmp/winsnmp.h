#pragma once
// The SNMP engine's programming interface, in the shape of the WinSNMP
// standard: callers hold numeric handles to sessions, entities (agent
// addresses), contexts (communities), PDUs and binding lists; every entry
// point returns 1, a handle or a count on success and 0 on failure, leaving
// the code for SnmpGetLastError.
//
// Where the engine differs from the standard: only translate mode 1 and
// retransmit mode 0 exist, timeouts are not kept, everything goes out as
// SNMPv1, SnmpSendMsg and SnmpRecvMsg return the request id, and received
// SNMPv1 traps are handed over as SNMPv2 traps. The engine never resends and
// keeps no timer: the caller waits for the session's notification message and
// resends itself.
//
// Handles are slot numbers 1..63 of one table shared by every kind (only the
// low 16 bits count), so at most 63 handles of all kinds exist at a time.
// Descriptors the engine fills (smiOID arrays, smiOCTETS octets, values) are
// freed by the caller with SnmpFreeDescriptor.
//
// The tables are guarded by one lock, so a call from a second thread waits
// rather than corrupting them; callers still use one session from one thread.

#include <cstdint>

#include "platform/core/types.h"

using smiINT = std::int32_t;
using smiINT32 = std::int32_t;
using smiUINT32 = std::uint32_t;
using smiBYTE = std::uint8_t;
using smiTIMETICKS = smiUINT32;
using smiLPINT = smiINT*;
using smiLPINT32 = smiINT32*;
using smiLPUINT32 = smiUINT32*;
using smiLPBYTE = smiBYTE*;
using smiLPTIMETICKS = smiTIMETICKS*;

struct smiOCTETS {
    smiUINT32 len = 0;
    smiLPBYTE ptr = nullptr;
};
using smiLPOCTETS = smiOCTETS*;
using smiLPCOCTETS = const smiOCTETS*;

struct smiOID {
    smiUINT32 len = 0;
    smiLPUINT32 ptr = nullptr;
};
using smiLPOID = smiOID*;
using smiLPCOID = const smiOID*;

struct smiCNTR64 {
    smiUINT32 hipart = 0;
    smiUINT32 lopart = 0;
};

struct smiVALUE {
    smiUINT32 syntax = 0;
    union {
        smiINT sNumber;
        smiUINT32 uNumber;
        smiCNTR64 hNumber;
        smiOCTETS string;  // BITS: len counts bits
        smiOID oid;
        smiBYTE empty;
    } value = {};
};
using smiLPVALUE = smiVALUE*;
using smiLPCVALUE = const smiVALUE*;

using SNMPAPI_STATUS = smiUINT32;
using HSNMP_SESSION = smiUINT32;
using HSNMP_ENTITY = smiUINT32;
using HSNMP_CONTEXT = smiUINT32;
using HSNMP_PDU = smiUINT32;
using HSNMP_VBL = smiUINT32;
using LPHSNMP_SESSION = HSNMP_SESSION*;
using LPHSNMP_ENTITY = HSNMP_ENTITY*;
using LPHSNMP_CONTEXT = HSNMP_CONTEXT*;
using LPHSNMP_PDU = HSNMP_PDU*;
using LPHSNMP_VBL = HSNMP_VBL*;

constexpr SNMPAPI_STATUS SNMPAPI_FAILURE = 0;
constexpr SNMPAPI_STATUS SNMPAPI_SUCCESS = 1;

// Engine error codes (SnmpGetLastError).
enum SnmpApiError : smiUINT32 {
    SNMPAPI_ALLOC_ERROR = 2,
    SNMPAPI_CONTEXT_INVALID = 3,
    SNMPAPI_CONTEXT_UNKNOWN = 4,
    SNMPAPI_ENTITY_INVALID = 5,
    SNMPAPI_ENTITY_UNKNOWN = 6,
    SNMPAPI_INDEX_INVALID = 7,
    SNMPAPI_TRANSPORT_IO = 8,  // a socket send or receive failed
    SNMPAPI_OID_INVALID = 9,
    SNMPAPI_OPERATION_INVALID = 10,
    SNMPAPI_OUTPUT_TRUNCATED = 11,
    SNMPAPI_PDU_INVALID = 12,
    SNMPAPI_SESSION_INVALID = 13,
    SNMPAPI_SYNTAX_INVALID = 14,
    SNMPAPI_VBL_INVALID = 15,
    SNMPAPI_MODE_INVALID = 16,
    SNMPAPI_SIZE_INVALID = 17,
    SNMPAPI_NOT_INITIALIZED = 18,
    SNMPAPI_MESSAGE_INVALID = 19,
    SNMPAPI_HWND_INVALID = 20,
    SNMPAPI_OTHER_ERROR = 99,
    SNMPAPI_TL_NOT_INITIALIZED = 100,
    SNMPAPI_TL_NOT_SUPPORTED = 101,
    SNMPAPI_TL_NOT_AVAILABLE = 102,
    SNMPAPI_TL_RESOURCE_ERROR = 103,
    SNMPAPI_TL_UNDELIVERABLE = 104,
    SNMPAPI_TL_SRC_INVALID = 105,
    SNMPAPI_TL_INVALID_PARAM = 106,
    SNMPAPI_TL_IN_USE = 107,
    SNMPAPI_TL_TIMEOUT = 108,
    SNMPAPI_TL_PDU_TOO_BIG = 109,
    SNMPAPI_TL_OTHER = 199,
};

// Translate modes (only SNMPAPI_TRANSLATED) and retransmit modes (only
// SNMPAPI_OFF); SNMPAPI_ON and SNMPAPI_OFF are SnmpRegister's states too.
constexpr smiUINT32 SNMPAPI_UNTRANSLATED_V1 = 0;
constexpr smiUINT32 SNMPAPI_TRANSLATED = 1;
constexpr smiUINT32 SNMPAPI_UNTRANSLATED_V2 = 2;
constexpr smiUINT32 SNMPAPI_OFF = 0;
constexpr smiUINT32 SNMPAPI_ON = 1;

// Value syntaxes (the BER tag numbers).
constexpr smiUINT32 SNMP_SYNTAX_INT = 0x02;
constexpr smiUINT32 SNMP_SYNTAX_INT32 = SNMP_SYNTAX_INT;
constexpr smiUINT32 SNMP_SYNTAX_BITS = 0x03;
constexpr smiUINT32 SNMP_SYNTAX_OCTETS = 0x04;
constexpr smiUINT32 SNMP_SYNTAX_NULL = 0x05;
constexpr smiUINT32 SNMP_SYNTAX_OID = 0x06;
constexpr smiUINT32 SNMP_SYNTAX_IPADDR = 0x40;
constexpr smiUINT32 SNMP_SYNTAX_CNTR32 = 0x41;
constexpr smiUINT32 SNMP_SYNTAX_GAUGE32 = 0x42;
constexpr smiUINT32 SNMP_SYNTAX_TIMETICKS = 0x43;
constexpr smiUINT32 SNMP_SYNTAX_OPAQUE = 0x44;
constexpr smiUINT32 SNMP_SYNTAX_NSAPADDR = 0x45;
constexpr smiUINT32 SNMP_SYNTAX_CNTR64 = 0x46;
constexpr smiUINT32 SNMP_SYNTAX_UINT32 = 0x47;
constexpr smiUINT32 SNMP_SYNTAX_NOSUCHOBJECT = 0x80;
constexpr smiUINT32 SNMP_SYNTAX_NOSUCHINSTANCE = 0x81;
constexpr smiUINT32 SNMP_SYNTAX_ENDOFMIBVIEW = 0x82;

// PDU types.
constexpr smiINT SNMP_PDU_GET = 0xA0;
constexpr smiINT SNMP_PDU_GETNEXT = 0xA1;
constexpr smiINT SNMP_PDU_RESPONSE = 0xA2;
constexpr smiINT SNMP_PDU_SET = 0xA3;
constexpr smiINT SNMP_PDU_V1TRAP = 0xA4;
constexpr smiINT SNMP_PDU_GETBULK = 0xA5;
constexpr smiINT SNMP_PDU_INFORM = 0xA6;
constexpr smiINT SNMP_PDU_TRAP = 0xA7;

// Error statuses of a response PDU.
constexpr smiINT SNMP_ERROR_NOERROR = 0;
constexpr smiINT SNMP_ERROR_TOOBIG = 1;
constexpr smiINT SNMP_ERROR_NOSUCHNAME = 2;
constexpr smiINT SNMP_ERROR_BADVALUE = 3;
constexpr smiINT SNMP_ERROR_READONLY = 4;
constexpr smiINT SNMP_ERROR_GENERR = 5;

// Limits.
constexpr smiUINT32 kSnmpMaxHandles = 63;
constexpr smiUINT32 kSnmpMaxTasks = 5;
constexpr smiUINT32 kSnmpMessageSize = 1408;
constexpr smiUINT32 kSnmpMaxBindings = 32;
constexpr smiUINT32 kSnmpMaxCommunity = 256;

// Ports and IPX socket numbers.
constexpr WORD kSnmpUdpPort = 161;
constexpr WORD kSnmpUdpTrapPort = 162;
constexpr WORD kSnmpIpxSocket = 0x900F;
constexpr WORD kSnmpIpxTrapSocket = 0x9010;

// Tasks and sessions.
SNMPAPI_STATUS SnmpStartup(smiLPUINT32 nMajorVersion, smiLPUINT32 nMinorVersion, smiLPUINT32 nLevel,
                           smiLPUINT32 nTranslateMode, smiLPUINT32 nRetransmitMode);
SNMPAPI_STATUS SnmpCleanup();
// hWnd and wMsg receive "a message can be read" from the transports.
HSNMP_SESSION SnmpOpen(HWND hWnd, UINT wMsg);
SNMPAPI_STATUS SnmpClose(HSNMP_SESSION session);
// Session 0: the task's code (18 without a task); a session: its own code.
SNMPAPI_STATUS SnmpGetLastError(HSNMP_SESSION session);
SNMPAPI_STATUS SnmpGetTranslateMode(smiLPUINT32 nTranslateMode);
SNMPAPI_STATUS SnmpSetTranslateMode(smiUINT32 nTranslateMode);
SNMPAPI_STATUS SnmpGetRetransmitMode(smiLPUINT32 nRetransmitMode);
SNMPAPI_STATUS SnmpSetRetransmitMode(smiUINT32 nRetransmitMode);
SNMPAPI_STATUS SnmpGetTimeout(HSNMP_ENTITY entity, smiLPTIMETICKS nPolicyTimeout,
                              smiLPTIMETICKS nActualTimeout);
SNMPAPI_STATUS SnmpSetTimeout(HSNMP_ENTITY entity, smiTIMETICKS nPolicyTimeout);
SNMPAPI_STATUS SnmpGetRetry(HSNMP_ENTITY entity, smiLPUINT32 nPolicyRetry,
                            smiLPUINT32 nActualRetry);
SNMPAPI_STATUS SnmpSetRetry(HSNMP_ENTITY entity, smiUINT32 nPolicyRetry);

// Entities: "a.b.c.d" or a host name with a dot (UDP), "COMn" or "COMn:"
// (serial), anything else an IPX address "NNNNNNNN-XXXXXXXXXXXX".
HSNMP_ENTITY SnmpStrToEntity(HSNMP_SESSION session, const char* string);
SNMPAPI_STATUS SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* string);
SNMPAPI_STATUS SnmpFreeEntity(HSNMP_ENTITY entity);

// Contexts (communities, 1 to 256 octets).
HSNMP_CONTEXT SnmpStrToContext(HSNMP_SESSION session, smiLPCOCTETS string);
SNMPAPI_STATUS SnmpContextToStr(HSNMP_CONTEXT context, smiLPOCTETS string);
SNMPAPI_STATUS SnmpFreeContext(HSNMP_CONTEXT context);

// Object identifiers.
SNMPAPI_STATUS SnmpStrToOid(const char* string, smiLPOID dstOID);
// Returns the text's length plus one.
SNMPAPI_STATUS SnmpOidToStr(smiLPCOID srcOID, smiUINT32 size, char* string);
SNMPAPI_STATUS SnmpOidCopy(smiLPCOID srcOID, smiLPOID dstOID);
SNMPAPI_STATUS SnmpOidCompare(smiLPCOID xOID, smiLPCOID yOID, smiUINT32 maxlen, smiLPINT result);
// descriptor: an smiOID* for SNMP_SYNTAX_OID, an smiOCTETS* for the string
// syntaxes (BITS, OCTET STRING, IpAddress, Opaque, NsapAddress); the
// engine-allocated memory is freed and the pointer cleared.
SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, void* descriptor);

// Variable-binding lists (at most 32 bindings; indexes from 1).
HSNMP_VBL SnmpCreateVbl(HSNMP_SESSION session, smiLPCOID name, smiLPCVALUE value);
HSNMP_VBL SnmpDuplicateVbl(HSNMP_SESSION session, HSNMP_VBL vbl);
SNMPAPI_STATUS SnmpFreeVbl(HSNMP_VBL vbl);
SNMPAPI_STATUS SnmpCountVbl(HSNMP_VBL vbl);
SNMPAPI_STATUS SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPOID name, smiLPVALUE value);
// index 0 appends.
SNMPAPI_STATUS SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPCOID name, smiLPCVALUE value);
SNMPAPI_STATUS SnmpDeleteVb(HSNMP_VBL vbl, smiUINT32 index);

// PDUs. A request id of 0 takes the task's next id (2, 3, ...); a type of 0
// becomes GetNextRequest. The PDU's binding list is its own handle: freeing
// the PDU leaves it.
HSNMP_PDU SnmpCreatePdu(HSNMP_SESSION session, smiINT PDU_type, smiINT32 request_id,
                        smiINT error_status, smiINT error_index, HSNMP_VBL varbindlist);
SNMPAPI_STATUS SnmpGetPduData(HSNMP_PDU pdu, smiLPINT PDU_type, smiLPINT32 request_id,
                              smiLPINT error_status, smiLPINT error_index, LPHSNMP_VBL varbindlist);
SNMPAPI_STATUS SnmpSetPduData(HSNMP_PDU pdu, const smiINT* PDU_type, const smiINT32* request_id,
                              const smiINT* non_repeaters, const smiINT* max_repetitions,
                              const HSNMP_VBL* varbindlist);
HSNMP_PDU SnmpDuplicatePdu(HSNMP_SESSION session, HSNMP_PDU pdu);
SNMPAPI_STATUS SnmpFreePdu(HSNMP_PDU pdu);

// Exchange. SnmpSendMsg returns the PDU's request id. SnmpRecvMsg reads one
// waiting message and returns its request id; since an agent may answer with
// id 0, success is told by *pdu: non-zero on success, and on failure every
// out-handle is 0 and nothing is left allocated.
SNMPAPI_STATUS SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity, HSNMP_ENTITY dstEntity,
                           HSNMP_CONTEXT context, HSNMP_PDU pdu);
SNMPAPI_STATUS SnmpRecvMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                           LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context, LPHSNMP_PDU pdu);
// Gives back the message octets (free with SnmpFreeDescriptor as
// SNMP_SYNTAX_OCTETS) and returns their length.
SNMPAPI_STATUS SnmpEncodeMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity, HSNMP_ENTITY dstEntity,
                             HSNMP_CONTEXT context, HSNMP_PDU pdu, smiLPOCTETS msgBufDesc);
// Makes a new context and PDU (with its binding list) from the octets and
// returns the length of the message they held; on failure nothing is made.
SNMPAPI_STATUS SnmpDecodeMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                             LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context, LPHSNMP_PDU pdu,
                             smiLPCOCTETS msgBufDesc);
// state SNMPAPI_ON opens the session's trap socket (UDP 162 or IPX 0x9010), 0 closes it.
SNMPAPI_STATUS SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY srcEntity, HSNMP_ENTITY dstEntity,
                            HSNMP_CONTEXT context, smiLPCOID notification, smiUINT32 state);

// Extensions.
// The last message read (buffer of at least 1408 octets).
SNMPAPI_STATUS SnmpCopyLastMessage(smiLPBYTE buffer, smiLPUINT32 length);
// Asks the device on a serial entity's port for its discovery block. Returns
// the transport's code itself (1 success; 0, 104, 108, 109, 199), not stored
// as last error; 0 with error 5 when session or entity is not live.
SNMPAPI_STATUS SnmpQuerySerialDevice(HSNMP_SESSION session, HSNMP_ENTITY entity, smiUINT32 size,
                                     smiLPBYTE buffer);
