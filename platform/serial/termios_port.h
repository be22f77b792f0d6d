#pragma once
// The termios back end: a real serial port (or any terminal device).

#include <memory>
#include <string>

#include "platform/serial/comm_port.h"

namespace serial {

// Opens path exclusively (flock; InUse when another open holds it).
std::unique_ptr<CCommPort> OpenTermiosPort(const std::string& path, CommResult* result);

}  // namespace serial
