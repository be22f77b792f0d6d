/*
 * Runs one simulated SNMPv1 agent on a non-blocking loopback UDP socket. A thread polls the
 * socket, decodes each datagram, logs it and checks its community. It then takes the next queued
 * fault, builds the answer from the sorted object list and queues the encoded reply with a due
 * time. The same loop sends queued replies once due, and when a reset's silence ends it calls
 * FinishReset, which rebinds to the configured address and adopts the configured communities.
 * m_mutex guards objects, queues, log, address and communities.
 */
#include "sim/mib/unit_agent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// SNMPv1 error-status values tooBig, noSuchName and badValue.
constexpr std::int64_t kTooBig = 1, kNoSuchName = 2, kBadValue = 3;

std::string Suffix(const std::string& enterprise, const std::vector<std::uint32_t>& oid) {
    std::string text = OidToText(oid);
    if (text.rfind(enterprise + ".", 0) == 0) return text.substr(enterprise.size());
    return text;
}

// The port after the last colon is optional and stays 0 when absent. The address is zeroed first,
// and the result is true only if the host part is a dotted IPv4 address.
bool ParseEndpoint(const std::string& text, sockaddr_in& addr) {
    size_t colon = text.rfind(':');
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    std::string host = colon == std::string::npos ? text : text.substr(0, colon);
    if (colon != std::string::npos) addr.sin_port = htons(static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1))));
    return inet_pton(AF_INET, host.c_str(), &addr.sin_addr) == 1;
}

bool IsLoopback(const std::string& octets) {
    return octets.size() == 4 && static_cast<std::uint8_t>(octets[0]) == 127;
}

std::string DottedFromOctets(const std::string& o) {
    if (o.size() != 4) return {};
    char text[20];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<std::uint8_t>(o[0]),
                  static_cast<std::uint8_t>(o[1]), static_cast<std::uint8_t>(o[2]),
                  static_cast<std::uint8_t>(o[3]));
    return text;
}

// SNMP BER tags for each syntax; a syntax not listed falls back to 0x05, the NULL tag.
std::uint8_t TagOf(MibSyntax s) {
    switch (s) {
        case MibSyntax::Integer: return 0x02;
        case MibSyntax::Octets: return 0x04;
        case MibSyntax::IpAddress: return 0x40;
        case MibSyntax::Counter32: return 0x41;
        case MibSyntax::Gauge32: return 0x42;
        case MibSyntax::TimeTicks: return 0x43;
        case MibSyntax::ObjectId: return 0x06;
    }
    return 0x05;
}

// Command objects always read back 1, and password objects read back as empty octets whatever they
// hold.
BerValue ValueOf(const MibObject& o) {
    BerValue v;
    v.tag = TagOf(o.syntax);
    v.number = o.number;
    if (o.syntax == MibSyntax::ObjectId)
        v.oid = ParseOid(o.octets);
    else
        v.octets = o.octets;
    if (o.access == MibAccess::Command) v.number = 1;
    if (o.access == MibAccess::Password) v.octets.clear();  // never told
    return v;
}

}  // namespace

CSimUnitAgent::CSimUnitAgent(const DeviceProfile& profile, std::string address, std::uint16_t port)
    : m_profile(profile),
      m_objects(BuildDeviceMib(profile)),
      m_address(std::move(address)),
      m_port(port) {
    // The unit's own address is its configured one.
    for (MibObject& o : m_objects)
        if (Suffix(m_profile.enterprise, o.oid) == ".6.3.1.4.1.0") {
            sockaddr_in a;
            if (ParseEndpoint(m_address, a))
                o.octets.assign(reinterpret_cast<const char*>(&a.sin_addr), 4);
        }
    // The defaults are copied after the address object was set to the construction address, so a
    // restore brings that address back. RestoreDefaults copies by position, so m_objects keeps
    // this order and size.
    m_defaults = m_objects;
    if (auto o = Find(".3.3.0")) m_getCommunity = o->octets;
    if (auto o = Find(".3.4.0")) m_setCommunity = o->octets;
    if (m_getCommunity.empty()) m_getCommunity = "public";
    if (m_setCommunity.empty()) m_setCommunity = "private";
}

CSimUnitAgent::~CSimUnitAgent() { Stop(); }

// Only addresses in 127/8 are accepted, and m_port replaces any port in the text. The new socket
// is bound before the old one is closed, so after a failure the old socket stays in use.
bool CSimUnitAgent::Bind(const std::string& address, std::string* error) {
    sockaddr_in a;
    if (!ParseEndpoint(address, a) || (ntohl(a.sin_addr.s_addr) >> 24) != 127) {
        if (error) *error = "not a loopback address: " + address;
        return false;
    }
    a.sin_port = htons(m_port);
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (error) *error = std::string("bind failed: ") + std::strerror(errno);
        if (s >= 0) ::close(s);
        return false;
    }
    if (m_socket >= 0) ::close(m_socket);
    m_socket = s;
    return true;
}

bool CSimUnitAgent::Start(std::string* error) {
    if (!Bind(m_address, error)) return false;
    // Clearing the flag lets Start run again after Stop.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The thread is joined before the socket is closed, so Run never polls a closed descriptor.
void CSimUnitAgent::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_socket >= 0) ::close(m_socket);
    m_socket = -1;
}

void CSimUnitAgent::QueueFault(FaultAction action, int count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int i = 0; i < count; ++i) m_faults.emplace_back(action, 0);
}

void CSimUnitAgent::QueueTooBig(int errorIndex) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_faults.emplace_back(FaultAction::TooBig, errorIndex);
}

std::vector<RequestRecord> CSimUnitAgent::Requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t CSimUnitAgent::RequestCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void CSimUnitAgent::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

// A leading dot makes the name relative to the enterprise. This is a linear scan, unlike
// FindLocked.
std::optional<MibObject> CSimUnitAgent::Find(const std::string& dotted) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto oid = ParseOid(dotted[0] == '.' ? m_profile.enterprise + dotted : dotted);
    for (const MibObject& o : m_objects)
        if (o.oid == oid) return o;
    return std::nullopt;
}

// Octet and OID objects take the text as it stands, and IpAddress objects store the four parsed
// octets, dropping any port. Every other syntax takes a decimal number. Active address and
// communities change only at the next FinishReset.
bool CSimUnitAgent::SetObject(const std::string& dotted, const std::string& valueText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto oid = ParseOid(dotted[0] == '.' ? m_profile.enterprise + dotted : dotted);
    MibObject* o = FindLocked(oid);
    if (o == nullptr) return false;
    if (o->syntax == MibSyntax::Octets || o->syntax == MibSyntax::ObjectId)
        o->octets = valueText;
    else if (o->syntax == MibSyntax::IpAddress) {
        sockaddr_in a;
        if (!ParseEndpoint(valueText, a)) return false;
        o->octets.assign(reinterpret_cast<const char*>(&a.sin_addr), 4);
    } else
        o->number = std::stoll(valueText);
    return true;
}

std::string CSimUnitAgent::ActiveAddress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_address;
}

std::string CSimUnitAgent::ActiveGetCommunity() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_getCommunity;
}

std::string CSimUnitAgent::ActiveSetCommunity() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setCommunity;
}

bool CSimUnitAgent::IsSilent() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_silentUntil.has_value();
}

// Binary search over m_objects, which must stay sorted by OID. The caller holds m_mutex.
MibObject* CSimUnitAgent::FindLocked(const std::vector<std::uint32_t>& oid) {
    auto it = std::lower_bound(m_objects.begin(), m_objects.end(), oid,
                               [](const MibObject& o, const std::vector<std::uint32_t>& k) { return o.oid < k; });
    return it != m_objects.end() && it->oid == oid ? &*it : nullptr;
}

// The 5 ms poll bounds how late the stop flag, the end of a reset silence and due sends are
// noticed when no datagram arrives. The lock is dropped around each send and around FinishReset,
// which takes it itself. The loop restarts after a reset so the next receive uses the rebound
// socket.
void CSimUnitAgent::Run() {
    char buffer[2048];
    while (!m_stop) {
        pollfd p{m_socket, POLLIN, 0};
        ::poll(&p, 1, 5);
        auto now = Clock::now();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_silentUntil && now >= *m_silentUntil) {
                lock.unlock();
                FinishReset();
                continue;
            }
            while (!m_pending.empty() && m_pending.front().due <= now) {
                PendingSend send = m_pending.front();
                m_pending.pop_front();
                lock.unlock();
                SendTo(send.bytes, send.to, send.fromOther);
                lock.lock();
            }
        }
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        ssize_t n = ::recvfrom(m_socket, buffer, sizeof buffer, 0,
                               reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n <= 0) continue;
        char host[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
        Handle(std::string(buffer, static_cast<size_t>(n)),
               std::string(host) + ":" + std::to_string(ntohs(from.sin_port)));
    }
}

// For the other-sender faults, a fresh socket is bound to m_otherAddress on a kernel-chosen port,
// so the reply arrives from a different source. Nothing is sent if either address does not parse.
void CSimUnitAgent::SendTo(const std::string& bytes, const std::string& to, bool fromOther) {
    sockaddr_in dest;
    if (!ParseEndpoint(to, dest)) return;
    if (!fromOther) {
        ::sendto(m_socket, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
        return;
    }
    sockaddr_in src;
    if (!ParseEndpoint(m_otherAddress, src)) return;
    src.sin_port = 0;
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    if (::bind(s, reinterpret_cast<sockaddr*>(&src), sizeof src) == 0)
        ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&dest), sizeof dest);
    ::close(s);
}

// Every decodable request is logged, even one that gets no answer because the unit is silent, the
// community is wrong or the fault is Drop. A rejected community does not use up a queued fault.
void CSimUnitAgent::Handle(const std::string& datagram, const std::string& from) {
    auto request = DecodeMessage(datagram);
    if (!request) return;
    FaultAction action = FaultAction::Answer;
    BerMessage answer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        RequestRecord record;
        record.pduType = request->pduType;
        record.requestId = request->requestId;
        record.community = request->community;
        record.when = Clock::now();
        for (const BerBinding& b : request->bindings) record.oids.push_back(OidToText(b.name));
        m_requests.push_back(std::move(record));
        if (m_silentUntil) return;  // rebooting
        // Any PDU other than SetRequest (0xA3) counts as a read, which the GET community may also
        // make.
        bool read = request->pduType != 0xA3;
        bool allowed = request->community == m_setCommunity ||
                       (read && request->community == m_getCommunity);
        if (!allowed) return;  // a v1 agent does not answer a wrong community
        int parameter = 0;
        if (!m_faults.empty()) {
            std::tie(action, parameter) = m_faults.front();
            m_faults.pop_front();
        }
        if (action == FaultAction::Drop) return;
        if (action == FaultAction::TooBig) {
            // The tooBig answer echoes the request's own bindings, with the error index taken from
            // QueueTooBig.
            answer = *request;  // nothing is read or applied
            answer.pduType = 0xA2;
            answer.errorStatus = kTooBig;
            answer.errorIndex = parameter;
        } else {
            answer = Answer(*request);
        }
        if (action == FaultAction::ExtraBinding && !answer.bindings.empty())
            answer.bindings.push_back(answer.bindings.back());
    }
    std::string bytes = EncodeMessage(answer);
    // The queue is stably sorted by due time, so equal times keep their order. With no answer
    // delay, WrongIdThenAnswer sends the request id plus 1000 at once and the right answer 20 ms
    // later.
    auto due = Clock::now() + m_answerDelay;
    auto queue = [&](const std::string& b, Clock::time_point when, bool other) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back({when, b, from, other});
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [](const PendingSend& a, const PendingSend& c) { return a.due < c.due; });
    };
    BerMessage wrong = answer;
    wrong.requestId = answer.requestId + 1000;
    switch (action) {
        case FaultAction::WrongId: queue(EncodeMessage(wrong), due, false); break;
        case FaultAction::WrongIdThenAnswer:
            queue(EncodeMessage(wrong), due, false);
            queue(bytes, due + std::chrono::milliseconds(20), false);
            break;
        case FaultAction::OtherSender: queue(bytes, due, true); break;
        case FaultAction::OtherSenderThenAnswer:
            queue(bytes, due, true);
            queue(bytes, due + std::chrono::milliseconds(20), false);
            break;
        case FaultAction::LateDuplicate:
            queue(bytes, due, false);
            queue(bytes, due + m_duplicateDelay, false);
            break;
        // Only the first half of the encoded bytes is sent, so the datagram cannot decode.
        case FaultAction::Garbled: queue(bytes.substr(0, bytes.size() / 2), due, false); break;
        default: queue(bytes, due, false); break;
    }
}

// A request fails as a whole at its first bad binding; the answer then echoes the request's
// bindings with a one-based error index.
BerMessage CSimUnitAgent::Answer(const BerMessage& request) {
    BerMessage answer = request;
    answer.pduType = 0xA2;
    answer.errorStatus = 0;
    answer.errorIndex = 0;
    const int count = static_cast<int>(request.bindings.size());
    auto fail = [&](std::int64_t status, int index) {
        answer.bindings = request.bindings;
        answer.errorStatus = status;
        answer.errorIndex = index;
        return answer;
    };
    // With a limit of 3 and five bindings, the index is 4, the first binding that did not fit.
    if (m_maxBindings > 0 && count > m_maxBindings) return fail(kTooBig, m_maxBindings + 1);
    // Every binding of a Set is checked before any is applied. The value's BER tag has to equal
    // the object's syntax tag, so an INTEGER sent to an octet object is badValue.
    if (request.pduType == 0xA3) {
        for (int i = 0; i < count; ++i) {
            MibObject* o = FindLocked(request.bindings[i].name);
            if (o == nullptr || o->access == MibAccess::ReadOnly) return fail(kNoSuchName, i + 1);
            if (request.bindings[i].value.tag != TagOf(o->syntax)) return fail(kBadValue, i + 1);
        }
        ApplySet(request.bindings);
        return answer;
    }
    for (int i = 0; i < count; ++i) {
        BerBinding& b = answer.bindings[i];
        const MibObject* o = nullptr;
        if (request.pduType == 0xA1) {
            // GetNext takes the first object strictly after the name, skipping write-only ones.
            // Past the last object the result is noSuchName.
            auto it = std::upper_bound(m_objects.begin(), m_objects.end(), b.name,
                                       [](const std::vector<std::uint32_t>& k, const MibObject& x) { return k < x.oid; });
            while (it != m_objects.end() && it->access == MibAccess::WriteOnly) ++it;
            if (it != m_objects.end()) o = &*it;
        } else {
            o = FindLocked(b.name);
            if (o != nullptr && o->access == MibAccess::WriteOnly) o = nullptr;
        }
        if (o == nullptr) return fail(kNoSuchName, i + 1);
        b.name = o->oid;
        b.value = ValueOf(*o);
    }
    return answer;
}

// Answer has already found every name, so FindLocked cannot return null here. A command acts only
// on the value 2 and stores nothing. Reset starts the silence, and RestoreDefaults copies back
// every Config object except commands. Any config change sets the object at .1.10.0 to 2.
void CSimUnitAgent::ApplySet(const std::vector<BerBinding>& bindings) {
    bool configChanged = false;
    for (const BerBinding& b : bindings) {
        MibObject* o = FindLocked(b.name);
        if (o->access == MibAccess::Command) {
            if (b.value.number != 2) continue;
            if (o->role == MibRole::Reset) {
                m_silentUntil = Clock::now() + m_resetSilence;
            } else if (o->role == MibRole::RestoreDefaults) {
                for (size_t i = 0; i < m_objects.size(); ++i)
                    if (m_objects[i].role == MibRole::Config && m_objects[i].access != MibAccess::Command)
                        m_objects[i] = m_defaults[i];
                configChanged = true;
            }
            continue;
        }
        if (o->syntax == MibSyntax::ObjectId)
            o->octets = OidToText(b.value.oid);
        else if (o->syntax == MibSyntax::Octets || o->syntax == MibSyntax::IpAddress)
            o->octets = b.value.octets;
        else
            o->number = b.value.number;
        if (o->role == MibRole::Config) configChanged = true;
    }
    if (configChanged)
        if (MibObject* r = FindLocked(ParseOid(m_profile.enterprise + ".1.10.0"))) r->number = 2;
}

void CSimUnitAgent::FinishReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silentUntil.reset();
    ++m_resets;
    m_pending.clear();
    auto find = [&](const char* suffix) { return FindLocked(ParseOid(m_profile.enterprise + suffix)); };
    if (MibObject* ip = find(".6.3.1.4.1.0"); ip && IsLoopback(ip->octets)) {
        std::string next = DottedFromOctets(ip->octets);
        if (next != m_address && Bind(next, nullptr)) m_address = next;
    }
    if (MibObject* get = find(".3.3.0"); get && !get->octets.empty()) m_getCommunity = get->octets;
    if (MibObject* set = find(".3.4.0"); set && !set->octets.empty()) m_setCommunity = set->octets;
    if (MibObject* r = find(".1.10.0")) r->number = 1;
}

}  // namespace sim
