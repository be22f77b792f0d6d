#pragma once
// A fresh StreetTalk directory per test for the stand-in VINES library
// (CORVANE_VNSAPI names it, CTest sets it): the test directory seeded by the
// builder under the test's scratch space, CORVANE_VNSSIM pointing at it, and
// the library's calls.log to read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/vnsapi/streettalk.h"
#include "tests/support/scratch.h"

class VinesWorld {
public:
    // Logged in as Admin@Sales@Acme, who is on AdminList@Sales@Acme but not
    // on AdminList@Mktg@Acme; Eng@Acme has no list. Nine print services in
    // Sales, seven in Mktg.
    // A case of a table gets a folder of its own (suffix), so the library reads it afresh.
    void SetUpWorld(bool loggedIn = true, const std::string& suffix = "") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = testsupport::ScratchPath(std::string("vnssim.") + info->test_suite_name() + "." +
                                          info->name() + suffix);
        std::filesystem::remove_all(m_root);
        ::setenv("CORVANE_VNSSIM", m_root.c_str(), 1);
        if (const char* lib = std::getenv("CORVANE_VNSAPI")) m_library = lib;
        m_builder = std::make_unique<stsim::StreetTalkBuilder>(m_root);
        if (loggedIn) m_builder->login("Admin@Sales@Acme");
        m_builder->user("Admin@Sales@Acme", "admin", "Sales administrator")
            .user("PS1@Sales@Acme", "lab1", "Print server login")
            .user("PS9@Mktg@Acme", "lab9", "Marketing print server")
            .user("Dev@Eng@Acme", "dev", "Engineering")
            .list("AdminList@Sales@Acme", {"Admin@Sales@Acme"})
            .list("AdminList@Mktg@Acme", {"Clerk@Mktg@Acme"});
        for (int i = 1; i <= 9; ++i)
            m_builder->service("Laser" + std::to_string(i) + "@Sales@Acme");
        for (int i = 1; i <= 7; ++i) m_builder->service("Mktg" + std::to_string(i) + "@Mktg@Acme");
    }
    void TearDownWorld() {
        if (!m_library.empty()) ::setenv("CORVANE_VNSAPI", m_library.c_str(), 1);
    }
    stsim::StreetTalkBuilder& Directory() { return *m_builder; }
    void Seed() { ASSERT_TRUE(m_builder->Write()); }
    // A workstation without the VINES client.
    static void WithoutLibrary() { ::setenv("CORVANE_VNSAPI", "/nonexistent/libvnsapi.so", 1); }

    // The calls.log lines of one function ("VnsGetStdaNames\t<args>\t<rc>").
    std::vector<std::string> Calls(const std::string& function) const {
        std::vector<std::string> lines;
        const std::string all = testsupport::ReadBytes(m_root + "/calls.log");
        size_t start = 0;
        for (size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = all.substr(start, end - start);
            if (line.rfind(function + "\t", 0) == 0)
                lines.push_back(line.substr(function.size() + 1));
        }
        return lines;
    }

    std::string m_root, m_library;
    std::unique_ptr<stsim::StreetTalkBuilder> m_builder;
};
