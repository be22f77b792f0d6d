/*
 * A scripted device at the far end of a virtual serial line. The constructor listens on the path,
 * makes reads return at once, watches for break events and starts a thread running Run. Run polls
 * every 5 ms for a break, counts a handshake and, if asked to, answers it with a 20 ms break of
 * its own. It then drains readable octets into m_pending and lets TakeFrames cut out whole frames,
 * record them and write the next queued reply. The test thread and the device thread share only
 * m_frames and m_replies, both under m_lock, plus the atomics; m_pending is touched by the device
 * thread alone.
 */
#include "tests/snmp/serial_device.h"

#include <chrono>
#include <cstring>

namespace snmptest {

namespace {

constexpr smiBYTE kMarker[3] = {0x2E, 0x2C, 0x3A};
// A new handshake starts after this long without breaks.
constexpr std::int64_t kHandshakeGapMs = 400;

}  // namespace

// The announced length may differ from the payload, so a test can build lying frames. For example,
// Frame(0, 50, ten octets) is 16 octets long, with 0x32, 0x00 as its length field.
ByteVec Frame(int type, size_t announcedLength, const ByteVec& payload) {
    // Sized once and filled in place: g++ 12 at -O2 and -O3 warns falsely
    // (-Wrestrict, -Warray-bounds) on inserting into the six-byte header.
    ByteVec f(6 + payload.size());
    f[0] = kMarker[0];
    f[1] = kMarker[1];
    f[2] = kMarker[2];
    f[3] = static_cast<smiBYTE>(type);
    // The length is split low byte first: 1500 (0x5DC) becomes 0xDC, 0x05. Only 16 bits are kept.
    f[4] = static_cast<smiBYTE>(announcedLength & 0xFF);
    f[5] = static_cast<smiBYTE>((announcedLength >> 8) & 0xFF);
    // The copy is skipped for an empty payload, whose data() may be null.
    if (!payload.empty()) std::memcpy(f.data() + 6, payload.data(), payload.size());
    return f;
}

// Announces exactly the payload's size.
ByteVec Frame(int type, const ByteVec& payload) {
    return Frame(type, payload.size(), payload);
}

CSerialDevice::CSerialDevice(const std::string& path, bool answerBreaks)
    : m_answerBreaks(answerBreaks) {
    int error = 0;
    m_line = serial::CVirtualLine::Listen(path, &error);
    // If listening fails, no thread is started: Ok() is then false and the destructor's join is
    // skipped.
    if (!m_line) return;
    serial::CommTimeouts immediate;
    // Run's drain loop stops only on an empty read, so reads must not block; the all-ones interval
    // is set for that.
    immediate.m_readInterval = 0xFFFFFFFF;
    m_line->SetTimeouts(immediate);
    // Only breaks are delivered as events; incoming data is found by polling Read.
    m_line->SetEventMask(serial::EV_BREAK);
    // The thread starts last, after the line is fully set up. It captures this, so the destructor
    // must join it before any member goes away.
    m_thread = std::thread([this] { Run(); });
}

CSerialDevice::~CSerialDevice() {
    // Run checks m_stop once per loop, which takes about 5 ms plus any 20 ms break answer, so the
    // join returns soon after.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void CSerialDevice::QueueReply(const ByteVec& raw) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Replies are handed out first in, first out, one per received frame that is not of type 0xFF.
    // They are written as given, never reframed.
    m_replies.push_back(raw);
}

std::vector<ByteVec> CSerialDevice::Frames() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Returns a copy, so the caller can keep it while the device thread goes on appending.
    return m_frames;
}

// Checks every 5 ms and succeeds as soon as at least count frames have arrived; extra frames do
// not matter.
bool CSerialDevice::WaitFrames(size_t count, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Frames().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void CSerialDevice::TakeFrames() {
    for (;;) {
        // Resynchronise on the marker.
        while (!m_pending.empty() && m_pending[0] != kMarker[0]) m_pending.erase(m_pending.begin());
        if (m_pending.size() < 6) return;
        const size_t length = m_pending[4] | (size_t{m_pending[5]} << 8);
        // A frame whose payload has not fully arrived stays pending until later reads complete it.
        if (m_pending.size() < 6 + length) return;
        ByteVec frame(m_pending.begin(), m_pending.begin() + static_cast<long>(6 + length));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(6 + length));
        ByteVec reply;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_frames.push_back(frame);
            // Type 0xFF frames, such as the goodbye, consume no reply. A frame that arrives with
            // the queue empty is recorded and gets no answer.
            if (frame[3] != 0xFF && !m_replies.empty()) {
                reply = m_replies.front();
                m_replies.pop_front();
            }
        }
        DWORD written = 0;
        // The write happens outside m_lock, so Frames() callers never wait on the line. The
        // written count is not checked.
        if (!reply.empty()) m_line->Write(reply.data(), static_cast<DWORD>(reply.size()), &written);
    }
}

void CSerialDevice::Run() {
    // Starting one gap in the past makes the first break count as a handshake whenever NowMs is
    // not negative.
    std::int64_t lastBreak = -kHandshakeGapMs;
    while (!m_stop) {
        DWORD events = 0;
        if (m_line->WaitEvent(&events, 5) == serial::WaitResult::Event &&
            (events & serial::EV_BREAK)) {
            const std::int64_t now = serial::NowMs();
            // Breaks less than 400 ms apart form one handshake, and lastBreak moves on every
            // break. Breaks at 0, 300 and 650 ms count once; breaks at 0 and 450 ms count twice.
            if (now - lastBreak >= kHandshakeGapMs) {
                ++m_handshakes;
                // A device built with answerBreaks false stays silent here, which is what the
                // six-second failure test relies on.
                if (m_answerBreaks) {
                    m_line->SetBreak();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    m_line->ClearBreak();
                }
            }
            lastBreak = now;
        }
        smiBYTE buf[2048];
        DWORD got = 0;
        while (m_line->Read(buf, sizeof buf, &got) && got > 0) {
            m_pending.insert(m_pending.end(), buf, buf + got);
            // got is reset so that a failed read cannot leave the last count behind for the next
            // loop test.
            got = 0;
        }
        // Runs every loop even without new octets, which picks up frames completed by the latest
        // drain.
        TakeFrames();
    }
}

}  // namespace snmptest
