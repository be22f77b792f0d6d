#pragma once
// What the configuration sheet should send a fully featured unit, page by
// page and group by group, and a matcher that lays an agent's request log
// over it. The order test checks the log against it; the sheet benchmark
// prints the expected request counts beside the measured ones.
//
// The unit: every part present (TCP/IP 5, ports 6 with four ports, NetWare 5
// with two connection rows, VINES with two services, EtherTalk on two ports,
// Token Ring), four TCP/IP and two e-mail trap destinations, five protocol
// rows. Identifiers that begin with "." lie under the unit's enterprise
// prefix; one that ends with "." stands for every identifier below it.

#include <string>
#include <vector>

#include "sim/agent/agent_ber.h"
#include "sim/agent/snmp_agent.h"
#include "sim/mib/device_mib.h"

namespace sheetwire {

struct Group {
    const char* name;
    std::vector<std::string> oids;
    int variables;       // read per row (Set plans: 0)
    bool probe = false;  // the level variable is read alone first
    int rows = 1;        // groups made once per port, entry or row
    bool set = false;    // one Set per row of what changed
};

struct Page {
    const char* name;
    std::vector<Group> groups;
};

// A group's reads: its level Get, then at most 17 variables, then the rest
// in requests of at most 32 (a Set plan: one request per row).
inline int Requests(const Group& g) {
    if (g.set) return g.rows;
    int reads = g.variables <= 17 ? 1 : 1 + (g.variables - 17 + 31) / 32;
    return g.rows * ((g.probe ? 1 : 0) + reads);
}

inline int Requests(const Page& p) {
    int n = 0;
    for (const Group& g : p.groups) n += Requests(g);
    return n;
}

inline int Requests(const std::vector<Page>& plan) {
    int n = 0;
    for (const Page& p : plan) n += Requests(p);
    return n;
}

inline sim::DeviceProfile FullUnit() {
    sim::DeviceProfile p = *sim::FindProfile("full");
    p.tokenRing = 1;
    p.values["1.3.6.1.2.1.2.2.1.5.1"] = "16000000";
    // A locally administered address in use (40 41 42 43 44 45): the unset
    // one, six zero octets, cannot be filed as text.
    p.values[".5.3.5.0"] = "@ABCDE";
    // The NetWare settings name the seeded world's print server and file
    // server (tests/support/nds_world.h): PS1 on FS1, in tree ACME.
    p.values[".6.3.2.4.4.0"] = "PS1";
    p.values[".6.3.2.4.9.1.2.1"] = "FS1";
    const std::string ps = "PS1.SALES.ACME";
    std::string utf16;
    for (char c : ps) utf16 += std::string{c, '\0'};
    p.values[".6.3.2.4.13.0"] = utf16;
    std::string tree = "ACME";
    tree.resize(32, '_');
    p.values[".6.3.2.4.14.0"] = tree;
    p.values[".6.3.2.4.15.0"] = "FS1";
    return p;
}

// Init on FullUnit() with the NetWare client in use, in the sheet's loading
// order. The NetWare, Bindery and NDS pages read only the NetWare
// configuration, which the sheet loads just before them.
inline std::vector<Page> LoadPlan() {
    const Group tcpIpTraps{
        "TCP/IP traps", {".6.3.1.1.0", ".6.3.1.4.9.0", ".6.2.3.1.0", ".6.2.5.0"}, 4, true};
    return {
        {"protocol list",
         {{"protocol list", {".1.1.0", ".1.15.1.0", ".6.1.2.0"}, 3, true},
          {"protocol table", {".1.15.2.1."}, 10}}},
        {"Output Port",
         {{"ports", {".6.2.1.0", ".6.2.3.1.0", ".6.2.4.0"}, 3, true},
          {"port entries", {".6.2.1.0", ".6.2.3.2.1."}, 22, true, 4}}},
        {"SNMP",
         {{"system", {"1.3.6.1.2.1.1."}, 6},
          {"communities", {".3.1.0", ".3.3.0", ".3.5.0"}, 3, true}}},
        {"SNMP Traps",
         {tcpIpTraps,
          {"TCP/IP trap entries", {".6.3.1.4.10.1."}, 4, false, 4},
          {"e-mail traps",
           {".6.3.1.1.0", ".6.3.1.4.24.0", ".6.2.3.1.0", ".6.2.5.0", ".6.3.1.4.23.0"},
           5,
           true},
          {"e-mail trap entries", {".6.3.1.4.25.1."}, 4, false, 2},
          {"NetWare traps", {".6.3.2.1.0", ".6.3.2.4.12.1.", ".6.2.3.1.0", ".6.2.5.0"}, 8, true}}},
        {"Token Ring",
         {{"Token Ring", {".5.1.0", ".5.2.1.0", ".5.3.", "1.3.6.1.2.1.2.2.1.5.1"}, 8, true}}},
        {"TCP/IP",
         {{"TCP/IP",
           {".6.3.1.4.1.0", ".6.3.1.4.4.0", ".6.3.1.4.3.0", ".6.3.1.4.2.0", ".6.3.1.4.8.0",
            ".6.3.1.1.0", ".6.3.1.2.0", ".6.3.1.5.1.0", ".6.3.1.4.5.0", ".6.3.1.4.6.0",
            ".6.3.1.4.7.0", ".6.3.1.4.14.0", ".6.3.1.4.12.0", ".6.3.1.4.13.0", ".6.3.1.4.15.0",
            ".6.3.1.4.16.0", ".6.3.1.6.0", ".6.3.1.4.17.0", ".6.3.1.4.18.0"},
           19,
           true}}},
        {"NetWare configuration",
         {{"NetWare",
           {".6.3.2.1.0", ".6.3.2.2.0", ".6.3.2.4.1.0", ".6.3.2.4.2.0", ".6.3.2.4.3.0",
            ".6.3.2.4.4.0", ".6.3.2.4.6.0", ".6.3.2.4.7.0", ".6.3.2.4.8.0", ".6.3.2.5.1.0",
            ".6.3.2.4.10.1.5.1", ".6.3.2.4.16.0", ".6.3.2.4.17.0", ".6.3.2.4.18.0", ".6.3.2.4.19.0",
            ".6.3.2.4.20.0", ".6.3.2.6.0", ".6.3.2.4.21.0"},
           18,
           true},
          {"connection status", {".6.3.2.4.9.1."}, 4},
          {"NDS", {".6.3.2.4.13.0", ".6.3.2.4.14.0", ".6.3.2.4.15.0", ".1.5.0"}, 4},
          {"NetWare port list", {".6.3.2.1.0", ".6.2.3.1.0"}, 2, true},
          {"NetWare ports", {".6.3.2.4.10.1."}, 8, false, 4}}},
        {"NetWare", {}},
        {"NetWare Bindery", {}},
        {"NDS", {}},
        {"VINES",
         {{"VINES",
           {".6.3.3.1.0", ".6.3.3.2.0", ".6.3.3.4.1.0", ".6.3.3.4.3.0", ".6.3.3.5.1.0",
            ".6.3.3.5.2.0", ".6.3.3.3.3.0", ".6.2.3.1.0"},
           8,
           true},
          {"VINES services", {".6.3.3.4.4.1."}, 4}}},
        {"EtherTalk",
         {{"EtherTalk",
           {".6.3.5.1.0", ".6.3.5.2.0", ".6.3.5.4.1.0", ".6.3.5.4.2.0", ".6.3.5.4.3.0",
            ".6.3.5.5.1.0"},
           6,
           true},
          {"EtherTalk ports", {".6.3.5.1.0", ".6.3.5.4.4.1."}, 8, true, 2}}},
        {"Protocols",
         {{"protocol switches",
           {".6.3.1.2.0", ".6.3.2.2.0", ".6.3.3.2.0", ".6.3.4.2.0", ".6.3.5.2.0"},
           5}}},
    };
}

// A copy of a group of the loading plan, as the saving plan writes it.
inline Group Written(const char* name, int rows = 1) {
    for (const Page& p : LoadPlan())
        for (const Group& g : p.groups)
            if (std::string(g.name) == name) {
                Group w = g;
                w.variables = 0;
                w.probe = false;
                w.rows = rows;
                w.set = true;
                return w;
            }
    return Group{name, {}, 0};
}

// After the pages: the print server information decides on the reset.
inline Page ResetDecision(bool reset) {
    Page p{"reset",
           {{"print server information",
             {".1.1.0", ".1.3.0", ".1.4.0", ".1.5.0", ".1.6.0", ".1.7.0", ".1.8.0", ".1.9.0",
              ".1.2.0", ".1.10.0", ".1.15.1.0", "1.3.6.1.2.1.2.2.1.5.1"},
             12,
             true}}};
    if (reset) {
        p.groups.push_back({"device commands", {".2.1.0", ".2.2.0", ".2.3.0", ".2.4.0"}, 4, true});
        p.groups.push_back({"reset", {".2.2.0"}, 0, false, 1, true});
    }
    return p;
}

// SaveToDevice after one change in each group named here (port 1, entry 1),
// in the sheet's saving order; the unit then asks for a reset.
inline std::vector<Page> SavePlan() {
    return {
        {"TCP/IP", {Written("TCP/IP")}},
        {"Output Port", {Written("port entries")}},
        {"SNMP", {Written("system")}},
        {"NetWare", {}},
        {"NetWare Bindery", {}},
        {"NDS", {}},
        {"Protocols", {Written("protocol switches")}},
        {"NetWare configuration", {Written("NetWare ports"), Written("NetWare"), Written("NDS")}},
        {"VINES", {Written("VINES")}},
        {"Token Ring", {Written("Token Ring")}},
        {"EtherTalk", {Written("EtherTalk ports")}},
        {"SNMP Traps",
         {Written("e-mail trap entries"), Written("TCP/IP trap entries"),
          Written("NetWare traps")}},
        ResetDecision(true),
    };
}

// One request as the matcher sees it: Set or not, identifiers with the
// enterprise prefix cut to ".".
struct Request {
    bool set = false;
    std::vector<std::string> oids;
};

inline std::vector<Request> FromLog(const std::vector<sim::AgentRequest>& log,
                                    const std::string& enterprise) {
    std::vector<Request> out;
    for (const auto& r : log) {
        Request q;
        q.set = r.m_message.m_pdu == sim::kSetRequest;
        for (const auto& b : r.m_message.m_bindings) {
            std::string oid = sim::OidText(b.m_oid);
            if (oid.rfind(enterprise + ".", 0) == 0) oid = oid.substr(enterprise.size());
            q.oids.push_back(oid);
        }
        out.push_back(q);
    }
    return out;
}

inline bool Holds(const Group& g, const Request& r) {
    if (r.set != g.set || r.oids.empty()) return false;
    for (const std::string& oid : r.oids) {
        bool found = false;
        for (const std::string& o : g.oids)
            found = found || oid == o || (o.back() == '.' && oid.rfind(o, 0) == 0);
        if (!found) return false;
    }
    return true;
}

struct Match {
    std::vector<std::vector<int>> counts;  // per page, per group
    std::vector<std::string> unexpected;   // requests no later group holds
};

// Lays the log over the plan in order: a request stays with the current
// group while that group holds it, else moves on to the next group that
// does. A lone Get of the identifier the next request starts with is that
// group's level Get and goes where the next request goes.
inline Match Lay(const std::vector<Page>& plan, const std::vector<Request>& log) {
    Match m;
    std::vector<std::pair<size_t, size_t>> flat;
    for (size_t p = 0; p < plan.size(); ++p) {
        m.counts.emplace_back(plan[p].groups.size(), 0);
        for (size_t g = 0; g < plan[p].groups.size(); ++g) flat.emplace_back(p, g);
    }
    size_t at = 0;
    for (size_t i = 0; i < log.size(); ++i) {
        const bool probe = !log[i].set && log[i].oids.size() == 1 && i + 1 < log.size() &&
                           !log[i + 1].set && log[i + 1].oids.front() == log[i].oids.front();
        const Request& key = probe ? log[i + 1] : log[i];
        const int n = probe ? 2 : 1;
        size_t k = at;
        while (k < flat.size() && !Holds(plan[flat[k].first].groups[flat[k].second], key)) ++k;
        if (k == flat.size()) {
            std::string text = key.set ? "set" : "get";
            for (const std::string& o : key.oids) text += " " + o;
            m.unexpected.push_back(text);
        } else {
            at = k;
            m.counts[flat[k].first][flat[k].second] += n;
        }
        i += n - 1;
    }
    return m;
}

// "page: group n" lines, from the plan's counts or from a match.
inline std::vector<std::string> Lines(const std::vector<Page>& plan, const Match* m = nullptr) {
    std::vector<std::string> out;
    for (size_t p = 0; p < plan.size(); ++p)
        for (size_t g = 0; g < plan[p].groups.size(); ++g)
            out.push_back(std::string(plan[p].name) + ": " + plan[p].groups[g].name + " " +
                          std::to_string(m ? m->counts[p][g] : Requests(plan[p].groups[g])));
    return out;
}

}  // namespace sheetwire
