#pragma once
// A fresh registry store per test, and small helpers to look at the tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/registry/registry.h"
#include "tests/support/scratch.h"

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = testsupport::ScratchPath(std::string(info->test_suite_name()) + "." +
                                          info->name() + ".db");
        ::setenv("CORVANE_REGISTRY", m_path.c_str(), 1);
        RegCloseStore();
    }
    void TearDown() override { RegCloseStore(); }

    // Creates (or opens) a key below HKEY_CURRENT_USER with all access.
    static HKEY Create(const char* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, &key, disposition))
            << path;
        return key;
    }

    std::string m_path;
};

// Owns a key handle in a test.
class ScopedKey {
public:
    explicit ScopedKey(HKEY key = nullptr) : m_key(key) {}
    ~ScopedKey() {
        if (m_key) RegCloseKey(m_key);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    operator HKEY() const { return m_key; }
    HKEY* Out() { return &m_key; }

private:
    HKEY m_key;
};

// Everything below a key, one line per key and value, names as stored and
// values in enumeration order: two trees are equal when their dumps are.
inline std::string DumpTree(HKEY key, const std::string& indent = "") {
    std::string out;
    for (DWORD i = 0;; ++i) {
        char name[300];
        DWORD nameSize = sizeof name, type = 0, size = 0;
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::string data(size, '\0');
        nameSize = sizeof name;
        RegEnumValue(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                     &size);
        out += indent + "@" + name + " t" + std::to_string(type) + " ";
        static const char* hex = "0123456789abcdef";
        for (unsigned char c : data) {
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        out += "\n";
    }
    for (DWORD i = 0;; ++i) {
        char name[300];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        out += indent + name + "\n";
        ScopedKey child;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, child.Out()) == ERROR_SUCCESS)
            out += DumpTree(child, indent + "  ");
    }
    return out;
}

inline std::string DumpPath(HKEY root, const char* path) {
    ScopedKey key;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return "<missing>";
    return DumpTree(key);
}
