// psim as a user runs it: its units answer net-snmp's snmpget with their
// device MIB, and it prints where its serial lines are.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/nwapi/netsim_world.h"
#include "sim/links/ipx_link.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

using testsupport::LoopbackAddress;

namespace {

// Runs a net-snmp tool (arguments are ours, no outside text) and gives its output.
std::string RunTool(const std::string& command) {
    // The shell runs the command, and stderr is merged into the pipe. Messages such as snmpget's
    // "Timeout" therefore land in the text the tests search. The fixed "<popen failed>" marker
    // contains none of the searched strings, so a failure to start shows up as a failed
    // expectation.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "<popen failed>";
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// One PJL request on a unit's raw port and what arrives within two seconds.
std::string PjlExchange(const std::string& address, int port, const std::string& request) {
    // The socket is blocking. The send below passes MSG_NOSIGNAL so that a peer that has closed
    // yields an error return instead of a SIGPIPE that would end the test process.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &name.sin_addr);
    std::string answer;
    // Reading starts only when connect succeeds and the whole request leaves in one send.
    // Otherwise the answer stays empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
        // The two seconds cover all reads together, not each read.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Reading stops once a form feed has arrived anywhere in the answer, or at the deadline.
        // Octets after the form feed in the same recv stay in the answer.
        while (answer.find('\f') == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{fd, POLLIN, 0};
            // Polling in 200 ms slices lets the deadline be checked between waits. A timeout or
            // poll error simply loops again.
            if (::poll(&p, 1, 200) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // An orderly close (0) or a recv error ends reading and keeps whatever already
            // arrived.
            if (n <= 0) break;
            answer.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return answer;
}

// A unit's number: its address's low 24 bits less one (127.0.0.2 is unit 1).
uint32_t UnitNumber(int host) {
    in_addr a{};
    ::inet_pton(AF_INET, LoopbackAddress(host).c_str(), &a);
    return (ntohl(a.s_addr) & 0xFFFFFF) - 1;
}

// The hardware address of unit n as snmpget prints it.
std::string HwBytes(uint32_t n) {
    // The text needs 17 characters plus the terminator, so 20 leaves room.
    char text[20];
    // Shift binds tighter than &, so each argument is one byte of n. For example, n = 10 prints
    // "00 11 22 00 00 0A", the form snmpget uses for hex strings.
    std::snprintf(text, sizeof text, "00 11 22 %02X %02X %02X", n >> 16 & 0xFF, n >> 8 & 0xFF,
                  n & 0xFF);
    return text;
}

// One discovery request (no ids) to address:port and the reply, or empty.
std::vector<uint8_t> Discover(const std::string& address, int port) {
    // The socket is UDP, so a datagram lost before the unit listens is just resent below.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    const uint8_t request[] = {'.', ',', ':', 1, 0, 0};
    // Only a reply of exactly this size is accepted, which lets the callers index fixed offsets
    // into it.
    std::vector<uint8_t> reply(548);
    ssize_t n = -1;
    // The request is sent up to 20 times, each followed by a 250 ms wait, so a unit still starting
    // gets about five seconds. The loop ends as soon as one recv returns.
    for (int attempt = 0; attempt < 20 && n < 0; ++attempt) {
        ::sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 250) > 0) n = ::recv(fd, reply.data(), reply.size(), 0);
    }
    ::close(fd);
    // A timeout (n stays -1), a recv error or a reply of any other length all give an empty
    // vector, which the caller's size assertion reports.
    reply.resize(n == 548 ? 548 : 0);
    return reply;
}

// psim with its arguments, its standard output read until it has printed
// its last set-up line (or ended).
class Psim {
public:
    // The child's stdout is joined to a pipe, and the parent reads that pipe line by line through
    // m_out.
    explicit Psim(std::vector<std::string> args) {
        int out[2];
        // If the pipe cannot be made, m_pid stays -1 and m_out null, so ReadUntil returns empty
        // and the destructor does nothing.
        if (::pipe(out) != 0) return;
        // If fork fails, m_pid is -1. The parent still closes the write end, so reads see end of
        // file at once and no kill is sent.
        m_pid = ::fork();
        // Only stdout is redirected in the child; stderr still goes to the test's own stderr.
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            // argv[0] is the program path itself. The strings come from the child's copy of args,
            // which lives until execv replaces the process. If execv fails, _exit(127) keeps the
            // child from running the parent's test code and destructors.
            std::vector<char*> argv{const_cast<char*>(CORVANE_PSIM)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(CORVANE_PSIM, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent closed its write end first, so fgets sees end of file once the child exits
        // instead of waiting forever.
        m_out = ::fdopen(out[0], "r");
    }
    // SIGTERM is followed by a blocking waitpid, so the child is reaped before the object is gone.
    // A child that ignored SIGTERM would block here.
    ~Psim() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        // The read end is closed only after the child has been reaped.
        if (m_out) std::fclose(m_out);
    }
    // The lines printed up to one that holds marker.
    std::string ReadUntil(const std::string& marker) {
        std::string text;
        char line[1024];
        // fgets returns at most 1023 characters, so a longer line arrives in pieces, and each
        // piece is checked for the marker on its own. End of file ends the loop, so a psim that
        // exits early yields everything it printed.
        while (m_out && std::fgets(line, sizeof line, m_out)) {
            text += line;
            // The line holding the marker is included. A later call continues from the next line.
            if (std::string(line).find(marker) != std::string::npos) break;
        }
        return text;
    }

private:
    // A value of -1 means no child was started, and the destructor then skips kill and waitpid.
    pid_t m_pid = -1;
    // Null when the pipe failed, and ReadUntil treats that as no output.
    FILE* m_out = nullptr;
};

TEST(Psim, UnitsAnswerSnmpAndSitOnSerialLines) {
    // Only this fixed path is checked, so an snmpget installed elsewhere still skips the test.
    if (::access("/usr/bin/snmpget", X_OK) != 0)
        GTEST_SKIP() << "net-snmp's snmpget (package snmp) is not installed";
    testsupport::PrepareScratch();
    const std::string dir = testsupport::ScratchPath("lines");
    // mkdir fails if the directory already exists, and the assertion then stops the test before
    // psim starts.
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    // Two units start at loopback host 2, so they sit at hosts 2 and 3, the hosts queried below.
    // The discovery port is offset 20 from the loopback base, and the other tests use offsets 21
    // to 23.
    Psim psim({"--units", "2", "--first", LoopbackAddress(2), "--port",
               std::to_string(testsupport::LoopbackPortBase() + 20), "--seconds", "30", "--mib",
               "level1", "--serial", dir});
    // Every check on printed sees only the lines up to and including the one holding "serial
    // lines:".
    const std::string printed = psim.ReadUntil("serial lines:");
    // The second unit, at host 3, is expected on COM2 with its address in parentheses.
    EXPECT_NE(printed.find("COM2 = " + dir + "/com2 (" + LoopbackAddress(3) + ")"),
              std::string::npos)
        << printed;
    // Only the environment-style line for COM1 is checked, not one for COM2.
    EXPECT_NE(printed.find("CORVANE_COM1=" + dir + "/com1"), std::string::npos) << printed;
    // The line must exist on disk as a Unix-domain socket, not as a regular file or pipe.
    struct stat info {};
    EXPECT_EQ(::stat((dir + "/com1").c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));

    struct Row {
        int host;
        const char* community;
        std::string expected;  // in snmpget's output; empty: no answer
    } rows[] = {
        {3, "public", "STRING: \"psim-" + std::to_string(UnitNumber(3)) + "\""},
        {2, "public", "STRING: \"psim-" + std::to_string(UnitNumber(2)) + "\""},
        {2, "wrong", ""},
    };
    // "-r 0 -t 1" means no retries and a one-second timeout, so the row with the wrong community
    // costs about a second. No reply at all is the outcome that row expects.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        // 1.3.6.1.2.1.1.5.0 is sysName.0. With -On, snmpget prints OIDs numerically.
        const std::string out =
            RunTool(std::string("snmpget -v1 -c ") + row.community + " -On -r 0 -t 1 " +
                    LoopbackAddress(row.host) + " 1.3.6.1.2.1.1.5.0");
        if (!row.expected.empty())
            EXPECT_NE(out.find(row.expected), std::string::npos) << out;
        else
            EXPECT_NE(out.find("Timeout"), std::string::npos) << out;
    }
    // The hardware address the MIB gives is the unit's discovery one.
    const std::string hw = RunTool("snmpget -v1 -c public -On -r 0 -t 1 " + LoopbackAddress(3) +
                                   " 1.3.6.1.4.1.32473.2.2.3.5.1.6.0");
    EXPECT_NE(hw.find(HwBytes(UnitNumber(3))), std::string::npos) << hw;

    // Each unit's raw port answers PJL status requests.
    EXPECT_NE(printed.find("PJL status on the raw TCP ports of 2 units"), std::string::npos)
        << printed;
    // This is the PJL universal exit language sequence. It brackets the request on both sides.
    const std::string uel = "\033%-12345X";
    // The raw port is the fixed 9100 on the unit's own address, not the --port value.
    const std::string answer =
        PjlExchange(LoopbackAddress(3), 9100, uel + "@PJL INFO STATUS \r\n" + uel);
    // rfind with position 0 is a starts-with test. The answer must begin with the echoed command
    // line, and the rest of the status is not checked.
    EXPECT_EQ(answer.rfind("@PJL INFO STATUS\r\n", 0), 0u) << answer;
}

}  // namespace

namespace {

TEST(Psim, UnitsJoinItsOwnIpxHubAndBindery) {
    testsupport::PrepareScratch();
    const std::string world = testsupport::ScratchPath("world");
    // The hub sits on loopback host 250, away from the units at hosts 2 and 3.
    const std::string hub =
        LoopbackAddress(250) + ":" + std::to_string(testsupport::LoopbackPortBase() + 21);
    // --start-hub has psim start the hub itself. --mib none is why no line may mention SNMP.
    Psim psim({"--units", "2", "--first", LoopbackAddress(2), "--port",
               std::to_string(testsupport::LoopbackPortBase() + 22), "--seconds", "30", "--mib",
               "none", "--ipx-hub", hub, "--start-hub", "--bindery", world});
    // The three checks that follow see only the lines up to and including the CORVANE_NWSIM one.
    const std::string printed = psim.ReadUntil("CORVANE_NWSIM");
    EXPECT_NE(printed.find("2 units on the IPX hub"), std::string::npos) << printed;
    EXPECT_NE(printed.find("CORVANE_IPX_HUB=" + hub), std::string::npos) << printed;
    EXPECT_NE(printed.find("CORVANE_NWSIM=" + world), std::string::npos) << printed;
    EXPECT_EQ(printed.find("SNMP"), std::string::npos) << printed;  // --mib none
    // FS1's bindery holds each unit as a device-line object with its address.
    netsim::World seeded;
    // This loads the world file psim wrote to the scratch path. The file must exist and parse by
    // the time the set-up line is printed.
    ASSERT_TRUE(seeded.Load(world));
    ASSERT_EQ(seeded.servers.size(), 1u);
    // The expected object type comes from a unit built here with SimHwAddress(1) and host 2's
    // address. The count treats that type as the one every unit's object carries.
    sim::SimUnit reference(sim::SimHwAddress(1), LoopbackAddress(2));
    int devices = 0;
    // An object counts only if it has that type and also holds a NET_ADDRESS property.
    for (auto& object : seeded.servers[0].objects)
        if (object.type == sim::SimDeviceType(reference) && object.FindProperty("NET_ADDRESS"))
            ++devices;
    // Exactly one counted object per unit is expected.
    EXPECT_EQ(devices, 2);
}

}  // namespace

namespace {

// Two farms side by side: every unit has a name and hardware address of its
// own, and --unconfigured units report the factory default address.
TEST(Psim, FarmsSideBySideDifferAndUnconfiguredUnitsReportTheFactoryAddress) {
    // Both farms share one port and differ only in their addresses.
    const int port = testsupport::LoopbackPortBase() + 23;
    // --unconfigured 1 marks only the first unit, the one at host 2.
    Psim one({"--units", "2", "--first", LoopbackAddress(2), "--port", std::to_string(port),
              "--seconds", "30", "--mib", "none", "--unconfigured", "1"});
    Psim two({"--units", "2", "--first", LoopbackAddress(10), "--port", std::to_string(port),
              "--seconds", "30", "--mib", "none"});
    // The second ReadUntil on the same psim continues after the "units from" line. The
    // factory-default line must therefore come later in the output.
    EXPECT_NE(one.ReadUntil("units from").find("2 units"), std::string::npos);
    EXPECT_NE(one.ReadUntil("factory default").find("first 1 units"), std::string::npos);
    // The second farm's output is read up to its set-up line only so its units are listening
    // before discovery starts. Nothing in that output is checked.
    two.ReadUntil("units from");
    struct Row {
        int host;
        const char* reported;
    } rows[] = {{2, "192.0.2.254"}, {3, nullptr}, {10, nullptr}, {11, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        // Discover retries for about five seconds and gives an empty vector on any failure.
        const std::vector<uint8_t> reply = Discover(LoopbackAddress(row.host), port);
        // The assertion guards the fixed offsets read below. All of them lie within the 548
        // octets.
        ASSERT_EQ(reply.size(), 548u);
        const uint32_t n = UnitNumber(row.host);
        // Octets 54 to 59 must be 00 11 22 followed by the low three bytes of the unit number,
        // most significant first. Each cast keeps only the low byte after the shift.
        EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 54, reply.begin() + 60),
                  (std::vector<uint8_t>{0x00, 0x11, 0x22, static_cast<uint8_t>(n >> 16),
                                        static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}));
        // The name is read as a C string from offset 74, so the expectation relies on a terminator
        // inside the reply.
        EXPECT_STREQ(reinterpret_cast<const char*>(reply.data() + 74),
                     ("psim-" + std::to_string(n)).c_str());
        // The four octets at offset 62 are printed as a dotted IPv4 address.
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, reply.data() + 62, ip, sizeof ip);
        EXPECT_EQ(std::string(ip), row.reported ? row.reported : LoopbackAddress(row.host));
    }
}

}  // namespace

namespace {

// A newcomer reads the communities in psim's help and types them: they are
// the ones its units answer.
TEST(Psim, HelpNamesTheCommunitiesItsUnitsAnswer) {
    // The snmpset calls below are not checked for separately. Only snmpget's path decides the
    // skip.
    if (::access("/usr/bin/snmpget", X_OK) != 0)
        GTEST_SKIP() << "net-snmp's snmpget (package snmp) is not installed";
    // The inner scope destroys the --help psim, killing and reaping it, before the second psim
    // starts.
    std::string help;
    {
        Psim psim({"--help"});
        // Only help text up to the "profiles:" line is searched for the communities.
        help = psim.ReadUntil("profiles:");
    }
    // The lambda takes the text between `KIND community "` and the next double quote. For example,
    // `GET community "abc"` gives "abc". If the lead is absent, it returns empty, which the
    // assertions below catch.
    auto named = [&](const std::string& kind) {
        const std::string lead = kind + " community \"";
        const size_t at = help.find(lead);
        if (at == std::string::npos) return std::string();
        const size_t from = at + lead.size();
        return help.substr(from, help.find('"', from) - from);
    };
    const std::string get = named("GET"), set = named("SET");
    ASSERT_FALSE(get.empty()) << help;
    ASSERT_FALSE(set.empty()) << help;
    // The help must also name the menu path that the test expects a user to enter the communities
    // under.
    EXPECT_NE(help.find("Tools > Options > Device Access"), std::string::npos) << help;

    // One unit at host 2 with the device MIB. Reading up to the "SNMP (device MIB" line waits
    // until the unit announces its agent.
    Psim psim({"--units", "1", "--first", LoopbackAddress(2), "--port",
               std::to_string(testsupport::LoopbackPortBase() + 22), "--seconds", "30", "--mib",
               "level1"});
    psim.ReadUntil("SNMP (device MIB");
    const std::string name = "STRING: \"psim-" + std::to_string(UnitNumber(2)) + "\"";
    // The GET community taken from the help must read sysName.0, and the reply must carry the
    // unit's "psim-<n>" name.
    const std::string read = RunTool("snmpget -v1 -c " + get + " -On -r 0 -t 1 " +
                                     LoopbackAddress(2) + " 1.3.6.1.2.1.1.5.0");
    EXPECT_NE(read.find(name), std::string::npos) << read;
    // 1.3.6.1.2.1.1.4.0 is sysContact.0. With the SET community, snmpset prints the stored value
    // back on success.
    const std::string write = RunTool("snmpset -v1 -c " + set + " -On -r 0 -t 1 " +
                                      LoopbackAddress(2) + " 1.3.6.1.2.1.1.4.0 s newcomer");
    EXPECT_NE(write.find("STRING: \"newcomer\""), std::string::npos) << write;
    // The GET community alone may not write.
    const std::string refused = RunTool("snmpset -v1 -c " + get + " -On -r 0 -t 1 " +
                                        LoopbackAddress(2) + " 1.3.6.1.2.1.1.4.0 s other");
    // Only the absence of the echoed value is checked. A timeout and an error reply both pass.
    EXPECT_EQ(refused.find("STRING: \"other\""), std::string::npos) << refused;
}

}  // namespace
