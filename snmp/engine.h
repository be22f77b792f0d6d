#pragma once
// The engine's own bookkeeping, shared by its entry points, the codec and the
// transports: the task table (one entry per calling process), the handle
// table that every kind of handle lives in, and the records behind handles.
//
// Records are C++ objects that own what they point to (binding names and
// values, trap fields), so freeing a record never leaks its contents. Every
// entry point takes EngineLock() for its whole run; entry points call each
// other (SnmpClose frees lists through SnmpFreeVbl), so it may be taken again
// by the thread that holds it.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/net/winsock.h"
#include "snmp/winsnmp.h"

namespace snmpengine {

enum RecordKind : smiUINT32 {
    kKindSession = 1,
    kKindEntity = 2,
    kKindContext = 3,
    kKindPdu = 4,
    kKindVbl = 5,
};

enum TransportKind : smiUINT32 {
    kTransportUdp = 0,
    kTransportIpx = 1,
    kTransportSerial = 2,
};

struct Record {
    explicit Record(smiUINT32 k) : kind(k) {}
    virtual ~Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    smiUINT32 kind;
    HSNMP_SESSION session = 0;  // a session record holds its own handle here
};

// What a serial transport keeps per session (its open port).
class SerialLink {
public:
    virtual ~SerialLink() = default;
};

struct SessionRecord : Record {
    SessionRecord() : Record(kKindSession) {}
    HWND hwnd = 0;
    UINT msg = 0;
    smiUINT32 lastError = SNMPAPI_SUCCESS;
    pid_t owner = 0;
    bool udpOpen = false;
    bool ipxOpen = false;
    bool serialConnected = false;
    char portName[6] = {};
    std::unique_ptr<SerialLink> serialPort;  // none: null
    ws::SOCKET socket = ws::INVALID_SOCKET;
    ws::SOCKET trapSocket = ws::INVALID_SOCKET;
    // The stale-answer drop of a send, made at the next read where the
    // datagram socket stamps arrivals (snmp/datagram_transport.cpp).
    bool arrivalTimes = false;
    bool stampsTrusted = false;
    bool dropPending = false;
    std::int64_t dropBefore = 0;  // on ws::ArrivalClockNow()'s clock
};

constexpr size_t kIpxAddressSize = 12;  // network 4, node 6, socket 2

struct EntityRecord : Record {
    EntityRecord() : Record(kKindEntity) {}
    smiUINT32 transport = kTransportUdp;
    std::uint32_t ipv4 = 0;  // network order
    std::array<smiBYTE, kIpxAddressSize> ipx = {};
    char port[5] = {};
};

struct ContextRecord : Record {
    ContextRecord() : Record(kKindContext) {}
    smiUINT32 len = 0;
    std::array<smiBYTE, kSnmpMaxCommunity> octets;  // the first len are set
};

// One binding: name and value, both owned, or, for a decoded binding, all
// three held by its list's arena and freed with it.
// A binding made from the caller's descriptors keeps a name of common length
// and a short value in place, so it costs one allocation.
struct Binding {
    static constexpr smiUINT32 kInlineIds = 32;    // the private MIB's table names fit
    static constexpr smiUINT32 kInlineValue = 40;  // octets, or 10 sub-identifiers

    Binding() = default;
    explicit Binding(bool arena) : inArena(arena) {}
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    smiOID name = {};
    smiVALUE value = {};
    bool inArena = false;
    smiUINT32 nameIds[kInlineIds];
    alignas(smiUINT32) smiBYTE valueOctets[kInlineValue];
};

struct BindingDeleter {
    void operator()(Binding* b) const;
};
using BindingPtr = std::unique_ptr<Binding, BindingDeleter>;
// An empty binding made from the caller's descriptors (not in an arena);
// null when memory is short. Freed bindings keep their memory for the next
// ones, so building a list costs no allocation once the engine has run.
BindingPtr NewBinding();

struct FreeDeleter {
    void operator()(void* p) const;
};

struct VblRecord : Record {
    VblRecord() : Record(kKindVbl) {}
    // A decoded list's bindings, names and values: one block, bounded by the
    // message. Declared first, so it outlives the bindings that point into it.
    std::unique_ptr<smiBYTE, FreeDeleter> arena;
    size_t arenaSize = 0;
    smiUINT32 count = 0;
    std::array<BindingPtr, kSnmpMaxBindings> items;
};

struct PduRecord : Record {
    PduRecord() : Record(kKindPdu) {}
    ~PduRecord() override;
    smiINT type = SNMP_PDU_GETNEXT;
    smiINT32 requestId = 0;
    smiINT errorStatus = 0;
    smiINT errorIndex = 0;
    HSNMP_VBL vbl = 0;
    // SNMPv1 trap fields, filled only by the decoder until the conversion.
    smiOID enterprise;
    smiOCTETS agentAddress;
    smiINT genericTrap = 0;
    smiINT specificTrap = 0;
    smiTIMETICKS timeStamp = 0;
    void FreeTrapFields();
};

struct Task {
    pid_t owner = 0;
    smiUINT32 lastError = SNMPAPI_SUCCESS;
    smiUINT32 translateMode = SNMPAPI_TRANSLATED;
    smiUINT32 retransmitMode = SNMPAPI_OFF;
    smiUINT32 timeoutWord = 0;
    smiUINT32 retryWord = 0;
    smiUINT32 nextRequestId = 2;
    smiUINT32 bufferSize = kSnmpMessageSize;
    smiUINT32 messageLength = 0;  // of the last message read
    std::unique_ptr<smiBYTE[]> buffer;
};

// The one mutex of the tables. Entry points take it on every call, most of
// them for a few dozen nanoseconds, so its common case must cost next to
// nothing: the thread that first took it (the user-interface thread) holds a
// bias and enters with plain stores and loads, announcing itself in a flag
// and checking that no other thread holds the lock word. Any other thread
// takes the lock word (0 free, 1 held, 2 held with a waiter), then makes
// every thread of the process pass a memory barrier (membarrier) so that it
// sees the flag or the biased thread sees the word, and waits for the flag
// to clear. Where the system offers no such barrier nobody gets the bias.
// Giving the word back is a plain store; a waiter that such a store missed
// looks again after at most 0.1 ms (the engine never holds it while
// waiting). A thread that holds it only counts a nested entry; there is one
// engine, so one depth per thread serves.
class EngineMutex {
public:
    void lock() {
        if (s_depth++ != 0) return;
        if (m_bias.load(std::memory_order_relaxed) == &s_depth) {
            m_biasInside.store(1, std::memory_order_relaxed);
            // Only the compiler is held back here: the other side's barrier
            // orders the flag before the word for the processor.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (m_state.load(std::memory_order_acquire) == 0) {
                s_biased = true;
                return;
            }
            m_biasInside.store(0, std::memory_order_release);
        }
        s_biased = false;
        LockWord();
    }
    void unlock() {
        if (--s_depth != 0) return;
        if (s_biased) {
            m_biasInside.store(0, std::memory_order_release);
        } else if (m_state.load(std::memory_order_relaxed) == 1) {
            m_state.store(0, std::memory_order_release);
        } else {
            UnlockContended();
        }
    }

private:
    void LockWord();
    void LockContended();
    void UnlockContended();

    std::atomic<int> m_state{0};
    std::atomic<int> m_biasInside{0};
    std::atomic<const void*> m_bias{nullptr};  // the biased thread's depth counter
    static inline thread_local unsigned s_depth = 0;
    static inline thread_local bool s_biased = false;
};

extern EngineMutex g_engineLock;
inline EngineMutex& EngineLock() {
    return g_engineLock;
}
using EngineGuard = std::lock_guard<EngineMutex>;

bool IsProcessAlive(pid_t pid);
Task* FindTask();
Task* GetOrCreateTask();
// Stores code as the task's last error (when there is a task).
void SetTaskError(smiUINT32 code);
// 1: stores nothing, returns 1. Other codes: stored on the task and, when it
// still leads to a session, on the session; returns 0.
SNMPAPI_STATUS SetSessionError(HSNMP_SESSION session, smiUINT32 code);

// 0 when no slot is free (task error 2).
smiUINT32 AllocHandle(std::unique_ptr<Record> record);

struct HandleSlot {
    std::unique_ptr<Record> record;
    pid_t owner = 0;
};
// Index 0 is never a handle.
extern std::array<HandleSlot, kSnmpMaxHandles + 1> g_slots;
// The calling process (0 until first asked).
extern pid_t g_self;
Record* GetHandleRecordSlow(smiUINT32 handle);

// Every lookup of a slot the process itself owns is this one test; the
// others (free, another owner, no such slot) take the full path.
inline Record* GetHandleRecord(smiUINT32 handle) {
    const smiUINT32 n = handle & 0xFFFF;
    if (n - 1 < kSnmpMaxHandles) {
        const HandleSlot& slot = g_slots[n];
        if (slot.owner == g_self && slot.owner != 0) return slot.record.get();
    }
    return GetHandleRecordSlow(handle);
}
void FreeHandle(smiUINT32 handle);
// The record when handle leads to one of that kind; otherwise stores 5 on
// session (0: on the task alone) and gives null. The found case is inline,
// the failure out of line, so an entry point's check costs a few loads.
Record* HandleTypeMismatch(HSNMP_SESSION session);
inline Record* CheckHandleType(smiUINT32 handle, smiUINT32 kind, HSNMP_SESSION session) {
    Record* r = GetHandleRecord(handle);
    if (r && r->kind == kind) [[likely]]
        return r;
    return HandleTypeMismatch(session);
}

// Handles compare by their low 16 bits.
inline smiUINT32 SlotOf(smiUINT32 handle) {
    return handle & 0xFFFF;
}
inline bool SameSession(HSNMP_SESSION a, HSNMP_SESSION b) {
    return SlotOf(a) == SlotOf(b);
}

template <class T>
T* RecordAs(smiUINT32 handle, smiUINT32 kind) {
    Record* r = GetHandleRecord(handle);
    return r && r->kind == kind ? static_cast<T*>(r) : nullptr;
}
inline SessionRecord* SessionOf(HSNMP_SESSION h) {
    return RecordAs<SessionRecord>(h, kKindSession);
}

// Descriptor helpers (malloc'd memory, freed by SnmpFreeDescriptor).
void FreeValue(smiVALUE& value);
void FreeOid(smiOID& oid);
// Deep copies; a code other than 1 on failure (nothing left allocated).
smiUINT32 CopyOid(const smiOID& src, smiOID& dst);
smiUINT32 CopyValue(const smiVALUE& src, smiVALUE& dst);
// Octets a string-like value really holds (BITS counts bits).
smiUINT32 ValueOctets(const smiVALUE& value);
bool IsStringSyntax(smiUINT32 syntax);

// The one buffer an encoded message is handed out in, so the common
// encode-send-free round costs no allocation. Lend (engine lock held) gives
// null while it is out; GiveBack takes any pointer into it, from any thread,
// and is false for memory that is not the buffer's.
smiBYTE* LendMessageBuffer();
bool GiveBackMessageBuffer(const void* p);

// Fresh records (AllocRecord and this). A message exchange makes and frees
// entities, contexts, PDUs and lists every time: freed ones are kept (a few
// of each kind, a list with its arena) and handed out again, cleared.
std::unique_ptr<VblRecord> NewVblRecord();

// A fresh record of kind T in a new slot, owned by session: the handle, and
// the record in *made; 0 (task error 2) when no slot or no memory is free.
smiUINT32 AllocRecordOfKind(smiUINT32 kind, HSNMP_SESSION session, Record** made);
template <class T>
smiUINT32 AllocRecord(smiUINT32 kind, HSNMP_SESSION session, T** made) {
    Record* r = nullptr;
    const smiUINT32 h = AllocRecordOfKind(kind, session, &r);
    *made = static_cast<T*>(r);
    return h;
}

// A zeroed entity owned by session; 0 when no slot is free.
HSNMP_ENTITY NewEntity(HSNMP_SESSION session);
// An empty binding list owned by session; 0 when no slot is free.
HSNMP_VBL NewVbl(HSNMP_SESSION session);

// Frees every handle the session owns (binding lists with their bindings).
void FreeSessionHandles(HSNMP_SESSION session);

}  // namespace snmpengine
