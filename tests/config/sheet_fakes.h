/*
 * Builds recording doubles for the configuration sheet. CCallLog collects call names and canned
 * results, and CFakePage and its subclasses turn each overridden page hook into a log entry.
 * CFakeNetWareConfig does the same for the NetWare configuration object. CFakeSheetSlots points
 * the global ConfigSheetFactories entries at lambdas that build these fakes, and puts the saved
 * table back in its destructor, so the swap lasts as long as the slots object. The lambdas hold
 * the log by reference, so the log must outlive every page they create.
 */
#pragma once
// Recording stand-ins for the sheet's pages and NetWare configuration: each
// call is logged by name, and a test sets what a call returns. A file load
// reads the stand-in's own key ("Value" in the section of its name), as a
// page reads its variables' keys, so a file can hold something for it or not.

#include <map>
#include <string>
#include <vector>

#include "config/sheet/config_sheet_factories.h"
#include "platform/registry/private_profile.h"

// Call logs the name every time, duplicates included. It returns 0 unless a result was set: with
// results["tcpip.apply"] = 7, that apply returns 7 and every other call returns 0.
struct CCallLog {
    std::vector<std::string> calls;
    std::map<std::string, int> results;
    int Call(const std::string& name) {
        calls.push_back(name);
        auto it = results.find(name);
        return it == results.end() ? 0 : it->second;
    }
    // Linear scan that ignores order and count: true if the name was logged at least once.
    bool Has(const std::string& name) const {
        for (const auto& c : calls)
            if (c == name) return true;
        return false;
    }
};

template <class Base>
class CFakePage : public Base {
public:
    // The caption is set to the same name that prefixes every log entry of this page.
    CFakePage(CCallLog& log, std::string name) : Base(4700), m_log(log), m_name(std::move(name)) {
        this->SetCaption(m_name);
    }
    int LoadFromDevice(CSnmpSession*) override { return m_log.Call(m_name + ".load"); }
    void UpdateControls() override {}
    int Apply(CSnmpSession*) override { return m_log.Call(m_name + ".apply"); }
    // The string read is discarded, so the value returned depends only on the log's results,
    // whatever the file holds.
    int LoadFromFile(const char* file) override {
        ReadPrivateProfileString(m_name.c_str(), "Value", "<*>", file);
        return m_log.Call(m_name + ".file");
    }
    // Forwards with an empty writeOnly, which logs plain "name.save". A non-empty value adds a
    // suffix, e.g. "snmp.save:pw".
    int SaveToFile(const char* file) override { return SaveToFile(file, std::string()); }
    int SaveToFile(const char*, const std::string& writeOnly) override {
        return m_log.Call(m_name + ".save" + (writeOnly.empty() ? "" : ":" + writeOnly));
    }

protected:
    CCallLog& m_log;
    std::string m_name;
};

class CFakePortPage : public CFakePage<CPortPageBase> {
public:
    using CFakePage::CFakePage;
    using CFakePage::LoadFromDevice;
    // Declaring this overload would hide the one-argument LoadFromDevice, so the using above keeps
    // it callable. Logs the port, e.g. port 2 on "output" gives "output.load:2".
    int LoadFromDevice(CSnmpSession*, int port) override {
        return m_log.Call(m_name + ".load:" + std::to_string(port));
    }
};

class CFakeTcpIpPage : public CFakePage<CTcpIpPageBase> {
public:
    using CFakePage::CFakePage;
    int GetLevel() const override { return m_nLevel; }
    // The four bytes are copied whatever the count, and m_nFields is returned on its own, so a
    // test sets bytes and count separately.
    int GetAddressFields(BYTE f[4]) const override {
        for (int i = 0; i < 4; ++i) f[i] = m_fields[i];
        return m_nFields;
    }
    // Public so a test can set the level and address fields before the sheet reads them.
    int m_nLevel = 5;
    int m_nFields = 0;
    BYTE m_fields[4] = {};
};

class CFakeSnmpPage : public CFakePage<CSnmpPageBase> {
public:
    using CFakePage::CFakePage;
    using CFakePage::LoadFromDevice;
    int LoadFromDevice(CSnmpSession*, const std::string& set) override {
        return m_log.Call(m_name + ".load:" + set);
    }
};

class CFakeTrapsPage : public CFakePage<CTrapsPageBase> {
public:
    using CFakePage::CFakePage;
    // Only stores the pointer for a test to inspect; the page does not own the list.
    void SetProtocolList(CProtocolListGroup* p) override { m_pList = p; }
    CProtocolListGroup* m_pList = nullptr;
};

class CFakeProtocolsPage : public CFakePage<CProtocolsPageBase> {
public:
    using CFakePage::CFakePage;
    using CFakePage::LoadFromDevice;
    void SetProtocolList(CProtocolListGroup* p) override { m_pList = p; }
    // The config argument is ignored; kind 3 logs "protocols.load:3".
    int LoadFromDevice(CNetWareConfigBase*, short kind, CSnmpSession*) override {
        return m_log.Call(m_name + ".load:" + std::to_string(kind));
    }
    CProtocolListGroup* m_pList = nullptr;
};

class CFakeNetWarePage : public CFakePage<CNetWareConfigPage> {
public:
    using CFakePage::CFakePage;
    using CFakePage::LoadFromDevice;
    // Logs the same "name.load" as the plain load, so the log cannot tell the two paths apart.
    int LoadFromConfig(CNetWareConfigBase*, CSnmpSession*, int) override {
        return m_log.Call(m_name + ".load");
    }
};

class CFakeNetWareConfig : public CNullNetWareConfig {
public:
    // Level, queue and NDS answers are fixed at construction.
    CFakeNetWareConfig(CCallLog& log, int level, int queues = 0, int nds = 0)
        : m_log(log), m_nLevel(level), m_nQueues(queues), m_nNds(nds) {}
    int ReadAttachedServers() override { return m_log.Call("nwconfig.attach"); }
    int LoadFromDevice(CSnmpSession*) override { return m_log.Call("nwconfig.load"); }
    int SaveToDevice(CSnmpSession*) override { return m_log.Call("nwconfig.apply"); }
    int LoadFromFile(const char* file) override {
        ReadPrivateProfileString("nwconfig", "Value", "<*>", file);
        return m_log.Call("nwconfig.file");
    }
    int SaveToFile(const char*, const std::string& pw) override {
        return m_log.Call("nwconfig.save" + (pw.empty() ? "" : ":" + pw));
    }
    // Both Modified calls ignore their argument and return the constructor's value.
    int QueuesModified(int) override { return m_nQueues; }
    int NdsModified(int) override { return m_nNds; }
    int GetNetWareLevel() override { return m_nLevel; }
    // Pushes "medium:<kind>" straight into the log without a results lookup, then keeps the base
    // behaviour.
    void SetMediumKind(int kind) override {
        m_log.calls.push_back("medium:" + std::to_string(kind));
        CNullNetWareConfig::SetMediumKind(kind);
    }

private:
    CCallLog& m_log;
    int m_nLevel, m_nQueues, m_nNds;
};

// Fills every slot of the factory table with a recording page.
struct CFakeSheetSlots {
    explicit CFakeSheetSlots(CCallLog& log, int netWareLevel = 2)
        : m_saved(ConfigSheetFactories()) {
        CConfigSheetFactories& f = ConfigSheetFactories();
        f.etherTalk = [&log] { return std::make_unique<CFakePortPage>(log, "ethertalk"); };
        // Capturing this lets tcpIp point at the most recently built TCP/IP page. The pointer does
        // not own the page and dangles once the sheet frees it.
        f.tcpIp = [&log, this] {
            auto p = std::make_unique<CFakeTcpIpPage>(log, "tcpip");
            tcpIp = p.get();
            return p;
        };
        f.snmpTraps = [&log] { return std::make_unique<CFakeTrapsPage>(log, "traps"); };
        f.netWare = [&log] { return std::make_unique<CFakeNetWarePage>(log, "netware"); };
        f.netWareBindery = [&log] { return std::make_unique<CFakeNetWarePage>(log, "bindery"); };
        f.nds = [&log] { return std::make_unique<CFakeNetWarePage>(log, "nds"); };
        f.outputPort = [&log] { return std::make_unique<CFakePortPage>(log, "output"); };
        f.protocols = [&log] { return std::make_unique<CFakeProtocolsPage>(log, "protocols"); };
        f.snmp = [&log] { return std::make_unique<CFakeSnmpPage>(log, "snmp"); };
        f.tokenRing = [&log] { return std::make_unique<CFakePage<CDevicePage>>(log, "tokenring"); };
        f.vines = [&log] { return std::make_unique<CFakePage<CVinesPageBase>>(log, "vines"); };
        // netWareLevel is captured by value, but queues and nds are read through this when the
        // lambda runs. A test can therefore change them after construction, until the sheet builds
        // its config.
        f.netWareConfig = [&log, netWareLevel, this] {
            return std::make_unique<CFakeNetWareConfig>(log, netWareLevel, queues, nds);
        };
    }
    // Restores the saved table, so a later test sees the factories as they were.
    ~CFakeSheetSlots() { ConfigSheetFactories() = m_saved; }
    CFakeTcpIpPage* tcpIp = nullptr;
    int queues = 0;
    int nds = 0;

private:
    CConfigSheetFactories m_saved;
};
