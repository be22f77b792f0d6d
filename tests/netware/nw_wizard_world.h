#pragma once
// The wizard's directory world: the NDS tests' ACME tree with OU=BULK
// holding 70 printers, O=WEST below C=US, a free printer P4 with a default
// queue (P2 has none), PS1 listing printers numbered 1, 2 and 9, and a
// printer in the second tree OTHER. A fixture that seeds it per test, with
// the configuration's directory context opened as the wizard opens it.

#include <cstdio>
#include <string>

#include "access/env/nw_binding.h"
#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_tree.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/netware/nds_test_fixture.h"

namespace wztest {

constexpr int kBulkPrinters = 70;

inline std::string BulkPrinter(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "B%02d", i);
    return name;
}

// What the wizard adds to the NDS tests' world.
inline netsim::NetSimBuilder& AddWizardObjects(netsim::NetSimBuilder& b) {
    b.object("BULK.ACME", "Organizational Unit");
    for (int i = 0; i < kBulkPrinters; ++i) b.object(BulkPrinter(i) + ".BULK.ACME", "Printer");
    b.object("WEST.US", "Organization")
        .object("P4.SALES.ACME", "Printer")
        .value("P4.SALES.ACME", 4, "Q2.SALES.ACME")
        .object("P5.SALES.ACME", "Printer")
        .value("P5.SALES.ACME", 22, ndstest::kPs1, 2)
        .object("P9.SALES.ACME", "Printer")
        .value("P9.SALES.ACME", 22, ndstest::kPs1, 9)
        .tree("OTHER")
        .object("PX.OTHERORG", "Printer")
        .tree("ACME");
    return b;
}

// Opens the configuration's context with full names and lists the trees,
// as the wizard's load does.
inline void OpenDirectory(CNetWareConfig& config) {
    ASSERT_EQ(NwOpenDirContext(config.GetDirContext()), 0);
    uint32_t flags = 0;
    ASSERT_EQ(NwGetDirContextValue(*config.GetDirContext(), NW_CTX_FLAGS, &flags), 0);
    flags = (flags | 0x47) & ~static_cast<uint32_t>(NW_CTX_FLAG_CANONICALIZE);
    ASSERT_EQ(NwSetDirContextValue(*config.GetDirContext(), NW_CTX_FLAGS, &flags), 0);
    uint32_t handle = 0;
    char name[NW_MAX_TREE_NAME] = {};
    while (NwScanNetworkNames(&handle, NW_TYPE_TREE, "", 0, 1, name, 0) == 0)
        config.AddTreeName(name);
    config.RemoveDuplicateTrees();
}

// An attribute's values in the stored world as "name/number/extra".
inline std::vector<std::string> StoredValues(const netsim::World& w, const std::string& object,
                                             uint32_t attribute) {
    std::vector<std::string> out;
    for (const auto& t : w.trees)
        for (const auto& v : t.values)
            if (v.attribute == attribute && v.object == object)
                out.push_back(v.name + "/" + std::to_string(v.number) + "/" +
                              std::to_string(v.extra));
    return out;
}

// The unit's NDS name as it stores it: UTF-16LE.
inline std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace wztest

// The world seeded per test; Open() writes it and opens the configuration's
// directory. Trees are filled into an item tree.
class WizardWorldTest : public NdsWorldTest {
protected:
    using Item = CNwTreeSink::Item;
    void SetUp() override {
        NdsWorldTest::SetUp();
        wztest::AddWizardObjects(World());
    }
    void Open() {
        Seed();
        wztest::OpenDirectory(config);
    }
    Item Find(Item parent, const std::string& text) const {
        for (Item c : tree.Children(parent))
            if (tree.GetText(c) == text) return c;
        return nullptr;
    }

    CNetWareConfig config;
    CNwItemTree tree;
};
