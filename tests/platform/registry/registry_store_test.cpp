// The store's file: where it is, its mode, damage, and a second process.

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/platform/registry/registry_fixture.h"
#include "tests/support/scratch.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d))
        if (std::string(e->d_name).rfind(prefix, 0) == 0) found.push_back(e->d_name);
    ::closedir(d);
    return found;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had;
};

}  // namespace

TEST_F(RegistryTest, StoreIsPrivateWhateverTheUmask) {
    std::string path = testsupport::ScratchPath("private/deeper/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    mode_t old = ::umask(0);  // a careless create would give 0666 and 0777
    ScopedKey key(Create("Software\\Private"));
    ::umask(old);
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Secret", "x"));
    EXPECT_EQ(path, RegGetStorePath());
    EXPECT_EQ(0600u, ModeOf(path));
    EXPECT_EQ(0700u, ModeOf(testsupport::ScratchPath("private/deeper")));
    EXPECT_EQ(0700u, ModeOf(testsupport::ScratchPath("private")));
    for (const char* suffix : {"-wal", "-shm"}) {
        if (ModeOf(path + suffix)) {
            EXPECT_EQ(0600u, ModeOf(path + suffix)) << suffix;
        }
    }

    // A store left with a loose mode is tightened when it is opened.
    RegCloseStore();
    ::chmod(path.c_str(), 0644);
    std::string text;
    ScopedKey again;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Private", again.Out()));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(again, "Secret", &text));
    EXPECT_EQ(0600u, ModeOf(path));
}

TEST_F(RegistryTest, PathComesFromOverrideThenXdgConfigHome) {
    EXPECT_EQ(m_path, RegGetStorePath());
    ScopedEnv noOverride("CORVANE_REGISTRY", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", testsupport::ScratchPath("xdg").c_str());
    RegCloseStore();
    EXPECT_EQ(testsupport::ScratchPath("xdg") + "/corvane/registry.db", RegGetStorePath());
    {
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", testsupport::ScratchPath("home").c_str());
        EXPECT_EQ(testsupport::ScratchPath("home") + "/.config/corvane/registry.db",
                  RegGetStorePath());
    }
}

TEST_F(RegistryTest, DamagedStoreIsKeptAsideReportedOnceAndReplaced) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"garbage bytes",
         [](const std::string& path) {
             std::string garbage;
             for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>(i * 131 + 7));
             WriteBytes(path, garbage);
         }},
        {"another program's database",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
             ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                               "CREATE TABLE reg_key(x);"
                                               "INSERT INTO reg_key VALUES(42)",
                                               nullptr, nullptr, nullptr));
             sqlite3_close(db);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = testsupport::ScratchPath("damaged" + std::to_string(++n));
        std::string path = dir + "/registry.db";
        ::mkdir(dir.c_str(), 0700);
        ScopedEnv env("CORVANE_REGISTRY", path.c_str());
        RegCloseStore();
        c.damage(path);
        std::string damaged = ReadBytes(path);

        std::vector<std::string> reports;
        RegReportHook old = RegSetReportHook([&](const std::string& m) { reports.push_back(m); });
        DWORD disposition = 0;
        ScopedKey key(Create("Software\\Fresh", &disposition));
        ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Value", 5));
        ScopedKey again(Create("Software\\Fresh"));
        RegSetReportHook(old);

        EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
        ASSERT_EQ(1u, reports.size());
        std::vector<std::string> aside = FilesStartingWith(dir, "registry.db.damaged-");
        ASSERT_EQ(1u, aside.size());
        EXPECT_NE(std::string::npos, reports[0].find(dir + "/" + aside[0])) << reports[0];
        EXPECT_TRUE(damaged == ReadBytes(dir + "/" + aside[0])) << "not kept byte for byte";
        EXPECT_EQ("SQLite format 3", ReadBytes(path).substr(0, 15));
        EXPECT_EQ(0600u, ModeOf(path));
        DWORD value = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(again, "Value", &value));
    }
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameKeysLoseNothing) {
    constexpr int kKeys = 120;
    RegCloseKey(Create("Software\\Race"));
    RegCloseStore();  // each child opens its own connection

    int gate[2];
    ASSERT_EQ(0, ::pipe(gate));
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char go;
            (void)!::read(gate[0], &go, 1);  // both start together
            int created = 0, failures = 0;
            std::string me = "p" + std::to_string(child);
            for (int i = 0; i < kKeys; ++i) {
                HKEY key = nullptr, shared = nullptr;
                DWORD disposition = 0;
                std::string path = "Software\\Race\\K" + std::to_string(i);
                if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                   nullptr, &key, &disposition) != ERROR_SUCCESS) {
                    ++failures;
                    continue;
                }
                created += disposition == REG_CREATED_NEW_KEY;
                failures += RegSetDword(key, me.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
                RegCloseKey(key);
                if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Race\\Shared", &shared) !=
                    ERROR_SUCCESS) {
                    ++failures;
                    continue;
                }
                std::string name = me + "_" + std::to_string(i);
                failures += RegSetString(shared, name.c_str(), name) != ERROR_SUCCESS;
                RegCloseKey(shared);
            }
            HKEY result = nullptr;
            if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Race\\Result", &result) !=
                    ERROR_SUCCESS ||
                RegSetDword(result, me.c_str(), static_cast<DWORD>(created)) != ERROR_SUCCESS)
                ++failures;
            ::_exit(failures ? 1 : 0);
        }
        children[child] = pid;
    }
    ::close(gate[0]);
    ::close(gate[1]);  // go
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child's write failed";
    }

    ScopedKey race, shared, result;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Race", race.Out()));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Race\\Shared", shared.Out()));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Race\\Result", result.Out()));
    DWORD values = 0, subkeys = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(shared, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, &values, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(2u * kKeys, values);
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(race, nullptr, nullptr, nullptr, &subkeys, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(kKeys + 2u, subkeys);  // K0.., Shared, Result: no key made twice
    DWORD created0 = 0, created1 = 0;
    ASSERT_EQ(ERROR_SUCCESS, RegQueryDword(result, "p0", &created0));
    ASSERT_EQ(ERROR_SUCCESS, RegQueryDword(result, "p1", &created1));
    EXPECT_EQ(static_cast<DWORD>(kKeys), created0 + created1);  // each key new to exactly one
    for (int i = 0; i < kKeys; ++i) {
        ScopedKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(race, ("K" + std::to_string(i)).c_str(), key.Out()));
        DWORD a = 0, b = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "p0", &a));
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "p1", &b));
        EXPECT_EQ(static_cast<DWORD>(i), a);
        EXPECT_EQ(static_cast<DWORD>(i), b);
    }
}
