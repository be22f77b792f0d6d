#pragma once
// The simulator's SNMPv1 agent core, free of I/O: one request datagram in,
// the answer datagrams out (none, one, or more, each with its delay). The
// endpoint classes (agent_endpoints.h) carry it over UDP, the IPX hub and
// the virtual serial line; a simulated unit may also call HandleRequest itself.
//
// Reads take the get or the set community, Sets only the set community; a
// wrong community, a version other than v1 or a PDU that is not a request is
// answered with silence. Every decoded request is logged, answered or not.
//
// Faults are injected per request: queued faults are taken one by each
// request that would be answered, and a standing fault applies to every
// request while no queued one is waiting. A fault shapes the answer only:
// the request itself is carried out (a dropped Set has still written),
// except under ForcedStatus and TooBig, which answer without doing anything.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/agent/agent_ber.h"
#include "sim/agent/mib_store.h"

namespace sim {

enum class AgentTransport { Udp, Ipx, Serial };

enum class FaultKind {
    None,
    Drop,          // no answer
    Delay,         // the answer m_delayMs later
    Duplicate,     // m_copies answers
    LateAnswer,    // no answer now; it goes out just before the next request's answer
    WrongId,       // the answer carries another request id
    ZeroId,        // the answer carries request id 0
    TooBig,        // tooBig with error index m_index
    ForcedStatus,  // status m_status, index m_index; a Set then writes nothing
    Undecodable,   // the answer cut short so it no longer decodes
    Oversized,     // the answer padded (with one more binding) to m_size octets or more
    ErrorFrame,    // serial: an error frame (type 254) instead; elsewhere no answer
    BadMarker,     // serial: the answer frame with a wrong marker; elsewhere no answer
};

struct AgentFault {
    FaultKind m_kind = FaultKind::None;
    int m_delayMs = 0;
    int m_copies = 2;
    int m_index = 0;
    int m_status = 0;
    std::size_t m_size = 0;

    static AgentFault Of(FaultKind kind) {
        AgentFault f;
        f.m_kind = kind;
        return f;
    }
};

struct AgentAnswer {
    std::vector<std::uint8_t> m_bytes;
    int m_delayMs = 0;
    bool m_errorFrame = false;  // serial only: send a type-254 frame
    bool m_badMarker = false;   // serial only: spoil the frame's marker
};

// One decoded request as it arrived.
struct AgentRequest {
    AgentTransport m_via = AgentTransport::Udp;
    std::string m_from;  // the sender as the endpoint names it
    SnmpMessage m_message;
    bool m_answered = false;
    FaultKind m_fault = FaultKind::None;
};

class SimAgent {
public:
    explicit SimAgent(std::shared_ptr<SimMibStore> mib = std::make_shared<SimMibStore>());

    SimMibStore& Mib() { return *m_mib; }
    std::shared_ptr<SimMibStore> SharedMib() { return m_mib; }

    void SetCommunities(const std::string& get, const std::string& set);
    // Answers longer than this become tooBig (index 0).
    void SetMaxAnswerSize(std::size_t size);
    // Requests of more bindings than this become tooBig with the index of the
    // first binding that did not fit, as the device answers (0: no limit).
    void SetMaxBindings(std::size_t count);
    // Silent: nothing is answered (a unit rebooting); requests are still logged.
    void SetSilent(bool silent);

    void QueueFault(const AgentFault& fault);
    void SetStandingFault(const AgentFault& fault);
    void ClearFaults();

    std::vector<AgentAnswer> HandleRequest(const std::uint8_t* data, std::size_t size,
                                           AgentTransport via, const std::string& from = {});

    std::vector<AgentRequest> Requests() const;
    void ClearRequests();
    // Waits until at least count requests are logged; false after timeoutMs.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Datagrams that did not decode as a message.
    std::size_t Undecoded() const;

private:
    SnmpMessage Answer(const SnmpMessage& request, const AgentFault& fault);

    std::shared_ptr<SimMibStore> m_mib;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_logged;
    std::string m_getCommunity = "public";
    std::string m_setCommunity = "private";
    std::size_t m_maxAnswer = 1400;
    std::size_t m_maxBindings = 0;
    bool m_silent = false;
    std::deque<AgentFault> m_queued;
    AgentFault m_standing;
    std::vector<AgentAnswer> m_held;  // late answers waiting for the next request
    std::vector<AgentRequest> m_log;
    std::size_t m_undecoded = 0;
};

}  // namespace sim
