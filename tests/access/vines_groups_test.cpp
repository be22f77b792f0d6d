// The VINES groups against simulated units: what a read asks for (never the
// password), the service table and status rows sized once and bounded, a
// failed read, the order of a write and the password sent with every write,
// and the VINES section of a configuration file.

#include <cstdio>

#include "access/nw_groups/vines_group.h"
#include "platform/registry/private_profile.h"
#include "res/string_ids_mib.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/scratch.h"

namespace {

// gtest takes ownership of the environment and sets it up before any test runs. The assignment to
// a namespace-scope const makes the registration happen during static initialisation.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class VinesGroupTest : public SimUnitTest {
protected:
    // The unit must be running before the session is opened. The 30 ms timeouts keep dropped
    // requests in the failure tests short.
    void Start(const sim::DeviceProfile& p) {
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
    }
    static sim::DeviceProfile Profile() { return SimUnitTest::Profile("vines"); }
    static std::string File(const std::string& name) { return FreshFile(name); }
    // Scans every logged request for the password OID, in every binding.
    bool AskedForPassword() const {
        for (const auto& r : Log())
            for (const auto& oid : Oids(r))
                if (oid == Full(".6.3.3.4.2.0")) return true;
        return false;
    }
    std::unique_ptr<CSnmpSession> session;
};

// Rows are capped at six even when the unit has seven or reports 100000. The held port count is
// capped at 16 when the unit reports 40.
TEST_F(VinesGroupTest, ReadSizesTheRowsOnceAndNeverAsksForThePassword) {
    const struct {
        const char* name;
        int services;            // rows on the unit
        const char* countValue;  // .6.3.3.4.3.0 when not the row count
        int ports;
        bool withStatus;
        int rows, heldPorts;
        bool reads;
    } cases[] = {
        {"no rows", 0, nullptr, 1, true, 0, 1, true},
        {"two rows, status", 2, nullptr, 3, true, 2, 3, true},
        {"two rows, no status", 2, nullptr, 3, false, 2, 3, true},
        {"six rows", 6, nullptr, 4, true, 6, 4, true},
        {"seven rows on the unit", 7, nullptr, 4, false, 6, 4, true},
        {"a count of 100000", 6, "100000", 40, true, 6, 16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = Profile();
        p.vinesServices = c.services;
        p.portCount = c.ports;
        // Drops the profile's preset overrides so the only override in play is this case's count
        // value.
        p.values.clear();
        if (c.countValue) p.values[".6.3.3.4.3.0"] = c.countValue;
        Start(p);
        CVinesGroup group(c.withStatus ? TRUE : FALSE);
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(group.GetLevel(), 1);
        EXPECT_EQ(group.GetRowCount(), c.rows);
        int n = 0;
        ASSERT_EQ(group.GetPortCount(n), 0);
        EXPECT_EQ(n, c.heldPorts);
        ASSERT_EQ(group.GetServiceCount(n), 0);
        EXPECT_EQ(n, c.rows);

        // Level alone, the eight scalars, the table, one read per status row.
        std::vector<size_t> expected{1, 8};
        // The table is read in one request with two bindings per row, name and port. With no rows
        // there is no table request.
        if (c.rows > 0) expected.push_back(2 * static_cast<size_t>(c.rows));
        // Each status row is a separate request of nine bindings.
        if (c.withStatus)
            for (int r = 0; r < c.rows; ++r) expected.push_back(9);
        EXPECT_EQ(BindingCounts(), expected);
        EXPECT_FALSE(AskedForPassword());
        auto log = Log();
        EXPECT_EQ(Oids(log[0]), std::vector<std::string>{Full(".6.3.3.1.0")});
        if (c.withStatus && c.rows > 0) {
            // Status requests go in row order and OID indices start at 1, so the last request
            // names row c.rows.
            EXPECT_EQ(Oids(log.back()).front(), Full(".6.3.3.5.4.1.2." + std::to_string(c.rows)));
        }

        std::string name;
        int port = 0;
        if (c.rows > 0) {
            // Group indices are 0-based. Service names on the unit are numbered from 1, so index
            // rows - 1 is "svc<rows>".
            ASSERT_EQ(group.GetServiceName(c.rows - 1, name), 0);
            EXPECT_EQ(name, "svc" + std::to_string(c.rows) + "@group@org");
            ASSERT_EQ(group.GetServicePort(0, port), 0);
            EXPECT_EQ(port, 1);
        } else {
            // With no rows no table object exists, and setters refuse every index.
            EXPECT_EQ(group.GetServiceTable(), nullptr);
            EXPECT_EQ(group.SetServiceName(0, "a@b@c"), kMibRowOutOfRange);
            EXPECT_EQ(group.SetServicePort(0, 1), kMibRowOutOfRange);
        }
        EXPECT_EQ(group.GetServiceName(c.rows, name), kMibRowOutOfRange);
        EXPECT_EQ(group.GetServicePort(-1, port), kMibRowOutOfRange);
        EXPECT_EQ(group.CheckRow(c.rows), kMibRowOutOfRange);
        EXPECT_EQ(group.GetServiceStatusGroup(0) != nullptr, c.withStatus && c.rows > 0);
        EXPECT_EQ(group.GetServiceStatusGroup(c.rows), nullptr);

        // A second read keeps the table it made: no level read, same rows.
        CVinesServiceTableGroup* table = group.GetServiceTable();
        ClearLog();
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(group.GetServiceTable(), table);
        // The second read starts with the eight scalars, because the level is known and kept.
        EXPECT_EQ(BindingCounts().front(), 8u);
    }
}

TEST_F(VinesGroupTest, StatusRowsCarryTheJob) {
    auto p = Profile();
    p.values[".6.3.3.5.4.1.6.2"] = "2";
    p.values[".6.3.3.5.4.1.7.2"] = "Admin@Sales@Acme";
    p.values[".6.3.3.5.4.1.8.2"] = "report.txt";
    p.values[".6.3.3.5.4.1.9.2"] = "2048";
    p.values[".6.3.3.5.4.1.10.2"] = "17";
    Start(p);
    CVinesGroup group(TRUE);
    ASSERT_EQ(group.Refresh(*session), 0);
    // Index 1 is the unit's row 2, the row whose job values were overridden above.
    CVinesServiceStatusGroup* row2 = group.GetServiceStatusGroup(1);
    ASSERT_NE(row2, nullptr);
    std::string t;
    int n = 0;
    ASSERT_EQ(row2->GetName(t), 0);
    EXPECT_EQ(t, "svc2@group@org");
    ASSERT_EQ(row2->GetStatus(t), 0);
    EXPECT_EQ(t, "Idle");
    ASSERT_EQ(row2->GetDestinationPort(n), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(row2->GetPrinterStatus(t), 0);
    EXPECT_EQ(t, "Ready");
    ASSERT_EQ(row2->GetJobActive(n), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(row2->GetJobSource(t), 0);
    EXPECT_EQ(t, "Admin@Sales@Acme");
    ASSERT_EQ(row2->GetJobTitle(t), 0);
    EXPECT_EQ(t, "report.txt");
    ASSERT_EQ(row2->GetJobSize(t), 0);
    EXPECT_EQ(t, "2048");
    ASSERT_EQ(row2->GetJobNumber(t), 0);
    EXPECT_EQ(t, "17");
    // Row 1 keeps the profile's job-active value, 1, which shows the override reached only row 2.
    ASSERT_EQ(group.GetServiceStatusGroup(0)->GetJobActive(n), 0);
    EXPECT_EQ(n, 1);
}

// The failure is placed at each of the four request kinds in turn. In every case the level becomes
// unknown, so the next Refresh starts again with the level read.
TEST_F(VinesGroupTest, FailedReadLeavesLevelUnknownAndIsProbedAgain) {
    const struct {
        const char* name;
        int failAt;  // the request that goes unanswered (0-based)
    } cases[] = {{"level", 0}, {"scalars", 1}, {"table", 2}, {"status row", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(Profile());
        CVinesGroup group(TRUE);
        // Requests before the failing one are answered; then three attempts go unanswered.
        for (int i = 0; i < c.failAt; ++i) Queue(sim::FaultKind::Delay, 1, 0, 0);
        // Three dropped requests cover the attempts the session makes for one request, so it gives
        // up with no answer.
        Queue(sim::FaultKind::Drop, 3);
        EXPECT_EQ(group.Refresh(*session), kSnmpNoAnswer);
        EXPECT_EQ(group.GetLevel(), kMibLevelUnknown);
        ClearLog();
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(group.GetLevel(), 1);
        EXPECT_EQ(Oids(Log().front()), std::vector<std::string>{Full(".6.3.3.1.0")});
        EXPECT_EQ(group.GetRowCount(), 2);
    }
}

TEST_F(VinesGroupTest, WriteSendsThePasswordLastAndTheTableAfter) {
    Start(Profile());
    CVinesGroup group;
    ASSERT_EQ(group.Refresh(*session), 0);
    // A 256-character password is refused and not held for sending.
    EXPECT_EQ(group.SetPassword(std::string(256, 'p')), kSnmpNoValue);
    EXPECT_FALSE(group.IsPasswordPending());
    ASSERT_EQ(group.SetUserName("PS1@Sales@Acme"), 0);
    ASSERT_EQ(group.SetPassword("lab1"), 0);
    ASSERT_EQ(group.SetServiceName(1, "Laser2@Sales@Acme"), 0);
    ASSERT_EQ(group.SetServicePort(1, 1), 0);
    ClearLog();
    ASSERT_EQ(group.SetModified(*session), 0);
    auto log = Log();
    // The user name and the password go together first, the password last. Then the table row is
    // written with name and port together.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].m_message.m_pdu, sim::kSetRequest);
    EXPECT_EQ(Oids(log[0]), (std::vector<std::string>{Full(".6.3.3.4.1.0"), Full(".6.3.3.4.2.0")}));
    EXPECT_EQ(log[0].m_message.m_bindings[1].m_value.m_octets, "lab1");
    EXPECT_EQ(Oids(log[1]),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "PS1@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "Laser2@Sales@Acme");
    EXPECT_EQ(group.GetVariableCount(), CVinesGroup::kVariableCount);
    // The password stays pending after a successful write, so every later write repeats it.
    EXPECT_TRUE(group.IsPasswordPending());

    // The password goes again with the next write.
    ClearLog();
    ASSERT_EQ(group.SetModified(*session), 0);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Oids(Log()[0]).back(), Full(".6.3.3.4.2.0"));

    // A port beyond the unit's is refused whole; nothing of the table is written.
    ASSERT_EQ(group.SetServiceName(0, "Other@Sales@Acme"), 0);
    ASSERT_EQ(group.SetServicePort(0, 3), 0);
    // The check happens before anything of the row is sent, so the unit keeps both the old port 2
    // and the old name of row 1.
    EXPECT_EQ(group.SetModified(*session), kSnmpBadValue);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.1")->m_value.m_integer, 2);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "Laser1@Sales@Acme");
}

TEST_F(VinesGroupTest, FailedLoginWriteLeavesTheTableAlone) {
    Start(Profile());
    CVinesGroup group;
    ASSERT_EQ(group.Refresh(*session), 0);
    ASSERT_EQ(group.SetUserName("X@Y@Z"), 0);
    ASSERT_EQ(group.SetServiceName(0, "Other@Sales@Acme"), 0);
    sim::AgentFault fault = sim::AgentFault::Of(sim::FaultKind::ForcedStatus);
    // SNMP error status 5 (genErr) on binding 1 makes the login request fail. The write stops
    // there, so only one request is sent.
    fault.m_status = 5;
    fault.m_index = 1;
    unit->Agent().QueueFault(fault);
    ClearLog();
    EXPECT_EQ(group.SetModified(*session), kSnmpGenErr);
    EXPECT_EQ(RequestCount(), 1u);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "Laser1@Sales@Acme");
}

TEST_F(VinesGroupTest, SectionWithAndWithoutPassword) {
    Start(Profile());
    CVinesGroup group;
    ASSERT_EQ(group.Refresh(*session), 0);
    const std::string file = File("vines.cfg");
    // The saved section must match the stored file byte for byte, including the password line.
    ASSERT_EQ(group.SaveToFileWithPassword(IDS_SECTION_VINES, file.c_str(), "lab1"), 0);
    EXPECT_EQ(testsupport::ReadBytes(file),
              testsupport::ReadBytes(std::string(VINES_TEST_DATA) + "/with_password.cfg"));
    EXPECT_EQ(group.GetVariableCount(), CVinesGroup::kVariableCount);

    const std::string plain = File("plain.cfg");
    ASSERT_EQ(group.SaveToFileWithPassword(IDS_SECTION_VINES, plain.c_str(), ""), 0);
    // With an empty password no password key is written, so the lookup falls back to its default.
    EXPECT_EQ(
        ReadPrivateProfileString("VINES", Full(".6.3.3.4.2.0").c_str(), "none", plain.c_str()),
        "none");
    EXPECT_EQ(
        ReadPrivateProfileString("VINES", Full(".6.3.3.4.1.0").c_str(), "none", plain.c_str()),
        "<4>ps1@sales@acme");

    // A file from a unit in another routing state: the status value is not restored.
    WritePrivateProfileString("VINES", Full(".6.3.3.5.2.0").c_str(), "<2>2", file.c_str());
    WritePrivateProfileString("VINES", Full(".6.3.3.4.1.0").c_str(), "<4>PS9@Mktg@Acme",
                              file.c_str());
    const struct {
        const char* name;
        const std::string* file;
        bool pending;
    } cases[] = {{"without the password line", &plain, false}, {"with it", &file, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case restores into a new group that first reads the unit, so only differences from
        // the unit are marked as modified.
        CVinesGroup restored;
        ASSERT_EQ(restored.Refresh(*session), 0);
        ASSERT_EQ(restored.LoadFromFileId(IDS_SECTION_VINES, c.file->c_str()), 0);
        EXPECT_EQ(restored.IsPasswordPending(), c.pending);
        // The routing status from the file is never marked for writing, whatever value it holds.
        EXPECT_FALSE(restored.IsModified(CVinesGroup::kRoutingStatus));
        EXPECT_EQ(restored.GetVariableCount(), CVinesGroup::kVariableCount);
        ClearLog();
        ASSERT_EQ(restored.SetModified(*session), 0);
        if (c.pending) {
            // The changed user and the restored password go out in a single request.
            ASSERT_EQ(RequestCount(), 1u);
            EXPECT_EQ(Oids(Log()[0]),
                      (std::vector<std::string>{Full(".6.3.3.4.1.0"), Full(".6.3.3.4.2.0")}));
            EXPECT_EQ(Log()[0].m_message.m_bindings[1].m_value.m_octets, "lab1");
        } else {
            EXPECT_EQ(RequestCount(), 0u);  // the file held what the unit holds
        }
    }
    // The user name came from the edited file, while the routing status kept the unit's own value
    // of 1.
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "PS9@Mktg@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.5.2.0")->m_value.m_integer, 1);
}

}  // namespace
