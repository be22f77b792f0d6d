#pragma once
// The directory world the NDS tests share. Tree ACME (its scans pad the name
// to 32 with '_'): O=ACME with OU=SALES and OU=ENG, C=US and a locality, and
// O=ACME2 with OU=SALES; volume FS1_SYS on FS1 (bindery emulation, bindery
// queue Q1); queues Q1.SALES.ACME (bindery counterpart FS1\Q1), Q2.SALES.ACME
// (none) and Q1.SALES.ACME2; printers P1 (serviced by PS1 as printer 1,
// queue Q1), P2 (nothing) and P3 (serviced by PSC); print servers PS1
// (standard, password "secret") and PSC (made by the administrator's
// extension); users ADMIN.ACME (the directory login, attribute rights 0x20
// on PS1) and JSMITH.SALES.ACME (no rights). A second tree OTHER with FS9.
// FS1 is the workstation's primary and default connection.

#include <string>

#include "platform/nwapi/netsim_builder.h"

namespace ndstest {

constexpr const char* kPs1 = "PS1.SALES.ACME";
constexpr const char* kPsc = "PSC.SALES.ACME";
constexpr const char* kPs1Password = "secret";

// "ACME" as the unit and the scans hold it.
inline std::string PaddedAcme() {
    std::string t = "ACME";
    t.resize(32, '_');
    return t;
}

inline netsim::NetSimBuilder& SeedNdsWorld(netsim::NetSimBuilder& b) {
    b.server("FS1")
        .queue("Q1")
        .attach("FS1", "SUPERVISOR")
        .tree("ACME")
        .treeServer("FS1")
        .object("ACME", "Organization")
        .object("SALES.ACME", "Organizational Unit")
        .object("ENG.ACME", "Organizational Unit")
        .object("WEST.ACME", "Locality")
        .object("US", "Country")
        .object("ACME2", "Organization")
        .object("SALES.ACME2", "Organizational Unit")
        .volume("FS1_SYS.ACME", "FS1", "SYS")
        .object("Q1.SALES.ACME", "Queue")
        .value("Q1.SALES.ACME", 8, "FS1\\Q1")
        .object("Q2.SALES.ACME", "Queue")
        .object("Q1.SALES.ACME2", "Queue")
        .dirPrintServer(kPs1, kPs1Password)
        .dirPrintServer(kPsc, "", true)
        .object("P1.SALES.ACME", "Printer")
        .value("P1.SALES.ACME", 22, kPs1, 1)
        .value("P1.SALES.ACME", 26, "Q1.SALES.ACME")
        .object("P2.SALES.ACME", "Printer")
        .object("P3.SALES.ACME", "Printer")
        .value("P3.SALES.ACME", 22, kPsc, 1)
        .object("ADMIN.ACME", "User")
        .object("JSMITH.SALES.ACME", "User")
        .right("ADMIN.ACME", kPs1, 0x10, 0x20)
        .dirLogin("ACME", "ADMIN.ACME")
        .tree("OTHER")
        .treeServer("FS9")
        .object("OTHERORG", "Organization")
        .tree("ACME");  // what a test adds goes to ACME
    return b;
}

}  // namespace ndstest
