/*
 * Turns one request datagram into answer datagrams. HandleRequest decodes the request and, under
 * the agent's lock, logs it, screens version, PDU and community, and takes the fault. It then
 * drops the lock while Answer reads or writes the shared MIB store and the result is encoded and
 * size-checked. Last, it retakes the lock to reshape the bytes for the fault and release any held
 * late answer. The setters and fault calls change state under the same lock, so they take effect
 * from the next request.
 */
#include "sim/agent/snmp_agent.h"

#include <chrono>

namespace sim {

namespace {

// Where an oversized answer's padding lives: an enterprise arc nobody uses.
const Oid kPaddingOid = {1, 3, 6, 1, 4, 1, 4294967295u, 0};

// Copies the whole request, bindings included, so an error answer carries back the bindings as
// they were asked; only the PDU type, status and index are replaced.
SnmpMessage ErrorAnswer(const SnmpMessage& request, int status, int index) {
    SnmpMessage a = request;
    a.m_pdu = kGetResponse;
    a.m_errorStatus = status;
    a.m_errorIndex = index;
    return a;
}

}  // namespace

SimAgent::SimAgent(std::shared_ptr<SimMibStore> mib) : m_mib(std::move(mib)) {}

void SimAgent::SetCommunities(const std::string& get, const std::string& set) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_getCommunity = get;
    m_setCommunity = set;
}

void SimAgent::SetMaxAnswerSize(std::size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_maxAnswer = size;
}

void SimAgent::SetMaxBindings(std::size_t count) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_maxBindings = count;
}

void SimAgent::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_silent = silent;
}

void SimAgent::QueueFault(const AgentFault& fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queued.push_back(fault);
}

void SimAgent::SetStandingFault(const AgentFault& fault) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_standing = fault;
}

void SimAgent::ClearFaults() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_queued.clear();
    m_standing = AgentFault{};
    m_held.clear();
}

SnmpMessage SimAgent::Answer(const SnmpMessage& request, const AgentFault& fault) {
    // These two faults answer before the store is touched, so a Set under them writes nothing.
    if (fault.m_kind == FaultKind::TooBig) return ErrorAnswer(request, kTooBig, fault.m_index);
    if (fault.m_kind == FaultKind::ForcedStatus)
        return ErrorAnswer(request, fault.m_status, fault.m_index);
    SnmpMessage a = request;
    a.m_pdu = kGetResponse;
    a.m_errorStatus = kNoError;
    a.m_errorIndex = 0;
    // A Set goes to the store in one call that checks every binding before writing any. Its error
    // status and 1-based index become the answer, and on success the request's own bindings are
    // echoed.
    if (request.m_pdu == kSetRequest) {
        int index = 0;
        if (const int status = m_mib->SetAll(request.m_bindings, &index))
            return ErrorAnswer(request, status, index);
        return a;
    }
    // Each binding is answered in place. The first one with no variable ends the whole answer as
    // noSuchName with its 1-based index, so the third binding gives index 3.
    for (std::size_t i = 0; i < a.m_bindings.size(); ++i) {
        SnmpBinding& b = a.m_bindings[i];
        auto entry = request.m_pdu == kGetNextRequest ? m_mib->Next(b.m_oid) : m_mib->Get(b.m_oid);
        // Write-only variables are not there for reading.
        while (entry && entry->m_access == MibAccess::WriteOnly && request.m_pdu == kGetNextRequest)
            entry = m_mib->Next(entry->m_oid);
        // A plain Get of a write-only variable lands here too, as does a GetNext that runs off the
        // end of the store.
        if (!entry || entry->m_access == MibAccess::WriteOnly)
            return ErrorAnswer(request, kNoSuchName, static_cast<int>(i + 1));
        b.m_oid = entry->m_oid;
        b.m_value = entry->m_value;
    }
    return a;
}

std::vector<AgentAnswer> SimAgent::HandleRequest(const std::uint8_t* data, std::size_t size,
                                                 AgentTransport via, const std::string& from) {
    // Decoding needs no shared state, so it runs before the lock. A datagram that does not decode
    // is only counted, not logged.
    const auto request = DecodeMessage(data, size);
    std::unique_lock<std::mutex> lock(m_lock);
    if (!request) {
        ++m_undecoded;
        return {};
    }
    AgentRequest record;
    record.m_via = via;
    record.m_from = from;
    record.m_message = *request;
    const bool isRequest = request->m_pdu == kGetRequest || request->m_pdu == kGetNextRequest ||
                           request->m_pdu == kSetRequest;
    // The set community passes for every PDU, the get community only for reads.
    const bool communityOk =
        request->m_community == m_setCommunity ||
        (request->m_pdu != kSetRequest && request->m_community == m_getCommunity);
    // Silent and refused requests are logged with m_answered left false and m_fault None, and they
    // take no queued fault.
    if (m_silent || request->m_version != 0 || !isRequest || !communityOk) {
        m_log.push_back(std::move(record));
        m_logged.notify_all();
        return {};
    }
    // A queued fault, when one waits, wins over the standing one and is used up by this request.
    AgentFault fault = m_standing;
    if (!m_queued.empty()) {
        fault = m_queued.front();
        m_queued.pop_front();
    }
    // Copied while the lock is held, so settings changed during the unlocked work apply only from
    // the next request.
    const std::size_t maxAnswer = m_maxAnswer;
    const std::size_t maxBindings = m_maxBindings;
    // The store has a lock of its own and may call out on a Set: not under ours.
    lock.unlock();
    // With a limit of 3, a request of five bindings gets tooBig with index 4. Answer is not
    // called, so a Set in it writes nothing, yet the fault taken above is still used up.
    SnmpMessage answer = maxBindings != 0 && request->m_bindings.size() > maxBindings
                             ? ErrorAnswer(*request, kTooBig, static_cast<int>(maxBindings + 1))
                             : Answer(*request, fault);
    std::vector<std::uint8_t> bytes = EncodeMessage(answer);
    // An Oversized fault skips this check so its padded answer can exceed the limit. Otherwise an
    // encoding over the limit is swapped for a tooBig with index 0.
    if (bytes.size() > maxAnswer && fault.m_kind != FaultKind::Oversized)
        bytes = EncodeMessage(ErrorAnswer(*request, kTooBig, 0));
    lock.lock();

    switch (fault.m_kind) {
        case FaultKind::WrongId:
            answer.m_requestId = request->m_requestId + 1000;
            bytes = EncodeMessage(answer);
            break;
        case FaultKind::ZeroId:
            answer.m_requestId = 0;
            bytes = EncodeMessage(answer);
            break;
        case FaultKind::Undecodable:
            // Keeps only the first half, so a 60-octet answer goes out as 30 octets.
            bytes.resize(bytes.size() / 2);
            break;
        case FaultKind::Oversized:
            // An answer already at or past m_size is sent as it is. The padding is one
            // empty-string binding under kPaddingOid, and base is the size with it empty.
            if (bytes.size() < fault.m_size) {
                SnmpBinding pad{kPaddingOid, SnmpValue::Str(std::string())};
                answer.m_bindings.push_back(pad);
                const std::size_t base = EncodeMessage(answer).size();
                // Longer length fields take a few more octets: grow until it is enough.
                std::size_t extra = fault.m_size > base ? fault.m_size - base : 0;
                // With m_size 1000 and base 120, the first try uses 880 pad octets. If the
                // encoding then comes to 997 because a length field grew, extra rises by 3 and the
                // message is encoded again, until it reaches 1000 or more.
                for (;;) {
                    answer.m_bindings.back().m_value.m_octets.assign(extra, 'X');
                    bytes = EncodeMessage(answer);
                    if (bytes.size() >= fault.m_size) break;
                    extra += fault.m_size - bytes.size();
                }
            }
            break;
        default:
            break;
    }

    std::vector<AgentAnswer> out;
    // Answers held back by an earlier LateAnswer fault go out first, ahead of this request's own
    // answer or answers.
    for (AgentAnswer& held : m_held) out.push_back(std::move(held));
    m_held.clear();
    AgentAnswer a;
    a.m_bytes = std::move(bytes);
    a.m_delayMs = fault.m_delayMs;
    // These flags only mark the answer; the transport carrying it decides what they mean.
    a.m_errorFrame = fault.m_kind == FaultKind::ErrorFrame;
    a.m_badMarker = fault.m_kind == FaultKind::BadMarker;
    record.m_fault = fault.m_kind;
    // Dropped and late answers are logged as unanswered. A held answer stays in m_held until the
    // next request that passes the checks reaches this point, or until ClearFaults.
    record.m_answered = fault.m_kind != FaultKind::Drop;
    switch (fault.m_kind) {
        case FaultKind::Drop:
            break;
        case FaultKind::LateAnswer:
            m_held.push_back(std::move(a));
            record.m_answered = false;
            break;
        case FaultKind::Duplicate:
            // At least one copy is sent even when m_copies is zero or negative.
            for (int i = 0; i < std::max(1, fault.m_copies); ++i) out.push_back(a);
            break;
        default:
            out.push_back(std::move(a));
            break;
    }
    m_log.push_back(std::move(record));
    // Wakes every WaitForRequests caller so it can recount the log.
    m_logged.notify_all();
    return out;
}

std::vector<AgentRequest> SimAgent::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

void SimAgent::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_log.clear();
    m_undecoded = 0;
}

bool SimAgent::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_lock);
    // The predicate is rechecked on each wakeup, so a spurious wakeup does not end the wait. The
    // count covers every request logged since the last ClearRequests, answered or not.
    return m_logged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return m_log.size() >= count; });
}

std::size_t SimAgent::Undecoded() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_undecoded;
}

}  // namespace sim
