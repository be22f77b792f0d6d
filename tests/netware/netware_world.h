#pragma once
// The NetWare world the NetWare tests share: FS1 (primary and default,
// SUPERVISOR), FS2 (attached as the plain user JOE), FS3 (known, not
// attached), a directory-only connection, queues Q1 to Q4 and FONTQ on FS1
// (Q1 and Q2 on FS2 too), and the print server PS1 (id 0x12 on FS1, 0xABCD on
// FS2). FS1's FILESERV names FS2, FS3 and a server that no longer exists.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/nwapi/netsim_builder.h"

namespace nwtest {

constexpr uint16_t kUser = 0x0001, kGroup = 0x0002, kQueue = 0x0003, kPrintServer = 0x0007;
constexpr const char* kFolder1 = "SYS/SYSTEM/00000012";
constexpr const char* kFolder2 = "SYS/SYSTEM/0000ABCD";

// A 48-byte FILESERV record.
inline std::string ServerRecord(const std::string& name) {
    std::string r = name;
    r.resize(48, '\0');
    return r;
}

// A 98-byte ROUTING record with the stored (1-based) port.
inline std::string RoutingRecord(const std::string& server, const std::string& queue,
                                 uint16_t stored) {
    std::string r = ServerRecord(server) + ServerRecord(queue);
    r += static_cast<char>(stored & 0xFF);
    r += static_cast<char>(stored >> 8);
    return r;
}

inline std::string QueueRecord(const std::string& queue) {
    return ServerRecord(queue) + '\1';
}

// Hex bytes of a file under tests/data/netware_files (NW_TEST_DATA): "#" starts
// a comment, "xx*N" repeats the byte xx N times (decimal count).
inline std::string HexFile(const std::string& name) {
    std::ifstream in(std::string(NW_TEST_DATA) + "/" + name);
    std::string out, line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string w;
        while (words >> w) {
            const size_t star = w.find('*');
            const int count = star == std::string::npos ? 1 : std::stoi(w.substr(star + 1));
            out.append(count, static_cast<char>(std::stoi(w.substr(0, 2), nullptr, 16)));
        }
    }
    EXPECT_FALSE(out.empty()) << name;
    return out;
}

inline netsim::NetSimBuilder& SeedNetWareWorld(netsim::NetSimBuilder& b) {
    b.server("FS2")
        .user("JOE", "joe")
        .queue("Q1")
        .queue("Q2")
        .printServer("PS1", 0xABCD)
        .server("FS3")
        .server("FS1")
        .queue("Q1")
        .queue("Q2")
        .queue("Q3")
        .queue("Q4")
        .queue("FONTQ")
        .printServer("PS1", 0x12)
        .member("Q1", kQueue, "Q_SERVERS", "PS1", kPrintServer)
        .member("Q3", kQueue, "Q_SERVERS", "PS1", kPrintServer)
        .file(std::string(kFolder1) + "/FILESERV",
              ServerRecord("FS2") + ServerRecord("FS3") + ServerRecord("GONE"))
        .attach("FS1", "SUPERVISOR")
        .attach("FS2", "JOE")
        .attach("FS3", "SUPERVISOR", '2');
    return b;
}

}  // namespace nwtest
