// The full read of every MIB group of a fully featured simulated unit, beside
// the same requests (captured from that read) replayed over a plain socket in
// the same run; a Get round trip through CSnmpSession against net-snmp's
// agent beside net-snmp's own synchronous get, interleaved in blocks; and the
// wait's wake-up after a cross-thread post beside a bare condition variable.
// Everything runs on this process's own loopback block; pin the whole run to
// one core (taskset), the agents it starts inherit it.

#include <arpa/inet.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "access/env/please_wait_dlg.h"
#include "access/groups/community_group.h"
#include "access/groups/device_command_group.h"
#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/protocol_enable_group.h"
#include "access/groups/smtp_trap_dest_group.h"
#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/groups/tech_support_group.h"
#include "access/groups/trap_dest_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "access/session/mib_settings.h"
#include "bench/round_trip.h"
#include "platform/core/message_queue.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "sim/agent/agent_ber.h"
#include "sim/mib/device_unit.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"

using benchsupport::Clock;
using benchsupport::Median;
using benchsupport::Micros;
using benchsupport::Replay;

namespace {

// Builds fresh groups and refreshes each one in turn over the one session. Any non-zero Refresh is
// added to failures. The groups go back to the caller, so they are destroyed at the end of the
// caller's round and not inside its timed span.
std::vector<std::unique_ptr<CMibGroup>> ReadEveryGroup(CSnmpSession& session, int& failures) {
    std::vector<std::unique_ptr<CMibGroup>> groups;
    groups.push_back(std::make_unique<CSystemGroup>());
    groups.push_back(std::make_unique<CSystemInfoGroup>());
    groups.push_back(std::make_unique<CTechSupportGroup>());
    groups.push_back(std::make_unique<CCommunityGroup>());
    groups.push_back(std::make_unique<CDeviceCommandGroup>());
    groups.push_back(std::make_unique<CTcpIpGroup>());
    groups.push_back(std::make_unique<CTrapDestGroup>());
    groups.push_back(std::make_unique<CIpxTrapDestGroup>());
    groups.push_back(std::make_unique<CSmtpTrapDestGroup>());
    groups.push_back(std::make_unique<CPortsGroup>());
    auto list = std::make_unique<CProtocolListGroup>();
    // Kept before the move: the list object lives on the heap, so this pointer stays valid once
    // the vector owns it.
    CProtocolListGroup* listPtr = list.get();
    groups.push_back(std::move(list));
    groups.push_back(std::make_unique<CLanManagerGroup>());
    groups.push_back(std::make_unique<CEtherTalkGroup>());
    // All thirteen groups above are refreshed before the enable group is built, so the protocol
    // list it is built from has already been read.
    for (auto& g : groups)
        if (g->Refresh(session) != 0) ++failures;
    // Built from the refreshed list and appended last, which makes fourteen groups in all, the
    // count printed as full_read_groups.
    auto enable = std::make_unique<CProtocolEnableGroup>(*listPtr);
    if (enable->Refresh(session) != 0) ++failures;
    groups.push_back(std::move(enable));
    return groups;
}

// Records the time of the message it handles and raises arrived, whatever the message is.
class CFlag : public CMsgTarget {
public:
    LRESULT WindowProc(UINT, WPARAM, LPARAM) override {
        arrivedAt = Clock::now();
        arrived = true;
        return 0;
    }
    bool arrived = false;
    Clock::time_point arrivedAt;
};

// The wait's wake-up beside a bare condition variable's; true when within its goal.
bool WakeFigures() {
    constexpr int kRounds = 300;
    std::vector<double> waitWake, cvWake;
    CFlag target;
    for (int i = 0; i < kRounds; ++i) {
        target.arrived = false;
        Clock::time_point postedAt;
        std::thread poster([&] {
            // The delay varies with i % 7 from 2000 to 3800 µs in 300 µs steps (i = 10 gives 2900
            // µs), so the post lands at different points of a blocked pass.
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + (i % 7) * 300));
            postedAt = Clock::now();
            PostMessage(target.GetSafeHwnd(), WM_USER);
        });
        PumpWait([&] { return target.arrived; }, nullptr, 1000);
        poster.join();
        // Measured from the post to the handler running inside PumpWait, not to PumpWait's return.
        waitWake.push_back(Micros(postedAt, target.arrivedAt));
    }
    std::mutex m;
    std::condition_variable cv;
    for (int i = 0; i < kRounds; ++i) {
        bool flag = false;
        Clock::time_point postedAt, wokeAt;
        std::thread poster([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(2000 + (i % 7) * 300));
            // postedAt and flag are written under the mutex, so the waiter cannot see the flag
            // before the time is set.
            std::lock_guard<std::mutex> lock(m);
            postedAt = Clock::now();
            flag = true;
            cv.notify_one();
        });
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return flag; });
            // Taken after the wait has reacquired the mutex, so this figure includes the lock
            // hand-over from the poster.
            wokeAt = Clock::now();
        }
        poster.join();
        cvWake.push_back(Micros(postedAt, wokeAt));
    }
    std::printf("wait_wake_median_us %.1f\n", Median(waitWake));
    std::printf("condition_variable_wake_median_us %.1f\n", Median(cvWake));
    // A ratio of medians: for example, 30 µs against 25 µs gives 1.20, which still meets the goal.
    const double ratio = Median(waitWake) / Median(cvWake);
    std::printf("wake_ratio %.2f (goal <= 1.2)\n", ratio);
    return ratio <= 1.2;
}

}  // namespace

int main(int argc, char** argv) {
    // An argument: that many full reads and nothing else (for a profiler).
    const int readsOnly = argc > 1 ? std::atoi(argv[1]) : 0;
    // Overwrites any inherited value, before the engine starts, so the sessions below stay on
    // loopback.
    setenv("CORVANE_NET_SANDBOX", "loopback", 1);
    if (SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr) != 1) {
        std::printf("engine did not start\n");
        return 1;
    }
    CPleaseWaitDlg wait(0, TRUE);
    const std::string unitAddress = testsupport::LoopbackAddress(2);
    auto profile = sim::FindProfile("full");
    sim::CSimDeviceUnit unit(*profile, unitAddress);
    std::string error;
    if (!unit.Start(&error)) {
        std::printf("unit did not start: %s\n", error.c_str());
        return 1;
    }
    g_strEnterpriseOid = profile->enterprise;
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, unitAddress.c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = &wait;
    int rc = -1;
    // rc is an out-parameter, and any non-zero value ends the run before a read is tried.
    CSnmpSession session(&target, rc);
    if (rc != 0) return 1;

    // Full read of every group, fresh groups each round, each followed by the
    // replay of the requests it sent.
    const int kReads = readsOnly > 0 ? readsOnly : 15;
    std::vector<double> readMs, replayMs;
    size_t requests = 0;
    int failures = 0;
    for (int i = 0; i < kReads; ++i) {
        // Cleared first, so sent holds only the requests of this round's read.
        unit.Agent().ClearRequests();
        auto start = Clock::now();
        auto groups = ReadEveryGroup(session, failures);
        // The clock stops here. Destroying the groups and replaying their requests both fall
        // outside the measured read.
        readMs.push_back(Micros(start, Clock::now()) / 1000.0);
        const auto sent = unit.Agent().Requests();
        // Overwritten each round, so it reports the last round's request count.
        requests = sent.size();
        replayMs.push_back(Replay(unitAddress, sent));
    }
    const double wallMs = Median(readMs);
    const double replay = Median(replayMs);
    std::printf("full_read_groups 14 failures %d\n", failures);
    std::printf("full_read_requests %zu\n", requests);
    std::printf("full_read_wall_ms %.2f\n", wallMs);
    std::printf("full_read_replay_ms %.2f\n", replay);
    std::printf("full_read_ratio %.2f (wall / replay; goal <= 1.2)\n", wallMs / replay);
    // replay > 0 keeps a zero replay time from counting as a met goal.
    bool met = failures == 0 && replay > 0 && wallMs / replay <= 1.2;
    // sysName.0, the variable that both sides Get against snmpd. status and index are Get's
    // out-parameters.
    CSnmpVar name("1.3.6.1.2.1.1.5.0");
    int status = 0, index = 0;
    // The simulated unit is no longer needed in either mode, so it is stopped before the early
    // return.
    unit.Stop();
    // Profiler mode: no snmpd comparison and no wake-up figures.
    if (readsOnly > 0) {
        SnmpCleanup();
        if (!met) std::printf("goal missed\n");
        return met ? 0 : 1;
    }

    // Against net-snmp's agent: our session beside net-snmp's synchronous get.
    const std::string snmpdAddress = testsupport::LoopbackAddress(3);
    const std::string folder = "/tmp/corvane-mib-bench-" + std::to_string(getpid());
    snmptest::CSnmpd snmpd;
    std::string why;
    // If snmpd does not start, the reason is printed and the comparison is skipped. The goal then
    // rests on the read and wake-up figures only.
    if (!snmpd.Start(snmpdAddress, folder, &why)) {
        std::printf("snmpd: %s\n", why.c_str());
    } else {
        // The same target is reused with only its address changed, so the communities match the
        // unit's.
        CopyTargetText(target.szAddress, sizeof target.szAddress, snmpdAddress.c_str());
        CSnmpSession toSnmpd(&target, rc);
        std::vector<double> ours, theirs;
        // Set before init_snmp, so net-snmp loads no MIB modules and looks for its configuration
        // in snmpd's folder.
        setenv("MIBS", "", 1);
        setenv("SNMPCONFPATH", folder.c_str(), 1);
        init_snmp("corvane-mib-bench");
        netsnmp_session s;
        snmp_sess_init(&s);
        s.peername = const_cast<char*>(snmpdAddress.c_str());
        s.version = SNMP_VERSION_1;
        s.community = reinterpret_cast<u_char*>(const_cast<char*>("public"));
        // The length of "public".
        s.community_len = 6;
        // The single-session API. A null handle skips the block loop, leaving both vectors empty.
        void* handle = snmp_sess_open(&s);
        const oid sysName[] = {1, 3, 6, 1, 2, 1, 1, 5, 0};
        // Blocks of Gets, the two sides taking turns, so load falls on both.
        constexpr int kBlocks = 9, kPerBlock = 50;
        // Each block runs 50 of our Gets and then 50 of net-snmp's. Its mean per Get (for example,
        // 4000 µs / 50 = 80 µs) is kept only when all 50 succeed.
        for (int b = 0; handle && b < kBlocks; ++b) {
            auto start = Clock::now();
            int done = 0;
            for (int i = 0; i < kPerBlock; ++i) done += toSnmpd.Get(&name, 1, status, index) == 0;
            if (done == kPerBlock) ours.push_back(Micros(start, Clock::now()) / kPerBlock);
            done = 0;
            start = Clock::now();
            for (int i = 0; i < kPerBlock; ++i) {
                netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
                // A Get carries the OID with a null value.
                snmp_add_null_var(pdu, sysName, sizeof sysName / sizeof sysName[0]);
                netsnmp_pdu* response = nullptr;
                done += snmp_sess_synch_response(handle, pdu, &response) == STAT_SUCCESS;
                if (response) snmp_free_pdu(response);
            }
            if (done == kPerBlock) theirs.push_back(Micros(start, Clock::now()) / kPerBlock);
        }
        if (handle) snmp_sess_close(handle);
        std::printf("snmpd_session_get_us %.1f\n", Median(ours));
        std::printf("snmpd_netsnmp_get_us %.1f\n", Median(theirs));
        std::printf("snmpd_ratio %.2f (goal <= 1.05)\n", Median(ours) / Median(theirs));
        met = met && Median(ours) / Median(theirs) <= 1.05;
        snmpd.Stop();
    }
    // WakeFigures sits on the left of &&, so it runs even when an earlier goal was already missed.
    met = WakeFigures() && met;
    SnmpCleanup();
    if (!met) std::printf("goal missed\n");
    return met ? 0 : 1;
}
