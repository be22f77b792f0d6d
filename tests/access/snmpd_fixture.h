#pragma once
// net-snmp's agent on this test's own loopback address, with a session
// target to it and net-snmp's own snmpget to read values back. A derived
// fixture may give the agent further configuration lines.

#include <string>
#include <vector>

#include "tests/access/mib_sim_fixture.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/scratch.h"

class SnmpdTest : public ::testing::Test {
protected:
    // The agent's extra configuration lines, its host number and folder name.
    virtual std::vector<std::string> ExtraLines() const { return {}; }
    virtual int Host() const { return 7; }
    virtual std::string FolderName() const { return "snmpd-mib"; }

    void SetUp() override {
        m_address = testsupport::LoopbackAddress(Host());
        m_folder = testsupport::ScratchPath(FolderName());
        std::string why;
        if (!m_snmpd.Start(m_address, m_folder, &why, ExtraLines())) GTEST_SKIP() << why;
        CopyTargetText(m_target.szAddress, sizeof m_target.szAddress, m_address.c_str());
        CopyTargetText(m_target.szGetCommunity, sizeof m_target.szGetCommunity, "public");
        CopyTargetText(m_target.szSetCommunity, sizeof m_target.szSetCommunity, "private");
        m_target.pWaitDlg = &m_wait;
        g_nGetTimeout = g_nSetTimeout = 100;
    }
    void TearDown() override {
        m_snmpd.Stop();
        g_nGetTimeout = g_nSetTimeout = 500;
    }
    // net-snmp's reading of one value, bare (extra: further snmpget options).
    std::string NetSnmpValue(const std::string& oid, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> argv{
            snmptest::FindProgram("snmpget"), "-v1", "-c", "public", "-Oqv", "-On", "-Oe", "-Ot"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.push_back(m_address);
        argv.push_back(oid);
        auto r = snmptest::RunProcess(argv, snmptest::NetSnmpEnvironment(m_folder));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string v = r.output;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }

    std::string m_address, m_folder;
    snmptest::CSnmpd m_snmpd;
    CPleaseWaitDlg m_wait{0, TRUE};
    CSnmpTarget m_target;
};

// The same agent serving the device's private MIB as overrides under the
// maker's prefix, which the groups are built with.
class SnmpdPrivateMibTest : public SnmpdTest {
protected:
    static constexpr const char* kPrefix = "1.3.6.1.4.1.32473.2.2.3.5";
    void SetUp() override {
        SnmpdTest::SetUp();
        g_strEnterpriseOid = kPrefix;
    }
    void TearDown() override {
        SnmpdTest::TearDown();
        g_strEnterpriseOid.clear();
    }
};
