// The store's file: where it is, its mode, damage, and a second process.

#include <dirent.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/registry/test_hooks.h"
#include "tests/platform/registry/registry_fixture.h"
#include "tests/platform/registry/store_faults.h"
#include "tests/support/scratch.h"

namespace {

using testsupport::ReadBytes;
using testsupport::WriteBytes;

// rfind(prefix, 0) == 0 tests whether a name starts with the prefix. The result is empty when the
// folder cannot be opened.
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
    // ModeOf returns only the permission bits, or 0 when stat fails. The 0 also means "missing",
    // which the -wal and -shm checks rely on.
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    // ScopedEnv records whether the variable existed and its old value before changing it. A null
    // value unsets it.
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
        // The destructor puts back the old value, or unsets the variable if it did not exist
        // before.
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
    // The folders leading to the store do not exist yet, so creating the store must make them.
    std::string path = testsupport::ScratchPath("private/deeper/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    // With umask 0 nothing masks the modes, so any mode the test sees comes from the store code
    // itself.
    mode_t old = ::umask(0);  // a careless create would give 0666 and 0777
    ScopedKey key(Create("Software\\Private"));
    ::umask(old);
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Secret", "x"));
    EXPECT_EQ(path, RegGetStorePath());
    EXPECT_EQ(0600u, ModeOf(path));
    // Each folder the store creates gets 0700, at every level.
    EXPECT_EQ(0700u, ModeOf(testsupport::ScratchPath("private/deeper")));
    EXPECT_EQ(0700u, ModeOf(testsupport::ScratchPath("private")));
    for (const char* suffix : {"-wal", "-shm"}) {
        // SQLite's -wal and -shm files may not exist; they are checked only when present.
        if (ModeOf(path + suffix)) {
            EXPECT_EQ(0600u, ModeOf(path + suffix)) << suffix;
        }
    }

    // A store left with a loose mode is tightened when it is opened.
    RegCloseStore();
    ::chmod(path.c_str(), 0644);
    std::string text;
    ScopedKey again;
    // Reopening the store, here through a read, tightens a file found at 0644 back to 0600.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Private", again.Out()));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(again, "Secret", &text));
    EXPECT_EQ(0600u, ModeOf(path));
}

TEST_F(RegistryTest, PathComesFromOverrideThenXdgConfigHome) {
    // The fixture's CORVANE_REGISTRY wins first.
    EXPECT_EQ(m_path, RegGetStorePath());
    ScopedEnv noOverride("CORVANE_REGISTRY", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", testsupport::ScratchPath("xdg").c_str());
    RegCloseStore();
    // Without the override, an absolute XDG_CONFIG_HOME gives <config>/corvane/registry.db.
    EXPECT_EQ(testsupport::ScratchPath("xdg") + "/corvane/registry.db", RegGetStorePath());
    {
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/ignored");
        ScopedEnv home("HOME", testsupport::ScratchPath("home").c_str());
        // A relative XDG_CONFIG_HOME is ignored in favor of HOME/.config. With the store closed,
        // the path follows the environment at each call, even without another RegCloseStore.
        EXPECT_EQ(testsupport::ScratchPath("home") + "/.config/corvane/registry.db",
                  RegGetStorePath());
    }
}

TEST_F(RegistryTest, DamagedStoreIsKeptAsideReportedOnceAndReplaced) {
    // Values over many pages, closed so that everything is in the file.
    static const auto FillStore = [] {
        {
            ScopedKey key(Create("Software\\Kept"));
            for (int i = 0; i < 40; ++i)
                RegSetString(key, ("v" + std::to_string(i)).c_str(),
                             std::string(3000, 'a' + i % 26));
        }
        RegCloseStore();
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"cut short",
         [](const std::string& path) {
             FillStore();
             struct stat st;
             ASSERT_EQ(0, ::stat(path.c_str(), &st));
             ASSERT_GT(st.st_size, 65536);
             // Cutting the file in half loses later pages.
             ASSERT_EQ(0, ::truncate(path.c_str(), st.st_size / 2));
         }},
        {"a page overwritten",
         [](const std::string& path) {
             FillStore();
             std::string bytes = ReadBytes(path);
             ASSERT_GT(bytes.size(), 65536u);
             // The 4096 bytes ending 4096 before the end are overwritten.
             for (std::size_t i = bytes.size() - 8192; i < bytes.size() - 4096; ++i)
                 bytes[i] = static_cast<char>(i * 37);
             WriteBytes(path, bytes);
         }},
        {"garbage bytes",
         [](const std::string& path) {
             std::string garbage;
             for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>(i * 131 + 7));
             WriteBytes(path, garbage);
         }},
        {"another program's database",
         [](const std::string& path) {
             // This is a valid SQLite file whose reg_key table has the wrong shape, so it is
             // rejected like damaged bytes.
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
        // Each case gets its own folder, "damaged1" onward.
        std::string dir = testsupport::ScratchPath("damaged" + std::to_string(++n));
        std::string path = dir + "/registry.db";
        ::mkdir(dir.c_str(), 0700);
        ScopedEnv env("CORVANE_REGISTRY", path.c_str());
        RegCloseStore();
        c.damage(path);
        std::string damaged = ReadBytes(path);

        std::vector<RegStoreReport> reports;
        // RegSetReportHook returns the previous hook, which is put back once the calls under test
        // are done.
        RegReportHook old =
            RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
        DWORD disposition = 0;
        // The create runs on the replacement store, so the key is new and the Kept values are
        // gone.
        ScopedKey key(Create("Software\\Fresh", &disposition));
        ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Value", 5));
        // A second open of the same store does not report the damage again.
        ScopedKey again(Create("Software\\Fresh"));
        RegSetReportHook(old);

        EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
        // One report per damaged store, and one copy kept aside named "registry.db.damaged-" plus
        // a suffix.
        ASSERT_EQ(1u, reports.size());
        std::vector<std::string> aside = FilesStartingWith(dir, "registry.db.damaged-");
        ASSERT_EQ(1u, aside.size());
        EXPECT_EQ(RegStoreProblem::Damaged, reports[0].problem) << reports[0].detail;
        EXPECT_EQ(path, reports[0].path);
        EXPECT_EQ(dir + "/" + aside[0], reports[0].aside);
        EXPECT_FALSE(reports[0].detail.empty());
        EXPECT_TRUE(damaged == ReadBytes(dir + "/" + aside[0])) << "not kept byte for byte";
        // The new file begins with SQLite's header, so a real store replaced the damage.
        EXPECT_EQ("SQLite format 3", ReadBytes(path).substr(0, 15));
        EXPECT_EQ(0600u, ModeOf(path));
        DWORD value = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(again, "Value", &value));
    }
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameKeysLoseNothing) {
    constexpr int kKeys = 120;
    RegCloseKey(Create("Software\\Race"));
    // Each forked child opens its own connection, not one inherited from the parent.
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
                // Under the race each key must be reported new to exactly one child.
                created += disposition == REG_CREATED_NEW_KEY;
                // Each child writes a value name of its own, so both must survive in every key.
                failures += RegSetDword(key, me.c_str(), static_cast<DWORD>(i)) != ERROR_SUCCESS;
                RegCloseKey(key);
                // Both children add values to the one Shared key on each round.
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
            // _exit skips normal shutdown, so pending writes are ended explicitly first.
            RegEndPendingWrites(5000);  // as the program's end does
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
    // Each child adds 120 values to Shared, 240 in all.
    EXPECT_EQ(2u * kKeys, values);
    ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(race, nullptr, nullptr, nullptr, &subkeys, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    // The 120 keys plus Shared and Result make 122 subkeys.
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

TEST_F(RegistryTest, DamageFoundAgainNeverOverwritesTheFileKeptBefore) {
    std::string dir = testsupport::ScratchPath("damaged-twice");
    std::string path = dir + "/registry.db";
    ::mkdir(dir.c_str(), 0700);
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    for (const char* junk : {"first junk, not a database", "second junk, not one either"}) {
        RegCloseStore();
        // Each junk file is the text plus 4096 '#' bytes, which is not a database.
        WriteBytes(path, std::string(junk) + std::string(4096, '#'));
        ScopedKey key(Create("Software\\Fresh"));  // within the same second as the last
    }
    RegSetReportHook(old);

    ASSERT_EQ(2u, reports.size());
    // Damage found twice within the same second still gets two different aside names, and the
    // first aside is not overwritten.
    EXPECT_NE(reports[0].aside, reports[1].aside);
    EXPECT_EQ("first junk", ReadBytes(reports[0].aside).substr(0, 10));
    EXPECT_EQ("second junk", ReadBytes(reports[1].aside).substr(0, 11));
    EXPECT_EQ(2u, FilesStartingWith(dir, "registry.db.damaged-").size());
}

// A store that cannot be written is neither moved aside nor replaced: the
// session runs on what it holds, and the file stays as it was.
TEST_F(RegistryTest, StoreThatCannotBeWrittenIsReadAndReported) {
    struct Case {
        const char* what;
        RegStoreProblem problem;
    } cases[] = {
        {"read-only file system", RegStoreProblem::ReadOnly},
        {"full disk", RegStoreProblem::DiskFull},
        {"locked by another process", RegStoreProblem::Locked},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = testsupport::ScratchPath("unwritable" + std::to_string(++n));
        // A private 512 KiB tmpfs lets the test make the file system read-only or full.
        storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
        if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
        std::string path = dir + "/registry.db";
        ScopedEnv env("CORVANE_REGISTRY", path.c_str());
        RegCloseStore();
        {
            ScopedKey key(Create("Software\\Kept"));
            ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "View", "Lab"));
        }
        // The store is closed so the whole file is on disk before its bytes are saved for
        // comparison.
        RegCloseStore();
        const std::string before = ReadBytes(path);

        std::unique_ptr<storefaults::LockHolder> holder;
        if (c.problem == RegStoreProblem::ReadOnly) {
            ASSERT_TRUE(tmpfs.SetReadOnly(true));
        }
        if (c.problem == RegStoreProblem::DiskFull) {
            ASSERT_TRUE(tmpfs.Fill());
        }
        if (c.problem == RegStoreProblem::Locked) {
            holder = std::make_unique<storefaults::LockHolder>(path);
            ASSERT_TRUE(holder->Held());
        }
        std::vector<RegStoreReport> reports;
        RegReportHook old =
            RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
        // The timing covers the open, the read and the write, to see how long a held lock is
        // waited on.
        const auto start = std::chrono::steady_clock::now();
        std::string text;
        {
            ScopedKey key;
            ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Kept", key.Out()));
            EXPECT_EQ(ERROR_SUCCESS, RegQueryString(key, "View", &text));
            // The write succeeds in the session even though the file cannot take it.
            EXPECT_EQ(ERROR_SUCCESS, RegSetString(key, "Made", "in this session"));
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        RegSetReportHook(old);

        EXPECT_EQ("Lab", text);
        ASSERT_EQ(1u, reports.size());
        EXPECT_EQ(c.problem, reports[0].problem) << reports[0].detail;
        EXPECT_EQ(path, reports[0].path);
        // settingsRead shows the settings were read before the session left the file.
        EXPECT_TRUE(reports[0].settingsRead);
        EXPECT_FALSE(reports[0].detail.empty());
        if (c.problem == RegStoreProblem::Locked) {
            // A held lock is waited on for at least 4 seconds but less than 15.
            EXPECT_GE(waited, std::chrono::seconds(4)) << "gave up without waiting";
            EXPECT_LT(waited, std::chrono::seconds(15)) << "waited without bound";
        }
        // The session runs on an in-memory store holding what was read.
        EXPECT_EQ(":memory:", RegGetStorePath());

        // The store is closed and the lock released before the tmpfs is restored, so the file can
        // be compared as it was left.
        RegCloseStore();
        holder.reset();
        tmpfs.SetReadOnly(false);
        tmpfs.Unfill();
        // The file is unchanged byte for byte, and no aside copy was made.
        EXPECT_TRUE(before == ReadBytes(path)) << "the file was changed";
        EXPECT_TRUE(FilesStartingWith(dir, "registry.db.damaged-").empty());
        RegCloseStore();
    }
}

TEST_F(RegistryTest, WriteThatFailsLaterIsReportedOnce) {
    std::string dir = testsupport::ScratchPath("fills-up");
    storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
    if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
    std::string path = dir + "/registry.db";
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    ScopedKey key(Create("Software\\Growing"));
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Small", "fits"));
    ASSERT_TRUE(tmpfs.Fill());
    const std::string big(64 * 1024, 'x');
    // The second identical failure is not reported again; only the first write starts a report.
    EXPECT_EQ(ERROR_DISK_FULL, RegSetString(key, "Big", big));
    EXPECT_EQ(ERROR_DISK_FULL, RegSetString(key, "Big", big));
    // A change of keys is an action of its own, told again.
    EXPECT_NE(ERROR_SUCCESS, RegCopyTree(HKEY_CURRENT_USER, "Software\\Growing", HKEY_CURRENT_USER,
                                         "Software\\Copy"));
    tmpfs.Unfill();
    // Once space returns, the same write succeeds.
    EXPECT_EQ(ERROR_SUCCESS, RegSetString(key, "Big", big));
    RegSetReportHook(old);

    ASSERT_EQ(2u, reports.size());
    for (const RegStoreReport& report : reports) {
        EXPECT_EQ(RegStoreProblem::WriteFailed, report.problem);
        EXPECT_EQ(path, report.path);
        EXPECT_FALSE(report.detail.empty());
    }
    // A failed write does not move the session off its file to memory.
    EXPECT_EQ(path, RegGetStorePath()) << "the store stays on its file";
}

// Each batch is one user action: a batch the full disk refuses is told once,
// naming its values, none of which is in the store; and so is the next one.
TEST_F(RegistryTest, EveryBatchTheDiskRefusesIsToldAndLeavesNothing) {
    std::string dir = testsupport::ScratchPath("fills-up-batches");
    storefaults::ScopedTmpfs tmpfs(dir, 512 * 1024);
    if (!tmpfs.Error().empty()) GTEST_SKIP() << "needs a private tmpfs: " << tmpfs.Error();
    std::string path = dir + "/registry.db";
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    ScopedKey key(Create("Software\\Growing"));
    ASSERT_TRUE(tmpfs.Fill());
    const std::string big(64 * 1024, 'x');
    for (const char* name : {"First", "Second"}) {
        SCOPED_TRACE(name);
        CRegWriteBatch batch;
        RegSetDword(key, "Small", 5);
        RegSetString(key, name, big);
        // Commit fails because the 64 KiB value cannot fit on the full disk.
        EXPECT_FALSE(batch.Commit());
    }
    tmpfs.Unfill();
    RegSetReportHook(old);
    ASSERT_EQ(2u, reports.size());
    const char* names[] = {"First", "Second"};
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(RegStoreProblem::ChangesNotSaved, reports[i].problem);
        // Each report names the batch's values by key path, including the small DWORD that would
        // have fit alone.
        EXPECT_NE(std::string::npos,
                  reports[i].changes.find(std::string("Software\\Growing\\") + names[i]))
            << reports[i].changes;
        EXPECT_NE(std::string::npos, reports[i].changes.find("Growing\\Small"));
    }
    DWORD small = 0;
    // Not even Small is stored: a refused batch leaves none of its values.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryDword(key, "Small", &small));
    std::string text;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryString(key, "First", &text));
}

// The store's file removed from another shell, or replaced by a copy of
// itself as a backup or sync tool does, while the program runs: a later
// change reaches the file at the path, the one the next start reads, and
// every earlier setting is there with it.
TEST_F(RegistryTest, AChangeAfterTheFileWasRemovedOrReplacedReachesTheFileAtThePath) {
    for (const bool removed : {true, false}) {
        SCOPED_TRACE(removed ? "removed" : "replaced");
        RegCloseStore();
        // Removing the store and its -wal and -shm files gives each round a fresh store.
        for (const char* end : {"", "-wal", "-shm"}) ::unlink((m_path + end).c_str());
        {
            ScopedKey key(Create("Software\\Kept"));
            ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Get", 700));
            ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Name", "lab"));
        }
        if (removed) {
            // The file is removed together with its -wal and -shm files, as a shell removal would
            // do.
            for (const char* end : {"", "-wal", "-shm"}) ::unlink((m_path + end).c_str());
        } else {
            const std::string copy = m_path + ".copy";
            sqlite3* src = nullptr;
            sqlite3* dst = nullptr;
            ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &src));
            ASSERT_EQ(SQLITE_OK, sqlite3_open(copy.c_str(), &dst));
            // The SQLite backup API copies the store, and rename puts the copy at the path, so the
            // path now names a different file.
            sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main");
            ASSERT_NE(nullptr, backup);
            EXPECT_EQ(SQLITE_DONE, sqlite3_backup_step(backup, -1));
            sqlite3_backup_finish(backup);
            sqlite3_close(dst);
            sqlite3_close(src);
            ASSERT_EQ(0, ::rename(copy.c_str(), m_path.c_str()));
        }
        {
            ScopedKey key(Create("Software\\Kept"));
            // This change must reach the file now at the path, not the removed or replaced one.
            EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Get", 790));
        }
        RegCloseStore();
        const DWORD expected = 790;
        // FileValue reads the file directly, so the DWORD is compared as its raw bytes in host
        // byte order.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&expected), sizeof expected),
                  storefaults::FileValue(m_path, "Get"));
        // "lab" is four bytes: strings are stored with their closing NUL.
        EXPECT_EQ(std::string("lab", 4), storefaults::FileValue(m_path, "Name"));
        EXPECT_EQ(0600u, ModeOf(m_path));
    }
}

namespace {

using storefaults::FileValue;

// Dword gives n's raw bytes in host byte order, the form FileValue returns for a DWORD.
std::string Dword(DWORD n) {
    return std::string(reinterpret_cast<const char*>(&n), sizeof n);
}

}  // namespace

// Another program takes the store's lock after it was opened (a child holding
// a write transaction): writes neither wait for it nor get lost. The values
// are kept and read back, the user is told once, and they reach the file in
// order when the lock goes; a change of keys is refused and told each time.
TEST_F(RegistryTest, WritesWhileAnotherProgramHoldsTheLockAreKeptUntilItLetsGo) {
    const std::string path = testsupport::ScratchPath("held/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\Held"));
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Old", 1));
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Gone", "x"));
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });

    // LockHolder takes the store's lock after the store was opened.
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "A", 7));
    EXPECT_EQ(ERROR_SUCCESS, RegSetString(key, "B", "kept"));
    // The later kept value replaces the earlier one, so 8, not 7, reaches the file.
    EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "A", 8));  // the later one counts
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "Gone"));
    // A name that never existed is not found, even while writes are kept.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(key, "Never"));
    // The kept delete counts, so deleting "Gone" again is not found.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(key, "Gone"));
    {
        ScopedKey again(Create("Software\\Held"));  // there already: no lock needed
        EXPECT_NE(nullptr, static_cast<HKEY>(again));
        ScopedKey fresh;
        // Making a new key or deleting a tree cannot be kept; each is refused at once with
        // ERROR_BUSY.
        EXPECT_EQ(ERROR_BUSY, RegCreateKey(HKEY_CURRENT_USER, "Software\\Held\\New", fresh.Out()));
        EXPECT_EQ(ERROR_BUSY, RegDeleteTree(HKEY_CURRENT_USER, "Software\\Held"));
    }
    // Not every call waits out the lock: seven such waits take over half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12));
    DWORD a = 0;
    std::string b;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "A", &a));
    EXPECT_EQ(8u, a);
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(key, "B", &b));
    EXPECT_EQ("kept", b);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryString(key, "Gone", &b));
    // RegRetryPendingWrites returns false while the lock is still held, and the file has no A yet.
    EXPECT_FALSE(RegRetryPendingWrites());
    EXPECT_EQ("<none>", FileValue(path, "A"));

    // One WritesDeferred report covers every kept value. Each refused key change adds one
    // WriteFailed naming its full path.
    ASSERT_EQ(3u, reports.size());
    EXPECT_EQ(RegStoreProblem::WritesDeferred, reports[0].problem);
    EXPECT_EQ(path, reports[0].path);
    EXPECT_EQ("database is locked", reports[0].detail);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(RegStoreProblem::WriteFailed, reports[i].problem);
        EXPECT_EQ(path, reports[i].path);
    }
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\Held\\New", reports[1].changes);
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\Held", reports[2].changes);

    holder.Release();
    // After the lock goes, the kept writes reach the file in order: A as 8, B with its NUL, Gone
    // deleted, Old untouched.
    EXPECT_TRUE(RegRetryPendingWrites());
    EXPECT_EQ(Dword(8), FileValue(path, "A"));
    EXPECT_EQ(std::string("kept", 5), FileValue(path, "B"));
    EXPECT_EQ("<none>", FileValue(path, "Gone"));
    EXPECT_EQ(Dword(1), FileValue(path, "Old"));
    ScopedKey made(Create("Software\\Held\\New"));
    EXPECT_NE(nullptr, static_cast<HKEY>(made));
    RegSetReportHook(old);
    // A successful retry adds no report.
    EXPECT_EQ(3u, reports.size()) << "nothing more to tell";
}

// A batch begun while another program holds the lock is kept whole: none of
// its values reaches the file before its end, even when the lock goes half-way.
TEST_F(RegistryTest, ABatchBegunUnderTheLockLandsWhole) {
    const std::string path = testsupport::ScratchPath("heldbatch/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\HeldBatch"));
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Gone", "x"));
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    {
        CRegWriteBatch batch;
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "A", 1));
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "Gone"));
        // The lock goes half-way, but B still joins the batch and waits with it.
        holder.Release();
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "B", 2));
        DWORD a = 0;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "A", &a));
        EXPECT_EQ(1u, a);
        // Nothing reaches the file before the batch ends, and "Gone", stored with its NUL, is
        // still there.
        EXPECT_EQ("<none>", FileValue(path, "A")) << "a part of the batch landed alone";
        EXPECT_EQ(std::string("x", 2), FileValue(path, "Gone"));
    }
    // At the batch's end every value lands together and the delete takes effect.
    EXPECT_EQ(Dword(1), FileValue(path, "A"));
    EXPECT_EQ(Dword(2), FileValue(path, "B"));
    EXPECT_EQ("<none>", FileValue(path, "Gone"));
    RegSetReportHook(old);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(RegStoreProblem::WritesDeferred, reports[0].problem);
}

// One user action under the lock is told once: the keys it could not make in
// one report at its end, and a value it wrote twice is named once when lost.
TEST_F(RegistryTest, UnderTheLockABatchIsToldOnceAndALostValueNamedOnce) {
    const std::string path = testsupport::ScratchPath("heldtold/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\Told"));
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    const auto start = std::chrono::steady_clock::now();
    {
        CRegWriteBatch batch;
        // Bar0 is tried twice and is still named once in the report.
        for (const char* bar : {"Bar0", "Bar1", "Bar0"}) {
            ScopedKey made;
            EXPECT_EQ(ERROR_BUSY, RegCreateKey(key, bar, made.Out()));
        }
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Width", 1));
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Width", 2));
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Style", 3));
        // Inside the batch only the WritesDeferred report has been given.
        EXPECT_EQ(1u, reports.size()) << "told before the action ended";
    }
    // No refusal waits out the lock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    RegEndPendingWrites(100);
    RegSetReportHook(old);
    // The batch lands whole or not at all: its kept values go with the
    // refused keys, named in the same report, and nothing is left to lose.
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(RegStoreProblem::WritesDeferred, reports[0].problem);
    EXPECT_EQ(RegStoreProblem::WriteFailed, reports[1].problem);
    // The report lists the refused keys, then the kept values, each named once and joined by
    // newlines with none at the end. Width, written twice, appears once.
    EXPECT_EQ(
        "HKEY_CURRENT_USER\\Software\\Told\\Bar0\nHKEY_CURRENT_USER\\Software\\Told\\Bar1\n"
        "HKEY_CURRENT_USER\\Software\\Told\\Width\nHKEY_CURRENT_USER\\Software\\Told\\Style",
        reports[1].changes);
    DWORD width = 0;
    // The batch's kept values were dropped along with its refused keys.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryDword(key, "Width", &width));
}

// The window's layout written at the end under the lock is not the user's
// change: nothing of it is told, and a change kept before it is still named.
TEST_F(RegistryTest, AQuietBatchUnderTheLockTellsNothingOfItsOwn) {
    const std::string path = testsupport::ScratchPath("heldquiet/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\Quiet"));
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    {
        // A Quiet batch reports neither its refused key nor its kept value.
        CRegWriteBatch layout(CRegWriteBatch::Quiet);
        ScopedKey bar;
        EXPECT_EQ(ERROR_BUSY, RegCreateKey(key, "Bar0", bar.Out()));
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Splitter", 120));
    }
    EXPECT_TRUE(reports.empty());
    RegEndPendingWrites(100);
    // Ending pending writes reports nothing either, even though Splitter was kept under the lock.
    EXPECT_TRUE(reports.empty()) << reports.size();

    // An ordinary write gives the first report, WritesDeferred.
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Mine", 1));
    {
        CRegWriteBatch layout(CRegWriteBatch::Quiet);
        EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "Splitter", 130));
    }
    RegEndPendingWrites(100);
    RegSetReportHook(old);
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(RegStoreProblem::WritesDeferred, reports[0].problem);
    // The closing report names only Mine, ending in a newline, and leaves out the quiet Splitter.
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\Quiet\\Mine\n", reports[1].changes);
}

// What is still kept when the session ends under the lock is named, not lost
// without a word.
TEST_F(RegistryTest, WritesStillKeptAtTheEndAreNamed) {
    const std::string path = testsupport::ScratchPath("held-to-the-end/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\Late"));
    std::vector<RegStoreReport> reports;
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    storefaults::LockHolder holder(path);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(ERROR_SUCCESS, RegSetDword(key, "First", 1));
    EXPECT_EQ(ERROR_SUCCESS, RegSetString(key, "Second", "2"));
    RegEndPendingWrites(100);
    RegSetReportHook(old);
    ASSERT_EQ(2u, reports.size());
    EXPECT_EQ(RegStoreProblem::WritesDeferred, reports[0].problem);
    // Writes still kept at the end are reported as WritesLost, named in order, each line ending in
    // a newline.
    EXPECT_EQ(RegStoreProblem::WritesLost, reports[1].problem);
    EXPECT_EQ(
        "HKEY_CURRENT_USER\\Software\\Late\\First\nHKEY_CURRENT_USER\\Software\\Late\\Second\n",
        reports[1].changes);
    // After the end nothing is pending, so the retry reports success.
    EXPECT_TRUE(RegRetryPendingWrites()) << "given up";
    holder.Release();
    RegCloseStore();
    // Lost writes are not written later, even after the lock is released.
    EXPECT_EQ("<none>", FileValue(path, "First"));
}

// A batch's writes reach the file once, when it ends; inside it each call
// stays all or nothing.
TEST_F(RegistryTest, ABatchWritesTheFileAtItsEndAndEachCallStaysWhole) {
    const std::string path = testsupport::ScratchPath("batch/registry.db");
    ScopedEnv env("CORVANE_REGISTRY", path.c_str());
    RegCloseStore();
    ScopedKey key(Create("Software\\Batch"));
    {
        CRegWriteBatch batch;
        // The inner batch joins the outer one, so nothing reaches the file until the outer batch
        // ends.
        CRegWriteBatch inner;  // joins
        ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "A", 1));
        DWORD a = 0;
        // Inside the batch, reads see the batch's own values.
        EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "A", &a));
        EXPECT_EQ(1u, a);
        ScopedKey made(Create("Software\\Batch\\Made"));
        EXPECT_NE(nullptr, static_cast<HKEY>(made));
        // The hook makes the tree copy fail after one step. The copy is undone whole, so no
        // Software\\Copy remains even inside the batch.
        RegFailTreeAfterStepsForTest(1);
        EXPECT_NE(ERROR_SUCCESS, RegCopyTree(HKEY_CURRENT_USER, "Software\\Batch",
                                             HKEY_CURRENT_USER, "Software\\Copy"));
        ScopedKey copy;
        EXPECT_EQ(ERROR_FILE_NOT_FOUND,
                  RegOpenKey(HKEY_CURRENT_USER, "Software\\Copy", copy.Out()));
        // At this point A is only in the batch, not yet in the file.
        EXPECT_EQ("<none>", FileValue(path, "A")) << "written before the batch ended";
    }
    EXPECT_EQ(Dword(1), FileValue(path, "A"));
    // After closing and reopening, Made has persisted with the batch, and the failed copy left
    // nothing.
    RegCloseStore();
    ScopedKey made, copy;
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Batch\\Made", made.Out()));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKey(HKEY_CURRENT_USER, "Software\\Copy", copy.Out()));
}
