#pragma once
// A fresh registry per test under the application's root, helpers to write
// view keys by hand and to read them back, and the shared column widths put
// back after each test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/discovery/search_list.h"
#include "platform/registry/app_profile.h"
#include "tests/platform/registry/registry_fixture.h"

class ViewsTest : public RegistryTest {
protected:
    static constexpr const char* kRoot = "Software\\Morv Group, Inc.\\Corvane";

    void SetUp() override {
        RegistryTest::SetUp();
        SetRegistryKey("Morv Group, Inc.");
        for (int i = 0; i < 20; ++i) {
            m_widths.push_back(CSearchList::GetColumnWidth(i));
            m_autoWidths.push_back(CSearchList::GetAutoWidth(i));
        }
    }
    void TearDown() override {
        for (int i = 0; i < 20; ++i) {
            CSearchList::SetColumnWidth(i, m_widths[i]);
            CSearchList::SetAutoWidth(i, m_autoWidths[i]);
        }
        RegistryTest::TearDown();
    }

    // Writes a node key below Views: Type and Icons unless negative.
    static void Key(const std::string& path, long long type, long long icons) {
        const std::string section = "Views" + (path.empty() ? "" : "\\" + path);
        ScopedKey key(AfxGetAppProfile().GetSectionKey(section.c_str()));
        ASSERT_NE(nullptr, static_cast<HKEY>(key)) << path;
        if (type >= 0) RegSetDword(key, "Type", static_cast<DWORD>(type));
        if (icons >= 0) RegSetDword(key, "Icons", static_cast<DWORD>(icons));
    }
    static void Value(const std::string& path, const char* name, const std::string& text) {
        WriteProfileString(("Views\\" + path).c_str(), name, text.c_str());
    }
    static std::string Read(const std::string& path, const char* name) {
        return GetProfileString(("Views\\" + path).c_str(), name, "<none>");
    }
    // Everything below a path under the root, for before-and-after comparisons.
    static std::string Dump(const std::string& path = "Views") {
        return DumpPath(HKEY_CURRENT_USER, (std::string(kRoot) + "\\" + path).c_str());
    }

private:
    std::vector<int> m_widths, m_autoWidths;
};
