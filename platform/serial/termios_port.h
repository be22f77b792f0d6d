#pragma once
// The termios back end: a real serial port (or any terminal device).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial/comm_port.h"

namespace serial {

// Input as PARMRK marks it: FF FF is a data octet FF, FF 00 00 a break
// (reported with a framing error, as real ports do), FF 00 x an octet x
// received with a framing or parity error. Marks may be split across reads.
class CParmrkDecoder {
public:
    using OctetSink = std::function<void(std::uint8_t)>;
    using EventSink = std::function<void(DWORD events, DWORD errors)>;
    void Feed(const std::uint8_t* data, std::size_t size, const OctetSink& octet,
              const EventSink& event);

private:
    int m_state = 0;  // 0 plain, 1 after FF, 2 after FF 00
};

// Opens path exclusively (flock; InUse when another open holds it).
std::unique_ptr<CCommPort> OpenTermiosPort(const std::string& path, CommResult* result);

}  // namespace serial
