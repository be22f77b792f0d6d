#pragma once
// A fresh simulated world per test: the builder seeds a folder under the
// test's scratch space, CORVANE_NWSIM points at it, and the stand-in library
// (loaded once through the binding) is told to read it again.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "access/env/nw_binding.h"
#include "platform/nwapi/netsim_builder.h"
#include "tests/support/scratch.h"

// The world of one test, for fixtures that are already something else.
class NwSimWorld {
public:
    // Call from the fixture's SetUp.
    void SetUpWorld() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process in the name: a second run of the same program from this
        // build (a rerun beside the suite) must not clear this run's world.
        m_root = testsupport::ScratchPath(std::string("nwsim.") + info->test_suite_name() + "." +
                                          info->name() + "." + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        ::setenv("CORVANE_NWSIM", m_root.c_str(), 1);
        m_builder = std::make_unique<netsim::NetSimBuilder>(m_root);
        NwLoadClientLibrary();
        ASSERT_NE(NwClientModule(), nullptr) << "CORVANE_NWAPI must name the stand-in";
    }

    netsim::NetSimBuilder& World() { return *m_builder; }
    // Writes the seeded world and makes the library read it.
    void Seed() {
        ASSERT_TRUE(m_builder->Write());
        Reload();
    }
    static void Reload() {
        auto* reload = reinterpret_cast<void (*)()>(::dlsym(NwClientModule(), "nwsim_reload"));
        ASSERT_NE(reload, nullptr);
        reload();
    }
    // The world as the store now holds it.
    netsim::World Stored() const {
        netsim::World w;
        w.Load(m_root);
        return w;
    }
    std::string Path(const std::string& relative) const { return m_root + "/" + relative; }
    std::vector<std::string> CallLog() const {
        std::vector<std::string> lines;
        std::string all = testsupport::ReadBytes(Path("calls.log"));
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }

    // A passed test's world goes with it; a failed one's stays to be looked at.
    ~NwSimWorld() {
        if (m_root.empty() || ::testing::Test::HasFailure()) return;
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::string m_root;
    std::unique_ptr<netsim::NetSimBuilder> m_builder;
};

class NwSimTest : public ::testing::Test, public NwSimWorld {
protected:
    void SetUp() override { SetUpWorld(); }
};

inline uint32_t Swapped(uint32_t id) {
    return __builtin_bswap32(id);
}
