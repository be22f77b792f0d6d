// Encoding and decoding of SNMPv1 messages by the engine, beside net-snmp's
// library on the same messages in the same run. Prints nanoseconds per
// message for both and the ratio net-snmp / engine (above 1: the engine is
// faster). Three figures per message: decoding (and freeing what it made),
// encoding a prepared PDU, and creating the PDU through the entry points, as
// the client layer does, then encoding it.
//
// Run it pinned to one core (taskset -c N): the two sides run in short
// blocks taken in turn, the first side changing from block to block, so a
// change of load falls on both alike. Each row's figures are medians of the
// blocks; the whole table is measured kRuns times and each row shows the
// median of its runs.
//
// The reference side at its best: net-snmp encodes into one reused buffer
// and decodes into calloc'd PDUs. The names are the device's own (its
// enterprise subtree, 14 sub-identifiers) with the value types it answers.

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "snmp/winsnmp.h"

namespace {

constexpr int kBlocks = 15;  // per side and run
constexpr int kRuns = 3;
const char* const kCommunity = "public";
const char* const kText = "Printer on the second floor";

struct Pair {
    double mine;  // median ns per call
    double theirs;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The two sides in turn, kBlocks blocks of n calls each; medians of the blocks.
Pair Compare(int n, const std::function<void()>& mine, const std::function<void()>& theirs) {
    std::vector<double> a, b;
    auto block = [n](const std::function<void()>& fn) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) fn();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(end - start).count() / n;
    };
    for (int r = 0; r < kBlocks; ++r) {
        if (r % 2 == 0) {
            a.push_back(block(mine));
            b.push_back(block(theirs));
        } else {
            b.push_back(block(theirs));
            a.push_back(block(mine));
        }
    }
    return {Median(a), Median(b)};
}

std::string Name(int i) {
    return "1.3.6.1.4.1.32473.2.2.3.5." + std::to_string(1 + i % 5) + "." +
           std::to_string(1 + i % 9) + "." + std::to_string(i / 9);
}

const unsigned char kIp[4] = {192, 168, 1, 20};

// The engine's value of binding i of a response (strings point at constants).
smiVALUE EngineValue(bool response, int i) {
    smiVALUE v;
    if (!response) {
        v.syntax = SNMP_SYNTAX_NULL;
    } else if (i % 4 == 0) {
        v.syntax = SNMP_SYNTAX_OCTETS;
        v.value.string.len = static_cast<smiUINT32>(std::strlen(kText));
        v.value.string.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(kText));
    } else if (i % 4 == 1) {
        v.syntax = SNMP_SYNTAX_INT;
        v.value.sNumber = 100000 + i;
    } else if (i % 4 == 2) {
        v.syntax = SNMP_SYNTAX_IPADDR;
        v.value.string.len = 4;
        v.value.string.ptr = const_cast<smiLPBYTE>(kIp);
    } else {
        v.syntax = SNMP_SYNTAX_TIMETICKS;
        v.value.uNumber = 3000000000u;
    }
    return v;
}

// The engine side: a session, an entity, a context and one prepared PDU.
struct EngineCase {
    HSNMP_SESSION session = 0;
    HSNMP_ENTITY entity = 0;
    HSNMP_CONTEXT context = 0;
    HSNMP_PDU pdu = 0;
    smiOCTETS encoded;

    EngineCase(bool response, int bindings) {
        session = SnmpOpen(0, 0);
        entity = SnmpStrToEntity(session, "127.0.0.1");
        smiOCTETS c;
        c.len = static_cast<smiUINT32>(std::strlen(kCommunity));
        c.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(kCommunity));
        context = SnmpStrToContext(session, &c);
        for (int i = 0; i < bindings; ++i) {
            names.emplace_back();
            SnmpStrToOid(Name(i).c_str(), &names.back());
            values.push_back(EngineValue(response, i));
        }
        type = response ? SNMP_PDU_RESPONSE : SNMP_PDU_GET;
        pdu = Build();
        SnmpEncodeMsg(session, 0, entity, context, pdu, &encoded);
    }

    // As the client layer builds a request: the list made with its first
    // binding, the others appended, then the PDU.
    HSNMP_PDU Build(HSNMP_VBL* list = nullptr) {
        const HSNMP_VBL vbl = SnmpCreateVbl(session, &names[0], &values[0]);
        for (size_t i = 1; i < names.size(); ++i) SnmpSetVb(vbl, 0, &names[i], &values[i]);
        if (list) *list = vbl;
        return SnmpCreatePdu(session, type, 2, 0, 0, vbl);
    }
    ~EngineCase() {
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &encoded);
        for (smiOID& n : names) SnmpFreeDescriptor(SNMP_SYNTAX_OID, &n);
        SnmpClose(session);
    }

    std::vector<smiOID> names;
    std::vector<smiVALUE> values;
    smiINT type = SNMP_PDU_GET;

    void Encode() {
        smiOCTETS out;
        if (!SnmpEncodeMsg(session, 0, entity, context, pdu, &out)) std::abort();
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
    }
    void BuildAndEncode() {
        HSNMP_VBL vbl = 0;
        const HSNMP_PDU p = Build(&vbl);
        smiOCTETS out;
        if (!SnmpEncodeMsg(session, 0, entity, context, p, &out)) std::abort();
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
        SnmpFreePdu(p);
        SnmpFreeVbl(vbl);
    }
    void Decode() {
        HSNMP_CONTEXT c = 0;
        HSNMP_PDU p = 0;
        if (!SnmpDecodeMsg(session, nullptr, nullptr, &c, &p, &encoded)) std::abort();
        HSNMP_VBL vbl = 0;
        SnmpGetPduData(p, nullptr, nullptr, nullptr, nullptr, &vbl);
        SnmpFreeVbl(vbl);
        SnmpFreePdu(p);
        SnmpFreeContext(c);
    }
};

// The same message through net-snmp.
struct NetSnmpCase {
    netsnmp_session session;
    netsnmp_pdu* pdu = nullptr;
    std::vector<u_char> encoded;

    NetSnmpCase(bool response, int bindings) {
        snmp_sess_init(&session);
        session.version = SNMP_VERSION_1;
        session.community = reinterpret_cast<u_char*>(const_cast<char*>(kCommunity));
        session.community_len = std::strlen(kCommunity);
        pdu = snmp_pdu_create(response ? SNMP_MSG_RESPONSE : SNMP_MSG_GET);
        pdu->reqid = 2;
        pdu->version = SNMP_VERSION_1;
        // A response takes its community from the PDU (freed with it).
        pdu->community_len = std::strlen(kCommunity);
        pdu->community = static_cast<u_char*>(std::malloc(pdu->community_len));
        std::memcpy(pdu->community, kCommunity, pdu->community_len);
        this->response = response;
        for (int i = 0; i < bindings; ++i) {
            oid name[MAX_OID_LEN];
            size_t len = MAX_OID_LEN;
            read_objid(Name(i).c_str(), name, &len);
            names.emplace_back(name, name + len);
        }
        AddVariables(pdu);
        packet = static_cast<u_char*>(std::malloc(size));
        size_t offset = 0;
        Build(pdu, &offset);
        encoded.assign(packet + size - offset, packet + size);
    }

    void AddVariables(netsnmp_pdu* p) {
        for (size_t i = 0; i < names.size(); ++i) {
            const oid* name = names[i].data();
            const size_t len = names[i].size();
            if (!response) {
                snmp_pdu_add_variable(p, name, len, ASN_NULL, nullptr, 0);
            } else if (i % 4 == 0) {
                snmp_pdu_add_variable(p, name, len, ASN_OCTET_STR, kText, std::strlen(kText));
            } else if (i % 4 == 1) {
                long v = 100000 + static_cast<long>(i);
                snmp_pdu_add_variable(p, name, len, ASN_INTEGER, &v, sizeof v);
            } else if (i % 4 == 2) {
                snmp_pdu_add_variable(p, name, len, ASN_IPADDRESS, kIp, sizeof kIp);
            } else {
                u_long v = 3000000000u;
                snmp_pdu_add_variable(p, name, len, ASN_TIMETICKS, &v, sizeof v);
            }
        }
    }
    ~NetSnmpCase() {
        snmp_free_pdu(pdu);
        std::free(packet);
    }

    // Into the one reused buffer (snmp_build may grow it).
    void Build(netsnmp_pdu* p, size_t* offset) {
        *offset = 0;
        if (snmp_build(&packet, &size, offset, &session, p) != 0) {
            std::fprintf(stderr, "snmp_build: %s\n", snmp_api_errstring(snmp_errno));
            std::abort();
        }
    }
    void Encode() {
        size_t offset = 0;
        Build(pdu, &offset);
    }
    void BuildAndEncode() {
        netsnmp_pdu* p = snmp_pdu_create(response ? SNMP_MSG_RESPONSE : SNMP_MSG_GET);
        p->reqid = 2;
        p->version = SNMP_VERSION_1;
        p->community_len = std::strlen(kCommunity);
        p->community = static_cast<u_char*>(std::malloc(p->community_len));
        std::memcpy(p->community, kCommunity, p->community_len);
        AddVariables(p);
        size_t offset = 0;
        Build(p, &offset);
        snmp_free_pdu(p);
    }
    void Decode() {
        auto* parsed = static_cast<netsnmp_pdu*>(std::calloc(1, sizeof(netsnmp_pdu)));
        if (snmp_parse(nullptr, &session, parsed, encoded.data(), encoded.size()) != 0)
            std::abort();
        snmp_free_pdu(parsed);
    }

    bool response = false;
    std::vector<std::vector<oid>> names;
    u_char* packet = nullptr;
    size_t size = 1408;
};

// Where the process may run: one CPU when pinned.
std::string Affinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "unknown";
    std::string cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cpus += (cpus.empty() ? "" : ",") + std::to_string(c);
    return CPU_COUNT(&set) == 1 ? "pinned to CPU " + cpus
                                : "not pinned (CPUs " + cpus + "); run under taskset -c N";
}

}  // namespace

int main() {
    setenv("MIBS", "", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    init_snmp("corvane_bench");
    SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr);

    constexpr std::array<bool, 2> kTypes = {false, true};
    constexpr std::array<int, 3> kBindings = {1, 10, 30};
    const char* const kOps[3] = {"decode", "encode", "create+encode"};
    // [op][type][bindings][run]
    std::vector<Pair> runs[3][2][3];
    for (int run = 0; run < kRuns; ++run) {
        for (size_t t = 0; t < kTypes.size(); ++t) {
            for (size_t k = 0; k < kBindings.size(); ++k) {
                const bool response = kTypes[t];
                const int bindings = kBindings[k];
                EngineCase mine(response, bindings);
                NetSnmpCase theirs(response, bindings);
                if (mine.encoded.len != theirs.encoded.size() ||
                    std::memcmp(mine.encoded.ptr, theirs.encoded.data(), theirs.encoded.size()) !=
                        0) {
                    std::printf("the two libraries encode %s/%d differently\n",
                                response ? "GetResponse" : "GetRequest", bindings);
                    return 1;
                }
                const int n = std::max(500, 20000 / bindings);
                runs[0][t][k].push_back(Compare(
                    n, [&] { mine.Decode(); }, [&] { theirs.Decode(); }));
                runs[1][t][k].push_back(Compare(
                    n, [&] { mine.Encode(); }, [&] { theirs.Encode(); }));
                runs[2][t][k].push_back(Compare(
                    n, [&] { mine.BuildAndEncode(); }, [&] { theirs.BuildAndEncode(); }));
            }
        }
    }

    std::printf("%s; medians of %d runs of %d blocks a side; goal: ratio >= 2 everywhere\n",
                Affinity().c_str(), kRuns, kBlocks);
    std::printf("%-14s %-15s %10s %12s %7s\n", "", "message", "engine ns", "net-snmp ns", "ratio");
    double ratio[3][2][3];
    double worst = 1e30;
    for (int op = 0; op < 3; ++op) {
        for (size_t t = 0; t < kTypes.size(); ++t) {
            for (size_t k = 0; k < kBindings.size(); ++k) {
                std::vector<double> mineNs, theirNs, ratios;
                for (const Pair& p : runs[op][t][k]) {
                    mineNs.push_back(p.mine);
                    theirNs.push_back(p.theirs);
                    ratios.push_back(p.theirs / p.mine);
                }
                ratio[op][t][k] = Median(ratios);
                worst = std::min(worst, ratio[op][t][k]);
                const std::string label = std::string(kTypes[t] ? "GetResponse " : "GetRequest ") +
                                          std::to_string(kBindings[k]);
                std::printf("%-14s %-15s %10.0f %12.0f %7.2f\n", kOps[op], label.c_str(),
                            Median(mineNs), Median(theirNs), ratio[op][t][k]);
            }
        }
    }
    // The same ratios in one line per figure: GetRequest 1 / 10 / 30 | GetResponse 1 / 10 / 30.
    for (int op = 0; op < 3; ++op)
        std::printf("%s %.2f / %.2f / %.2f | %.2f / %.2f / %.2f\n", kOps[op], ratio[op][0][0],
                    ratio[op][0][1], ratio[op][0][2], ratio[op][1][0], ratio[op][1][1],
                    ratio[op][1][2]);
    std::printf("lowest ratio %.2f\n", worst);
    SnmpCleanup();
    if (worst < 2) std::printf("goal missed\n");
    return worst < 2 ? 1 : 0;
}
