#pragma once
// CSimUnitAgent: the SNMPv1 agent of one simulated print server on a
// loopback address, serving the device MIB of a profile (device_mib.h).
//
// It behaves as the unit does: reads are accepted with the GET or the SET
// community, Sets only with the SET community (a wrong community gets no
// answer); write-only objects take a Set and answer a Get with noSuchName;
// commands and restore switches read back 1; any Set of a setting raises
// reset-required; the reset command takes the unit silent for a while and
// brings it back with its configured address (within 127/8) and communities
// active. Above a configurable number of bindings it answers tooBig with the
// index of the first binding that did not fit.
//
// For tests it injects faults per request (drop, wrong request id, an answer
// from another address, a late duplicate, an undecodable answer, delay) and
// logs every request it received.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/mib/device_mib.h"
#include "sim/mib/mini_ber.h"

namespace sim {

enum class FaultAction {
    Answer,
    Drop,                   // no answer at all
    WrongId,                // only an answer with another request id
    WrongIdThenAnswer,      // that, then the right answer
    OtherSender,            // only an answer from another address
    OtherSenderThenAnswer,
    LateDuplicate,          // the answer, and a copy of it a little later
    Garbled,                // an answer that does not decode
    ExtraBinding,           // an answer with one binding more than asked for
    TooBig,                 // tooBig with the index given to QueueTooBig
};

struct RequestRecord {
    std::uint8_t pduType = 0;
    std::int64_t requestId = 0;
    std::string community;
    std::vector<std::string> oids;
    std::chrono::steady_clock::time_point when;
};

class CSimUnitAgent {
public:
    CSimUnitAgent(const DeviceProfile& profile, std::string address, std::uint16_t port = 161);
    ~CSimUnitAgent();
    CSimUnitAgent(const CSimUnitAgent&) = delete;
    CSimUnitAgent& operator=(const CSimUnitAgent&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    // tooBig above this many bindings (0: no limit).
    void SetMaxBindings(int n) { m_maxBindings = n; }
    void SetResetSilence(std::chrono::milliseconds silence) { m_resetSilence = silence; }
    void SetAnswerDelay(std::chrono::milliseconds delay) { m_answerDelay = delay; }
    void SetLateDuplicateDelay(std::chrono::milliseconds delay) { m_duplicateDelay = delay; }
    // The address the OtherSender faults answer from.
    void SetOtherSenderAddress(const std::string& address) { m_otherAddress = address; }
    // The next count requests get this action (in queue order).
    void QueueFault(FaultAction action, int count = 1);
    // The next request is answered tooBig with this error index.
    void QueueTooBig(int errorIndex);

    std::vector<RequestRecord> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();

    // The unit's objects, for tests to look at and change.
    std::optional<MibObject> Find(const std::string& dotted) const;
    bool SetObject(const std::string& dotted, const std::string& valueText);
    std::string ActiveAddress() const;
    std::string ActiveGetCommunity() const;
    std::string ActiveSetCommunity() const;
    bool IsSilent() const;
    int ResetCount() const { return m_resets.load(); }
    const std::string& Enterprise() const { return m_profile.enterprise; }

private:
    struct PendingSend {
        std::chrono::steady_clock::time_point due;
        std::string bytes;
        std::string to;  // "a.b.c.d:port"
        bool fromOther;
    };

    void Run();
    bool Bind(const std::string& address, std::string* error);
    void Handle(const std::string& datagram, const std::string& from);
    BerMessage Answer(const BerMessage& request);
    MibObject* FindLocked(const std::vector<std::uint32_t>& oid);
    void ApplySet(const std::vector<BerBinding>& bindings);
    void FinishReset();
    void SendTo(const std::string& bytes, const std::string& to, bool fromOther);

    DeviceProfile m_profile;
    std::vector<MibObject> m_objects;
    std::vector<MibObject> m_defaults;
    std::string m_address;
    std::uint16_t m_port;
    std::string m_getCommunity, m_setCommunity;
    std::string m_otherAddress;
    int m_socket = -1;
    int m_maxBindings = 0;
    std::chrono::milliseconds m_resetSilence{1000};
    std::chrono::milliseconds m_answerDelay{0};
    std::chrono::milliseconds m_duplicateDelay{300};
    std::optional<std::chrono::steady_clock::time_point> m_silentUntil;
    std::deque<std::pair<FaultAction, int>> m_faults;
    std::deque<PendingSend> m_pending;
    std::vector<RequestRecord> m_requests;
    std::atomic<int> m_resets{0};
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::thread m_thread;
};

}  // namespace sim
