// Keys, values, enumeration, handles and the tree operations.

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/registry/test_hooks.h"
#include "tests/platform/registry/registry_fixture.h"

namespace {

// Collects a key's subkey names one index at a time until ERROR_NO_MORE_ITEMS, and cross-checks
// the result against RegEnumKeyNames, so every test that lists subkeys also checks that the two
// enumeration paths agree.
std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[300];
    for (DWORD i = 0;; ++i) {
        // Reset on every pass, because a successful call overwrites size with the length of the
        // name it returned.
        DWORD size = sizeof name;
        LONG rc = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(ERROR_SUCCESS, rc);
        // Stops on any other error, so a failing enumeration cannot loop forever over the same
        // index.
        if (rc != ERROR_SUCCESS) break;
        // On success the returned size counts the characters without the terminating NUL, so for
        // "Lab" it is 3, not 4.
        EXPECT_EQ(std::strlen(name), size);
        names.push_back(name);
    }
    // All at once, the same names in the same order.
    std::vector<std::string> all;
    EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyNames(key, &all));
    EXPECT_EQ(names, all);
    return names;
}

// Lists value names by index, like SubkeyNames, but with no bulk call to compare against; the
// order is whatever RegEnumValue yields.
std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[300];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG rc = RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        EXPECT_EQ(ERROR_SUCCESS, rc);
        if (rc != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    return names;
}

// ASSERT inside a void helper only ends this helper on failure; the calling test keeps running.
void SetDword(HKEY key, const char* name, DWORD value) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, name, value));
}

}  // namespace

// Each case writes a key and a value under one spelling, then reaches them under another; same
// says whether the two must fold to one name.
TEST_F(RegistryTest, NamesCompareIgnoringCaseAndKeepFirstSpelling) {
    struct Case {
        const char* written;
        const char* asked;
        bool same;
    } cases[] = {
        {"Access", "ACCESS", true},
        {"Access", "access", true},
        {"Access", "Acces", false},
        {"Access", "Access ", false},
        {"Z\xC3\xBCrich", "z\xC3\xBCrich", true},  // the ASCII letters fold
        {"\xC3\xBC", "\xC3\x9C", true},            // and the others too
        {"B\xC3\xBCros Z\xC3\xBCrich", "B\xC3\x9CROS Z\xC3\x9CRICH", true},
        {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3", true},  // final sigma too
        {"\xFC", "\xDC", false},                         // bytes of no known code: as they are
        {"A_b", "a_B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " / " + c.asked);
        ScopedKey parent(Create("Software\\Names"));
        // With no subkey, RegDeleteTree empties Names itself, so each case starts from a key with
        // no subkeys or values left by the previous case.
        ASSERT_EQ(ERROR_SUCCESS, RegDeleteTree(parent, nullptr));

        // Keys.
        ScopedKey first(Create((std::string("Software\\Names\\") + c.written).c_str()));
        DWORD disposition = 0;
        ScopedKey again;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(parent, c.asked, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                nullptr, again.Out(), &disposition));
        // A folded match opens the first key instead of making a second one, and enumeration keeps
        // the spelling it was created with.
        EXPECT_EQ(c.same ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY, disposition);
        std::vector<std::string> keys = SubkeyNames(parent);
        if (c.same)
            EXPECT_EQ(std::vector<std::string>{c.written}, keys);
        else
            EXPECT_EQ(2u, keys.size());

        // Values: the second write replaces the data, not the name.
        SetDword(parent, c.written, 1);
        SetDword(parent, c.asked, 2);
        DWORD value = 0;
        ASSERT_EQ(ERROR_SUCCESS, RegQueryDword(parent, c.written, &value));
        EXPECT_EQ(c.same ? 2u : 1u, value);
        std::vector<std::string> names = ValueNames(parent);
        // Values enumerate in creation order, so c.written, set first, is always at index 0
        // whether one or two names exist.
        EXPECT_EQ(c.same ? 1u : 2u, names.size());
        EXPECT_EQ(c.written, names.at(0));
        // Deleting by the other spelling removes the shared value when the names fold together;
        // otherwise it removes only the second value and c.written still reads back.
        EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(parent, c.asked));
        EXPECT_EQ(c.same ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS,
                  RegQueryDword(parent, c.written, &value));
    }
}

// The store file is edited behind the library's back to hold folds in which only a-z were raised,
// and the test expects a reopened store to fold those names again fully, so lookups by full upper
// case still find them.
TEST_F(RegistryTest, AStoreFoldedOnlyForAToZIsFoldedAnewWhenOpened) {
    {
        ScopedKey a(Create("Software\\Views\\B\xC3\xBCros Z\xC3\xBCrich"));
        // Split literals stop the \x escape from swallowing the following "e" or "E", which are
        // hex digits and would otherwise become part of the escaped byte.
        ScopedKey b(
            Create("Software\\Views\\Stra\xC3\x9F"
                   "e"));
        SetDword(b,
                 "Gr\xC3\xB6\xC3\x9F"
                 "e",
                 7);
    }
    // Closes the store so that sqlite3 can rewrite the file; the next registry call opens it
    // afresh.
    RegCloseStore();
    // As an older program left it: only a-z raised.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &db));
    // The LIKE 'B%' pattern picks only the one key under Views whose fold begins with B; the value
    // UPDATE has no WHERE because Größe is the only value in the table.
    ASSERT_EQ(
        SQLITE_OK,
        sqlite3_exec(db,
                     "UPDATE reg_key SET fold='B\xC3\xBCROS Z\xC3\xBCRICH' WHERE fold LIKE 'B%';"
                     "UPDATE reg_value SET fold='GR\xC3\xB6\xC3\x9F"
                     "E';",
                     nullptr, nullptr, nullptr));
    sqlite3_close(db);
    ScopedKey views(Create("Software\\Views"));
    DWORD disposition = 0;
    // REG_OPENED_EXISTING_KEY shows the fully upper-cased name matched the old row, so its fold
    // was recomputed on open rather than read as stored.
    ScopedKey same(Create("Software\\Views\\B\xC3\x9CROS Z\xC3\x9CRICH", &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
    // Enumeration still returns the names as first written, not the folds.
    EXPECT_EQ((std::vector<std::string>{"B\xC3\xBCros Z\xC3\xBCrich",
                                        "Stra\xC3\x9F"
                                        "e"}),
              SubkeyNames(views));
    // No disposition is checked here; reading back 7 below is what proves this opened the existing
    // key, since a new key would have no values.
    ScopedKey street(
        Create("Software\\Views\\STRA\xC3\x9F"
               "E"));
    DWORD value = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(street,
                                           "GR\xC3\x96\xC3\x9F"
                                           "E",
                                           &value));
    EXPECT_EQ(7u, value);
}

// Subkeys come back sorted by their upper-cased names, while values keep the order in which their
// names were first created.
TEST_F(RegistryTest, SubkeysEnumerateSortedIgnoringCaseValuesInCreationOrder) {
    ScopedKey key(Create("Software\\Order"));
    for (const char* name : {"b", "A", "C", "_z", "Ab", "A_b"})
        ScopedKey sub(Create((std::string("Software\\Order\\") + name).c_str()));
    // Upper-case fold, as Windows compares: "_" sorts after the letters.
    EXPECT_EQ((std::vector<std::string>{"A", "Ab", "A_b", "b", "C", "_z"}), SubkeyNames(key));

    for (const char* name : {"b", "A", "C"}) SetDword(key, name, 1);
    EXPECT_EQ((std::vector<std::string>{"b", "A", "C"}), ValueNames(key));
    SetDword(key, "B", 2);  // overwriting keeps its place
    EXPECT_EQ((std::vector<std::string>{"b", "A", "C"}), ValueNames(key));
    // Deleting by a different case still removes "A", freeing its slot.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "a"));
    SetDword(key, "a", 3);  // written again after a delete: last
    EXPECT_EQ((std::vector<std::string>{"b", "C", "a"}), ValueNames(key));

    // The counts describe Order after the steps above: six subkeys, three values.
    DWORD subkeys = 0, values = 0, maxName = 0, maxValueName = 0, maxData = 0;
    ASSERT_EQ(ERROR_SUCCESS,
              RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &maxName, nullptr, &values,
                              &maxValueName, &maxData, nullptr, nullptr));
    EXPECT_EQ(6u, subkeys);
    // maxName is the longest subkey name without its NUL: "A_b" has 3; every value name has 1
    // character and every value holds a 4-byte DWORD.
    EXPECT_EQ(3u, maxName);
    EXPECT_EQ(3u, values);
    EXPECT_EQ(1u, maxValueName);
    EXPECT_EQ(4u, maxData);
}

// Writes values of each type, reopens the store from its file, and checks type, exact size and
// bytes, including how missing terminators and empty data are stored.
TEST_F(RegistryTest, ValuesRoundTripWithTypeAndExactSize) {
    std::vector<BYTE> mebibyte(1 << 20);
    // A pattern rather than a constant, so a read that shifts or cuts off part of the mebibyte
    // would not compare equal.
    for (std::size_t i = 0; i < mebibyte.size(); ++i) mebibyte[i] = static_cast<BYTE>(i * 7 + 3);
    // The Dword case supplies this number's bytes in little-endian order, so RegQueryDword must
    // return exactly this value.
    const DWORD number = 0xDEADBEEF;
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> given;
        std::vector<BYTE> stored;
    } cases[] = {
        {"Dword", REG_DWORD, {0xEF, 0xBE, 0xAD, 0xDE}, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"Text", REG_SZ, {'h', 'i', 0}, {'h', 'i', 0}},
        {"TextWithoutNul", REG_SZ, {'h', 'i'}, {'h', 'i', 0}},
        {"EmptyText", REG_SZ, {}, {0}},
        {"EmptyBinary", REG_BINARY, {}, {}},
        {"Binary", REG_BINARY, {0, 1, 0, 255}, {0, 1, 0, 255}},
        {"Mebibyte", REG_BINARY, mebibyte, mebibyte},
        {"", REG_SZ, {'d', 0}, {'d', 0}},  // the default value
    };
    ScopedKey key(Create("Software\\Values"));
    for (const Case& c : cases)
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, c.name, 0, c.type, c.given.data(),
                                               static_cast<DWORD>(c.given.size())))
            << c.name;
    RegCloseStore();  // read back from the file, not from anything held in memory
    ScopedKey reopened;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Values", 0, KEY_READ, reopened.Out()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD type = 0, size = 0;
        // A null data pointer asks only for type and size; the size must equal the stored length,
        // which for REG_SZ includes a NUL even when the caller gave none.
        ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(reopened, c.name, nullptr, &type, nullptr, &size));
        EXPECT_EQ(c.type, type);
        ASSERT_EQ(c.stored.size(), size);
        // One spare byte is allocated but size offers exactly the stored length; for an empty
        // value the vector still has a valid data pointer.
        std::vector<BYTE> data(size + 1, 0xAA);
        ASSERT_EQ(ERROR_SUCCESS,
                  RegQueryValueEx(reopened, c.name, nullptr, &type, data.data(), &size));
        // After the call size holds the bytes actually written, so the comparison uses only those.
        data.resize(size);
        EXPECT_EQ(c.stored, data);
    }
    DWORD value = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(reopened, "Dword", &value));
    EXPECT_EQ(number, value);
    std::vector<BYTE> big;
    // The lower-case name still finds "Mebibyte", since value names compare ignoring case.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryBinary(reopened, "mebibyte", &big));
    EXPECT_EQ(mebibyte, big);
    std::string text;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(reopened, "TextWithoutNul", &text));
    EXPECT_EQ("hi", text);
    // A null name reads the default value, the one written under "".
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(reopened, nullptr, &text));
    EXPECT_EQ("d", text);
}

// The typed readers accept only their own type, and for DWORD exactly 4 bytes; anything else
// reports ERROR_FILE_NOT_FOUND and leaves the output as it was.
TEST_F(RegistryTest, TypedReadersTreatOtherTypesAndSizesAsMissing) {
    ScopedKey key(Create("Software\\Typed"));
    const BYTE two[] = {1, 2};
    const BYTE eight[8] = {1};
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Short", 0, REG_DWORD, two, sizeof two));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Long", 0, REG_DWORD, eight, sizeof eight));
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "Text", "500"));
    // Four bytes, the right size for a DWORD, but the wrong type, so only the type check can turn
    // it away.
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Bin", 0, REG_BINARY, eight, 4));
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Number", 7));
    DWORD value = 99;
    for (const char* name : {"Short", "Long", "Text", "Bin", "Absent"}) {
        EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryDword(key, name, &value)) << name;
        EXPECT_EQ(99u, value) << name;
    }
    std::string text = "untouched";
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryString(key, "Number", &text));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryString(key, "Bin", &text));
    EXPECT_EQ("untouched", text);
    std::vector<BYTE> data;
    // The vector's contents are not checked after these refusals.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryBinary(key, "Text", &data));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryBinary(key, "Number", &data));
}

// A buffer that is too small gets ERROR_MORE_DATA; data sizes report what is needed, while the
// name sizes behave as checked below.
TEST_F(RegistryTest, SmallBuffersGetMoreDataWithTheSizeNeeded) {
    ScopedKey key(Create("Software\\Sizes"));
    std::vector<BYTE> data(300, 0x5A);
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, "Big", 0, REG_BINARY, data.data(), 300));
    ScopedKey sub(Create("Software\\Sizes\\A fairly long subkey name"));

    BYTE buffer[260];
    std::memset(buffer, 0x11, sizeof buffer);
    DWORD type = 0, size = sizeof buffer;
    // 260 bytes for a 300-byte value: the call writes no data but still reports the type and the
    // full size.
    EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueEx(key, "Big", nullptr, &type, buffer, &size));
    EXPECT_EQ(300u, size);
    EXPECT_EQ(0x11, buffer[0]);  // left as it was
    EXPECT_EQ(REG_BINARY, type);

    char name[8];
    DWORD nameSize = sizeof name;
    size = sizeof buffer;
    EXPECT_EQ(ERROR_MORE_DATA,
              RegEnumValue(key, 0, name, &nameSize, nullptr, &type, buffer, &size));
    EXPECT_EQ(300u, size);
    EXPECT_STREQ("Big", name);  // the name still comes

    // Unlike the data size, a too-small value-name size comes back unchanged rather than as the
    // length needed.
    nameSize = 3;  // "Big" needs 4 with its NUL
    EXPECT_EQ(ERROR_MORE_DATA,
              RegEnumValue(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(3u, nameSize);

    nameSize = sizeof name;
    // For a subkey name that does not fit, the size comes back as the needed length without the
    // NUL, 25 here.
    EXPECT_EQ(ERROR_MORE_DATA,
              RegEnumKeyEx(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::strlen("A fairly long subkey name"), nameSize);
    char longName[64];
    // RegEnumKey takes the buffer size by value and returns no length; Sizes has only one subkey,
    // so index 1 ends the list.
    EXPECT_EQ(ERROR_SUCCESS, RegEnumKey(key, 0, longName, sizeof longName));
    EXPECT_STREQ("A fairly long subkey name", longName);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKey(key, 1, longName, sizeof longName));
}

// Handles are tied to the key they opened, not its path, rights follow what was asked for, and
// malformed paths or handles are refused with Windows' codes.
TEST_F(RegistryTest, HandlesAndBadRequests) {
    ScopedKey key(Create("Software\\Handles\\Doomed"));
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(key, "Type", 6));

    // A handle outlives neither its key nor a key made again at the same path.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTree(HKEY_CURRENT_USER, "Software\\Handles\\Doomed"));
    ScopedKey reborn(Create("Software\\Handles\\Doomed"));
    DWORD value = 0;
    // Even after a key is made again at the same path, the old handle reports ERROR_KEY_DELETED on
    // every operation rather than reaching the new key.
    EXPECT_EQ(ERROR_KEY_DELETED, RegQueryDword(key, "Type", &value));
    EXPECT_EQ(ERROR_KEY_DELETED, RegSetDword(key, "Type", 7));
    char name[16];
    EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKey(key, 0, name, sizeof name));
    HKEY child = nullptr;
    EXPECT_EQ(ERROR_KEY_DELETED, RegCreateKey(key, "Child", &child));
    // A failed create leaves the output handle null.
    EXPECT_EQ(nullptr, child);
    // The reborn key starts empty; the deleted key's value did not come back with the path.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryDword(reborn, "Type", &value));

    // Access rights as asked for.
    ScopedKey readOnly;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Handles\\Doomed", 0,
                                          KEY_READ, readOnly.Out()));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegSetDword(readOnly, "Type", 1));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKey(readOnly, "New", &child));
    HKEY existing = nullptr;
    ScopedKey grandChild(Create("Software\\Handles\\Doomed\\Child"));
    // Opening an existing child through a read-only handle succeeds, while creating a new one
    // above was denied.
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(readOnly, "Child", 0, nullptr, 0, KEY_READ, nullptr,
                                            &existing, nullptr));  // opening needs no right
    RegCloseKey(existing);

    // Windows' refusals.
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(HKEY_CURRENT_USER, "Software\\Handles\\Doomed"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(HKEY_CURRENT_USER, ""));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(HKEY_CURRENT_USER, "Software\\Handles\\None"));
    // An empty path element, from a doubled or leading backslash, is refused; a single trailing
    // backslash below is accepted.
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKey(HKEY_CURRENT_USER, "Software\\\\Handles", &child));
    EXPECT_EQ(ERROR_BAD_PATHNAME, RegOpenKey(HKEY_CURRENT_USER, "\\Software", &child));
    // A 256-character name is one past the accepted length.
    EXPECT_EQ(ERROR_INVALID_PARAMETER,
              RegCreateKey(HKEY_CURRENT_USER, std::string(256, 'k').c_str(), &child));
    EXPECT_EQ(ERROR_INVALID_HANDLE,
              RegSetDword(reinterpret_cast<HKEY>(std::uintptr_t{12345}), "x", 1));
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(nullptr));
    HKEY closed = Create("Software\\Handles");
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(closed));
    // Closing a handle a second time is refused as invalid.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(closed));
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\Handles\\", &child));
    RegCloseKey(child);

    // The last empty key can go, also through its own handle.
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(grandChild, ""));
    EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(HKEY_CURRENT_USER, "software\\handles\\doomed"));
}

// HKEY_LOCAL_MACHINE starts without ProductOptions and holds a tree of its own; a key created
// there is not visible under HKEY_CURRENT_USER.
TEST_F(RegistryTest, MachineRootIsSeparateAndProductTypeMayBeMissing) {
    const char* options = "SYSTEM\\CurrentControlSet\\Control\\ProductOptions";
    ScopedKey key;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyEx(HKEY_LOCAL_MACHINE, options, 0, KEY_READ, key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_LOCAL_MACHINE, options, key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, RegSetString(key, "ProductType", "WinNT"));
    std::string text;
    ScopedKey again;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_LOCAL_MACHINE, options, 0, KEY_READ, again.Out()));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryString(again, "ProductType", &text));
    EXPECT_EQ("WinNT", text);
    ScopedKey user;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegOpenKeyEx(HKEY_CURRENT_USER, options, 0, KEY_READ, user.Out()));
}

class RegistryTreeTest : public RegistryTest {
protected:
    // Builds Printers with values in a known order, a 5000-byte binary and a nested Office\Deep,
    // then keeps text dumps of Printers and of all of Software for later comparison.
    void SetUp() override {
        RegistryTest::SetUp();
        // A small view tree: a folder with two views, their values in a set order.
        ScopedKey folder(Create("Software\\App\\Views\\Printers"));
        SetDword(folder, "Type", 2);
        SetDword(folder, "Icons", 14);
        ScopedKey lab(Create("Software\\App\\Views\\Printers\\Lab"));
        SetDword(lab, "Type", 6);
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(lab, "dev1", "10.0.0.*"));
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(lab, "dev0", "10.1.2.3"));
        std::vector<BYTE> blob(5000, 0x42);
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(lab, "Layout", 0, REG_BINARY, blob.data(),
                                               static_cast<DWORD>(blob.size())));
        ScopedKey office(Create("Software\\App\\Views\\Printers\\Office\\Deep"));
        SetDword(office, "Type", 7);
        m_printers = DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers");
        m_all = DumpPath(HKEY_CURRENT_USER, "Software");
    }

    // Runs op with a fault after 0, 1, 2, ... steps until it gets through, and
    // checks that each failed run left the store exactly as it was.
    void AllOrNothing(const std::function<LONG()>& op, int leastSteps = 3) {
        // 200 is an upper bound on fault points tried; an operation needing more steps ends in
        // FAIL below.
        for (int steps = 0; steps < 200; ++steps) {
            RegFailTreeAfterStepsForTest(steps);
            LONG rc = op();
            if (rc == ERROR_SUCCESS) {
                // Succeeding before leastSteps would mean too few fault points were tried to show
                // the operation is all-or-nothing.
                EXPECT_GE(steps, leastSteps) << "too few steps to show anything";
                return;
            }
            ASSERT_EQ(ERROR_REGISTRY_IO_FAILED, rc) << "after " << steps << " steps";
            // Only HKEY_CURRENT_USER\Software is compared, so each test refreshes m_all after
            // adding keys of its own.
            ASSERT_EQ(m_all, DumpPath(HKEY_CURRENT_USER, "Software"))
                << "changed by a failure after " << steps << " steps";
        }
        FAIL() << "never got through";
    }

    std::string m_printers;
    std::string m_all;
};

TEST_F(RegistryTreeTest, CopyIsExactAndAllOrNothing) {
    ScopedKey backup(Create("Software\\App\\Backup"));
    // Refreshed because Backup was added after SetUp took its dump.
    m_all = DumpPath(HKEY_CURRENT_USER, "Software");
    AllOrNothing([] {
        return RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers", HKEY_CURRENT_USER,
                           "Software\\App\\Backup\\Printers copy");
    });
    // The copy's dump equals the source's although its name differs, and the source is left
    // unchanged.
    EXPECT_EQ(m_printers, DumpPath(HKEY_CURRENT_USER, "Software\\App\\Backup\\Printers copy"));
    EXPECT_EQ(m_printers, DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers"));
    // Across the roots too.
    ASSERT_EQ(ERROR_SUCCESS, RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                         HKEY_LOCAL_MACHINE, "Printers"));
    // Copying between the two roots yields the same content.
    EXPECT_EQ(m_printers, DumpPath(HKEY_LOCAL_MACHINE, "Printers"));
}

// The move is a single step that changes Printers' parent, so a handle opened below it before the
// move still reaches the same key afterward.
TEST_F(RegistryTreeTest, MoveTakesEverythingAndOpenHandlesAlong) {
    ScopedKey lab;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers\\Lab",
                                          0, KEY_ALL_ACCESS, lab.Out()));
    ScopedKey old(Create("Software\\App\\Views\\Archive\\Old"));
    m_all = DumpPath(HKEY_CURRENT_USER, "Software");
    // One step: the key changes its parent, whatever lies below it.
    AllOrNothing(
        [] {
            return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                               HKEY_CURRENT_USER, "Software\\App\\Views\\Archive\\Old\\Printers 2");
        },
        1);
    EXPECT_EQ(m_printers,
              DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\Archive\\Old\\Printers 2"));
    EXPECT_EQ("<missing>", DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers"));
    // Writing through the handle opened before the move must land at the new path.
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(lab, "Moved", 1));
    DWORD moved = 0;
    ScopedKey there;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\App\\Views\\Archive\\Old\\Printers 2\\Lab",
                           0, KEY_READ, there.Out()));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(there, "Moved", &moved));
    EXPECT_EQ(1u, moved);
}

// A target that differs only in case renames Printers where it stands; the handle below it keeps
// working.
TEST_F(RegistryTreeTest, AMoveInCaseOnlyRenamesTheKeyInPlace) {
    ScopedKey lab;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers\\Lab",
                                          0, KEY_ALL_ACCESS, lab.Out()));
    AllOrNothing(
        [] {
            return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                               HKEY_CURRENT_USER, "Software\\App\\Views\\PRINTERS");
        },
        1);
    ScopedKey views;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_CURRENT_USER, "Software\\App\\Views", views.Out()));
    std::vector<std::string> names;
    ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyNames(views, &names));
    // Views has only the one subkey, and it now carries the new spelling, not a second copy.
    EXPECT_EQ(std::vector<std::string>{"PRINTERS"}, names);
    EXPECT_EQ(m_printers, DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\PRINTERS"));
    // The handle below it follows.
    ASSERT_EQ(ERROR_SUCCESS, RegSetDword(lab, "Moved", 1));
    ScopedKey there;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\App\\Views\\PRINTERS\\Lab",
                                          0, KEY_READ, there.Out()));
    DWORD moved = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(there, "Moved", &moved));
    EXPECT_EQ(1u, moved);
}

TEST_F(RegistryTreeTest, DeleteTreeIsAllOrNothing) {
    AllOrNothing([] { return RegDeleteTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers"); });
    EXPECT_EQ("<missing>", DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers"));
    // A missing key dumps as "<missing>", an existing key with nothing in it as ""; Views stays,
    // now empty.
    EXPECT_EQ("", DumpPath(HKEY_CURRENT_USER, "Software\\App\\Views"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RegDeleteTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers"));
}

TEST_F(RegistryTreeTest, DeleteTreeWithoutSubkeyEmptiesTheKeyItself) {
    ScopedKey printers;
    ASSERT_EQ(ERROR_SUCCESS,
              RegOpenKey(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers", printers.Out()));
    // A null subkey removes every value and subkey of the key but keeps the key, so the handle
    // still works.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTree(printers, nullptr));
    EXPECT_EQ("", DumpTree(printers));
    EXPECT_EQ(ERROR_SUCCESS, RegSetDword(printers, "Type", 2));  // the key itself lives on
}

// Each refused move or copy must return its expected code and leave Software exactly as dumped.
TEST_F(RegistryTreeTest, RefusedTreeOperationsChangeNothing) {
    ScopedKey other(Create("Software\\App\\Views\\Other"));
    SetDword(other, "Type", 6);
    m_all = DumpPath(HKEY_CURRENT_USER, "Software");
    struct Case {
        const char* what;
        LONG expected;
        std::function<LONG()> op;
    } cases[] = {
        {"move onto an existing key", ERROR_ALREADY_EXISTS,
         [] {
             return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                HKEY_CURRENT_USER, "Software\\App\\Views\\Other");
         }},
        {"copy onto itself in another case", ERROR_ALREADY_EXISTS,
         [] {
             return RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                HKEY_CURRENT_USER, "Software\\App\\Views\\PRINTERS");
         }},
        {"copy onto an existing key", ERROR_ALREADY_EXISTS,
         [] {
             return RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                HKEY_CURRENT_USER, "Software\\App\\Views\\Other");
         }},
        {"move into itself", ERROR_INVALID_PARAMETER,
         [] {
             // Moving a key below itself is refused with ERROR_INVALID_PARAMETER, even though the
             // missing X and Y would have given ERROR_FILE_NOT_FOUND.
             return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                HKEY_CURRENT_USER, "Software\\App\\Views\\Printers\\Lab\\X\\Y");
         }},
        {"copy into itself", ERROR_INVALID_PARAMETER,
         [] {
             return RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views", HKEY_CURRENT_USER,
                                "Software\\App\\Views\\Printers\\Again");
         }},
        {"move below a missing key", ERROR_FILE_NOT_FOUND,
         [] {
             return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers\\Lab",
                                HKEY_CURRENT_USER, "Software\\App\\Views\\FX\\Lab");
         }},
        {"copy below a missing key", ERROR_FILE_NOT_FOUND,
         [] {
             // Backup exists only in the copy test, so here the target's parent is missing; it is
             // not created.
             return RegCopyTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Printers",
                                HKEY_CURRENT_USER, "Software\\App\\Backup\\Printers");
         }},
        {"missing source", ERROR_FILE_NOT_FOUND,
         [] {
             return RegMoveTree(HKEY_CURRENT_USER, "Software\\App\\Views\\Nothing",
                                HKEY_CURRENT_USER, "Software\\App\\New\\Place");
         }},
        {"moving a root", ERROR_ACCESS_DENIED,
         [] { return RegMoveTree(HKEY_CURRENT_USER, "", HKEY_LOCAL_MACHINE, "Users"); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.op()) << c.what;
        EXPECT_EQ(m_all, DumpPath(HKEY_CURRENT_USER, "Software")) << c.what;
    }
    // The HKEY_LOCAL_MACHINE target lies outside the Software dump, so it is checked separately.
    EXPECT_EQ("<missing>", DumpPath(HKEY_LOCAL_MACHINE, "Users"));
}
