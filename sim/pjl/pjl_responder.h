#pragma once
// The simulated unit's PJL side: a raw printing port per printer port
// (base + k for port k + 1) on the unit's address, where a printer answers
// the PJL INFO requests: the echo of the request line, the body, a form feed.
// Every request's bytes are logged. Modes make the printers misbehave as
// real ones do: an answer in pieces with gaps, silence, a refused
// connection, a connection closed at once, a status banner before anything
// is asked, an answer that never ends, one that trickles an octet at a
// time, and one that leads with a NUL octet.
//
// While a connection is open the unit's TCP connection table (when given)
// lists it as ESTABLISHED.

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/unit.h"

namespace sim {

class CSimDeviceUnit;
class SimTcpConnTable;

enum class PjlMode {
    Answer,
    Pieces,
    Silent,
    Refused,
    CloseAtOnce,
    Banner,
    Endless,
    Trickle,
    NulFirst
};

struct SimPjlRequest {
    int portIndex = 0;  // 0-based printer port
    std::vector<std::uint8_t> bytes;
};

class SimPjlResponder : public SimService {
public:
    struct Options {
        std::string address;
        int basePort = 9100;
        int portCount = 1;
        SimTcpConnTable* table = nullptr;  // not owned
    };
    // Base port, port count, printer models and the connection table of a
    // device unit: its first raw port at TCP/IP level 5 or more, else 9100.
    static Options ForDevice(CSimDeviceUnit& device);

    explicit SimPjlResponder(Options options);
    ~SimPjlResponder() override;
    SimPjlResponder(const SimPjlResponder&) = delete;
    SimPjlResponder& operator=(const SimPjlResponder&) = delete;

    bool Start(std::string* error = nullptr);
    void Stop();

    void SetMode(PjlMode mode);
    PjlMode Mode() const;
    // Gap between the pieces of the Pieces mode and the octets of Trickle.
    void SetPieceGapMs(int ms);
    // The body answered to "@PJL INFO <command>" (CR LF lines, no form feed);
    // "%n" becomes the 1-based port.
    void SetBody(const std::string& command, const std::string& body);
    // Printer model per port (the INFO ID answer); empty keeps the default.
    void SetModel(int portIndex, const std::string& model);
    std::string AnswerFor(int portIndex, const std::string& command) const;

    std::vector<SimPjlRequest> Requests() const;
    void ClearRequests();
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Connections accepted so far.
    int AcceptCount() const;
    const Options& GetOptions() const { return m_options; }

    void OnAddressChanged(SimUnit& unit, const std::string& oldAddress) override;

    static const char* const kBanner;

private:
    struct Conn;
    void Run();
    bool OpenListeners(std::string* error);
    void CloseListeners();
    void Accept(int listenerIndex);
    void Read(Conn& conn);
    void Flush(Conn& conn);
    void Drop(size_t index);
    void Wake();

    Options m_options;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_logged;
    PjlMode m_mode = PjlMode::Answer;
    int m_gapMs = 300;
    std::map<std::string, std::string> m_bodies;
    std::map<int, std::string> m_models;
    std::vector<SimPjlRequest> m_log;
    int m_accepts = 0;
    bool m_rebind = false;

    // The serving thread's own.
    std::vector<int> m_listeners;
    std::vector<std::unique_ptr<Conn>> m_conns;
    PjlMode m_listenMode = PjlMode::Answer;
    int m_wakeFd = -1;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace sim
