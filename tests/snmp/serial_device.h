#pragma once
// A scripted device at the far end of a virtual serial cable: it answers
// the break handshake (or not), records the frames it receives and answers
// each with the next queued reply (raw octets, so replies can be broken).

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial/virtual_line.h"
#include "tests/snmp/engine_fixture.h"

namespace snmptest {

// A frame as the line carries it: marker, type, length (LSB first), payload.
ByteVec Frame(int type, const ByteVec& payload);
ByteVec Frame(int type, size_t announcedLength, const ByteVec& payload);

class CSerialDevice {
public:
    CSerialDevice(const std::string& path, bool answerBreaks);
    ~CSerialDevice();
    bool Ok() const { return m_line != nullptr; }

    void QueueReply(const ByteVec& raw);
    // Frames received so far, each with its header.
    std::vector<ByteVec> Frames();
    // Waits until count frames came (or timeoutMs passed).
    bool WaitFrames(size_t count, int timeoutMs = 3000);
    int Handshakes() const { return m_handshakes; }

private:
    void Run();
    void TakeFrames();

    std::unique_ptr<serial::CVirtualLine> m_line;
    bool m_answerBreaks;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_handshakes{0};
    std::mutex m_lock;
    std::deque<ByteVec> m_replies;
    std::vector<ByteVec> m_frames;
    ByteVec m_pending;
    std::thread m_thread;
};

}  // namespace snmptest
