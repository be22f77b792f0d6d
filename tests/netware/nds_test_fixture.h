#pragma once
// The NDS tests' fixture: the shared directory world seeded per test, boxes
// and dialogs answered by a script, and readers of the stored world.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/testing/scripted_hooks.h"
#include "tests/support/nds_world.h"
#include "tests/support/nwsim_fixture.h"

class NdsWorldTest : public NwSimTest {
protected:
    void SetUp() override {
        NwSimTest::SetUp();
        ndstest::SeedNdsWorld(World());
        Seed();
    }

    // Values of one attribute of one object in the stored world, as "name" or
    // "name/number".
    std::vector<std::string> Values(const std::string& object, uint32_t attribute,
                                    bool withNumber = false) const {
        netsim::World w = Stored();
        std::vector<std::string> out;
        for (const auto& t : w.trees)
            for (const auto& v : t.values)
                if (v.attribute == attribute && v.object == object)
                    out.push_back(withNumber ? v.name + "/" + std::to_string(v.number) : v.name);
        return out;
    }
    bool HasObject(const std::string& dn, const std::string& className) const {
        netsim::World w = Stored();
        for (auto& t : w.trees)
            if (const netsim::DirObject* o = t.Find(dn)) return o->className == className;
        return false;
    }
    // Calls of one ordinal in the client's log.
    std::vector<std::string> Calls(const std::string& ordinal) const {
        std::vector<std::string> out;
        for (const auto& line : CallLog())
            if (line.rfind(ordinal + "\t", 0) == 0) out.push_back(line);
        return out;
    }

    CScriptedUiHooks ui;
};
