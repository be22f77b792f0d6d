// Task and handle tables, start-up and clean-up, sessions, modes.

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <new>

#include "snmp/engine.h"
#include "snmp/transport.h"

namespace snmpengine {

std::array<HandleSlot, kSnmpMaxHandles + 1> g_slots;
// The process id, asked of the system once (and again in a forked child):
// every handle lookup compares owners with it.
pid_t g_self = 0;

namespace {

std::array<Task, kSnmpMaxTasks> g_tasks;
// Bit n set: slot n has no owner. Taking a handle is then one look; slots of
// owners that ended are swept into it only when it runs empty.
static_assert(kSnmpMaxHandles == 63, "one bit a slot, 1 to 63");
std::uint64_t g_free = ~std::uint64_t{1};

smiUINT32 SlotNumber(smiUINT32 handle) {
    return handle & 0xFFFF;
}

// Spare records by kind (index = kind), cleared and ready to be used again.
constexpr size_t kSpares = 4;
struct SpareRecords {
    std::array<std::unique_ptr<Record>, kSpares> records;
    size_t count = 0;
};
std::array<SpareRecords, kKindVbl + 1> g_spares;

// Clears r for its next use; false for a kind that is not kept.
bool ClearForReuse(Record& r) {
    switch (r.kind) {
        case kKindEntity: {
            auto& e = static_cast<EntityRecord&>(r);
            e.transport = kTransportUdp;
            e.ipv4 = 0;
            e.ipx.fill(0);
            std::fill(std::begin(e.port), std::end(e.port), '\0');
            break;
        }
        case kKindContext:
            static_cast<ContextRecord&>(r).len = 0;
            break;
        case kKindPdu: {
            auto& p = static_cast<PduRecord&>(r);
            p.FreeTrapFields();
            p.type = SNMP_PDU_GETNEXT;
            p.requestId = 0;
            p.errorStatus = p.errorIndex = 0;
            p.vbl = 0;
            p.genericTrap = p.specificTrap = 0;
            p.timeStamp = 0;
            break;
        }
        case kKindVbl: {
            auto& v = static_cast<VblRecord&>(r);
            for (smiUINT32 i = 0; i < v.count; ++i) v.items[i].reset();
            v.count = 0;
            break;  // the arena stays for the next decoded list
        }
        default:
            return false;
    }
    r.session = 0;
    return true;
}

// Takes r (owned from here on): kept as a spare when there is room, else freed.
void Recycle(Record* r) {
    if (r->kind <= kKindVbl) {
        SpareRecords& spares = g_spares[r->kind];
        if (spares.count < kSpares && ClearForReuse(*r)) {
            spares.records[spares.count++].reset(r);
            return;
        }
    }
    delete r;
}

template <class T>
Record* NewRecord(smiUINT32 kind) {
    SpareRecords& spares = g_spares[kind];
    if (spares.count > 0) return spares.records[--spares.count].release();
    return new (std::nothrow) T;
}

void ClearSlot(HandleSlot& slot) {
    Record* r = slot.record.release();
    slot.owner = 0;
    g_free |= std::uint64_t{1} << (&slot - g_slots.data());
    if (r) Recycle(r);
}

[[gnu::noinline]] pid_t FirstSelf() {
    static const bool hooked = [] {
        ::pthread_atfork(nullptr, nullptr, [] { g_self = ::getpid(); });
        return true;
    }();
    (void)hooked;
    g_self = ::getpid();
    return g_self;
}

// A forked child's hook sets it again, so after the first ask it is a load.
inline pid_t Self() {
    const pid_t self = g_self;
    return self != 0 ? self : FirstSelf();
}

}  // namespace

std::unique_ptr<VblRecord> NewVblRecord() {
    return std::unique_ptr<VblRecord>(static_cast<VblRecord*>(NewRecord<VblRecord>(kKindVbl)));
}

EngineMutex g_engineLock;

namespace {

int* FutexWord(std::atomic<int>& word) {
    static_assert(sizeof(std::atomic<int>) == sizeof(int), "a futex is one int");
    return reinterpret_cast<int*>(&word);
}

// A hint to the processor inside a wait loop.
void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The process-wide barrier that lets the biased thread go without one.
bool BarrierReady() {
    static const bool ready =
        ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return ready;
}

}  // namespace

void EngineMutex::LockWord() {
    int expected = 0;
    if (!m_state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) LockContended();
    const void* bias = m_bias.load(std::memory_order_relaxed);
    if (bias == &s_depth) return;  // the biased thread itself, its flag clear
    if (bias == nullptr) {
        // The first thread to take the lock keeps the bias.
        if (BarrierReady()) m_bias.store(&s_depth, std::memory_order_relaxed);
        return;
    }
    // The biased thread may be inside: after the barrier it either saw the
    // word taken or has its flag up until it leaves. Its stays are short, so
    // look again at once for a while, and sleep only when it is held up.
    ::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
    for (unsigned tries = 0; m_biasInside.load(std::memory_order_acquire) != 0; ++tries) {
        if (tries < 4096) {
            CpuRelax();
        } else if (tries < 4096 + 64) {
            ::sched_yield();
        } else {
            timespec pause{0, 10000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

void EngineMutex::LockContended() {
    // Mark it as waited for, then sleep until it is given back, at most
    // 0.1 ms at a time: a plain unlock that raced with the mark wakes nobody.
    while (m_state.exchange(2, std::memory_order_acquire) != 0) {
        timespec pause{0, 100000};
        ::syscall(SYS_futex, FutexWord(m_state), FUTEX_WAIT_PRIVATE, 2, &pause, nullptr, 0);
    }
}

void EngineMutex::UnlockContended() {
    m_state.store(0, std::memory_order_release);
    ::syscall(SYS_futex, FutexWord(m_state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

bool IsProcessAlive(pid_t pid) {
    if (pid == 0) return false;
    if (pid == Self()) return true;
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

Task* FindTask() {
    // Nearly every entry point asks: the entry found last is looked at first.
    static Task* last = nullptr;
    const pid_t self = Self();
    if (last && last->owner == self) return last;
    for (Task& t : g_tasks)
        if (t.owner == self) return last = &t;
    return nullptr;
}

Task* GetOrCreateTask() {
    if (Task* t = FindTask()) return t;
    for (Task& t : g_tasks) {
        if (t.owner != 0 && IsProcessAlive(t.owner)) continue;
        t = Task{};
        t.buffer.reset(new (std::nothrow) smiBYTE[kSnmpMessageSize]);
        if (!t.buffer) return nullptr;
        t.owner = Self();
        return &t;
    }
    return nullptr;
}

void SetTaskError(smiUINT32 code) {
    if (Task* t = FindTask()) t->lastError = code;
}

SNMPAPI_STATUS SetSessionError(HSNMP_SESSION session, smiUINT32 code) {
    if (code == SNMPAPI_SUCCESS) return SNMPAPI_SUCCESS;
    SetTaskError(code);
    if (SessionRecord* s = SessionOf(session)) s->lastError = code;
    return SNMPAPI_FAILURE;
}

namespace {

// Slots of owners that ended are swept in; false when none is free then.
[[gnu::noinline]] bool SweepSlots() {
    for (smiUINT32 i = 1; i <= kSnmpMaxHandles; ++i)
        if (!IsProcessAlive(g_slots[i].owner)) ClearSlot(g_slots[i]);
    return g_free != 0;
}

// Puts record (owned from here on) into the first free slot; 0 when none is.
inline smiUINT32 TakeSlot(Record* record) {
    if (g_free == 0 && !SweepSlots()) [[unlikely]] {
        Recycle(record);
        SetTaskError(SNMPAPI_ALLOC_ERROR);
        return 0;
    }
    const auto i = static_cast<smiUINT32>(__builtin_ctzll(g_free));
    g_free &= ~(std::uint64_t{1} << i);
    HandleSlot& slot = g_slots[i];
    slot.record.reset(record);
    slot.owner = Self();
    if (record->kind == kKindSession) record->session = i;
    return i;
}

}  // namespace

smiUINT32 AllocHandle(std::unique_ptr<Record> record) {
    if (!record) {
        SetTaskError(SNMPAPI_ALLOC_ERROR);
        return 0;
    }
    return TakeSlot(record.release());
}

smiUINT32 AllocRecordOfKind(smiUINT32 kind, HSNMP_SESSION session, Record** made) {
    *made = nullptr;
    Record* r = nullptr;
    switch (kind) {
        case kKindEntity:
            r = NewRecord<EntityRecord>(kind);
            break;
        case kKindContext:
            r = NewRecord<ContextRecord>(kind);
            break;
        case kKindPdu:
            r = NewRecord<PduRecord>(kind);
            break;
        case kKindVbl:
            r = NewRecord<VblRecord>(kind);
            break;
        default:
            break;
    }
    if (!r) {
        SetTaskError(SNMPAPI_ALLOC_ERROR);
        return 0;
    }
    r->session = SlotOf(session);
    const smiUINT32 h = TakeSlot(r);
    if (h != 0) *made = r;
    return h;
}

Record* GetHandleRecordSlow(smiUINT32 handle) {
    const smiUINT32 n = SlotNumber(handle);
    if (n < 1 || n > kSnmpMaxHandles) return nullptr;
    HandleSlot& slot = g_slots[n];
    if (slot.owner == 0) return nullptr;
    if (!IsProcessAlive(slot.owner)) {
        ClearSlot(slot);
        return nullptr;
    }
    return slot.record.get();
}

void FreeHandle(smiUINT32 handle) {
    const smiUINT32 n = SlotNumber(handle);
    if (n >= 1 && n <= kSnmpMaxHandles) ClearSlot(g_slots[n]);
}

Record* HandleTypeMismatch(HSNMP_SESSION session) {
    if (session != 0)
        SetSessionError(session, SNMPAPI_ENTITY_INVALID);
    else
        SetTaskError(SNMPAPI_ENTITY_INVALID);
    return nullptr;
}

void FreeSessionHandles(HSNMP_SESSION session) {
    for (smiUINT32 i = 1; i <= kSnmpMaxHandles; ++i) {
        Record* r = GetHandleRecord(i);
        if (!r || r->kind == kKindSession || !SameSession(r->session, session)) continue;
        ClearSlot(g_slots[i]);  // a list's record owns its bindings
    }
}

namespace {

// Closes what a session holds without telling the device (a table reset).
void DropSessionTransports(SessionRecord& s) {
    if (s.socket != ws::INVALID_SOCKET) ws::closesocket(s.socket);
    if (s.trapSocket != ws::INVALID_SOCKET) ws::closesocket(s.trapSocket);
    s.socket = s.trapSocket = ws::INVALID_SOCKET;
    s.serialPort.reset();
}

}  // namespace

}  // namespace snmpengine

using namespace snmpengine;

SNMPAPI_STATUS SnmpStartup(smiLPUINT32 nMajorVersion, smiLPUINT32 nMinorVersion, smiLPUINT32 nLevel,
                           smiLPUINT32 nTranslateMode, smiLPUINT32 nRetransmitMode) {
    EngineGuard lock(EngineLock());
    Task* task = GetOrCreateTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nMajorVersion) *nMajorVersion = 1;
    if (nMinorVersion) *nMinorVersion = 1;
    if (nLevel) *nLevel = 1;
    if (nTranslateMode) *nTranslateMode = task->translateMode;
    if (nRetransmitMode) *nRetransmitMode = task->retransmitMode;
    ClearTransportFlags();
    for (size_t i = 1; i < g_tasks.size(); ++i)
        if (&g_tasks[i] != task) g_tasks[i].owner = 0;
    // Handles still open are dropped. Their records are freed too (their
    // sockets closed), so a restart leaks nothing.
    for (smiUINT32 i = 1; i <= kSnmpMaxHandles; ++i) {
        HandleSlot& slot = g_slots[i];
        if (slot.record && slot.record->kind == kKindSession)
            DropSessionTransports(static_cast<SessionRecord&>(*slot.record));
        ClearSlot(slot);
    }
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpCleanup() {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    const pid_t self = Self();
    for (smiUINT32 i = 1; i <= kSnmpMaxHandles; ++i)
        if (g_slots[i].owner == self && g_slots[i].record &&
            g_slots[i].record->kind == kKindSession)
            SnmpClose(i);
    for (smiUINT32 i = 1; i <= kSnmpMaxHandles; ++i) {
        HandleSlot& slot = g_slots[i];
        if (slot.owner == self || !IsProcessAlive(slot.owner)) ClearSlot(slot);
    }
    task->owner = 0;
    task->buffer.reset();
    CleanupStartedTransports();
    return SNMPAPI_SUCCESS;
}

HSNMP_SESSION SnmpOpen(HWND hWnd, UINT wMsg) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return 0;
    auto rec = std::unique_ptr<SessionRecord>(new (std::nothrow) SessionRecord);
    if (rec) {
        rec->hwnd = hWnd;
        rec->msg = wMsg;
        rec->owner = Self();
    }
    const smiUINT32 h = AllocHandle(std::move(rec));
    if (h == 0) return 0;
    task->lastError = SNMPAPI_SUCCESS;
    return h;
}

SNMPAPI_STATUS SnmpClose(HSNMP_SESSION session) {
    EngineGuard lock(EngineLock());
    SessionRecord* s = SessionOf(session);
    if (!s) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return SNMPAPI_FAILURE;
    }
    smiUINT32 failure = SNMPAPI_SUCCESS;
    auto closeWith = [&](bool open, smiUINT32 kind) {
        if (!open) return;
        const smiUINT32 code = UseTransport(kind).close(*s);
        if (code != SNMPAPI_SUCCESS && failure == SNMPAPI_SUCCESS) failure = code;
    };
    closeWith(s->udpOpen, kTransportUdp);
    closeWith(s->ipxOpen, kTransportIpx);
    closeWith(s->serialConnected, kTransportSerial);
    DropSessionTransports(*s);
    FreeSessionHandles(session);
    FreeHandle(session);
    if (failure != SNMPAPI_SUCCESS) {
        SetTaskError(failure);
        return SNMPAPI_FAILURE;
    }
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetLastError(HSNMP_SESSION session) {
    EngineGuard lock(EngineLock());
    if (session == 0) {
        Task* task = FindTask();
        return task ? task->lastError : SNMPAPI_NOT_INITIALIZED;
    }
    if (SessionRecord* s = SessionOf(session)) return s->lastError;
    return 0;
}

SNMPAPI_STATUS SnmpGetTranslateMode(smiLPUINT32 nTranslateMode) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nTranslateMode) *nTranslateMode = task->translateMode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetTranslateMode(smiUINT32 nTranslateMode) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nTranslateMode != SNMPAPI_TRANSLATED) {
        task->lastError = SNMPAPI_MODE_INVALID;
        return SNMPAPI_FAILURE;
    }
    task->translateMode = nTranslateMode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetRetransmitMode(smiLPUINT32 nRetransmitMode) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nRetransmitMode) *nRetransmitMode = task->retransmitMode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetRetransmitMode(smiUINT32 nRetransmitMode) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nRetransmitMode != SNMPAPI_OFF) {
        task->lastError = SNMPAPI_MODE_INVALID;
        return SNMPAPI_FAILURE;
    }
    task->retransmitMode = nRetransmitMode;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpGetTimeout(HSNMP_ENTITY entity, smiLPTIMETICKS nPolicyTimeout,
                              smiLPTIMETICKS nActualTimeout) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (!CheckHandleType(entity, kKindEntity, 0)) return SNMPAPI_FAILURE;
    if (nPolicyTimeout) *nPolicyTimeout = task->timeoutWord / 10000;
    if (nActualTimeout) *nActualTimeout = 0;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetTimeout(HSNMP_ENTITY entity, smiTIMETICKS) {
    EngineGuard lock(EngineLock());
    return RecordAs<EntityRecord>(entity, kKindEntity) ? SNMPAPI_SUCCESS : SNMPAPI_FAILURE;
}

SNMPAPI_STATUS SnmpGetRetry(HSNMP_ENTITY, smiLPUINT32 nPolicyRetry, smiLPUINT32 nActualRetry) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    if (nPolicyRetry) *nPolicyRetry = task->retryWord / 10000;
    if (nActualRetry) *nActualRetry = task->retryWord / 10000;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetRetry(HSNMP_ENTITY, smiUINT32 nPolicyRetry) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    task->retryWord = nPolicyRetry * 10000;
    return SNMPAPI_SUCCESS;
}
