// The Select StreetTalk Name dialog's listing through the stand-in library's
// directory assistance: calls of seven names (the count byte then asks for
// what came back), patterns, failures at each step with their boxes, one
// session for the dialog's life, and the record decoding's bounds.

#include <dlfcn.h>

#include <cstring>
#include <sstream>

#include "access/env/vines_client.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/vines/vines_world.h"
#include "vines/street_talk_name_model.h"

namespace {

using M = CStreetTalkNameModel;

// One listing call as parsed from the directory's call log: fields 1, 2 and 3 of its
// comma-separated line, as numbers.
struct GetNamesCall {
    int call, mode, count;
};

// Each test gets a fresh VinesWorld from SetUp; m_client holds the client whose module the model
// under test reads.
class StreetTalkNameTest : public ::testing::Test, public VinesWorld {
protected:
    void SetUp() override { SetUpWorld(); }
    // Drops the client before the world is torn down, the reverse of the order in which they were
    // made.
    void TearDown() override {
        m_client.reset();
        TearDownWorld();
    }
    // Each call replaces any earlier client, so the module it returns belongs to m_client and
    // lasts only until the next call or TearDown; LoadApi is expected to give 1.
    void* Module() {
        m_client = std::make_unique<CVinesClient>();
        EXPECT_EQ(m_client->LoadApi(), 1);
        return m_client->GetModule();
    }
    // Call number, mode and the count asked for, of each listing call.
    std::vector<GetNamesCall> GetNamesCalls() const {
        // Field 0 of each line is skipped, and lines with fewer than four fields are dropped: a
        // line whose fields are X,3,2,7 gives call 3, mode 2, count 7. A field that is not a
        // number makes std::stoi throw.
        std::vector<GetNamesCall> calls;
        for (const std::string& line : Calls("VnsGetStdaNames")) {
            std::vector<std::string> f;
            std::stringstream in(line);
            for (std::string part; std::getline(in, part, ',');) f.push_back(part);
            if (f.size() > 3) calls.push_back({std::stoi(f[1]), std::stoi(f[2]), std::stoi(f[3])});
        }
        return calls;
    }
    // The list control's items, in the order they appear, to compare with whole expected vectors.
    static std::vector<std::string> Names(const M& model) {
        std::vector<std::string> names;
        for (int i = 0; i < model.m_ctl.Count(M::IDC_LIST); ++i)
            names.push_back(model.m_ctl.ItemText(M::IDC_LIST, i));
        return names;
    }

    // Scripted boxes: each expected box is answered in turn, and every box shown is recorded for
    // the checks on its text.
    CScriptedUiHooks m_ui;
    std::unique_ptr<CVinesClient> m_client;
};

// The nine Sales names come before the seven Mktg ones, so the unfiltered listing must show 16
// names in that order. 16 names in calls of seven come back as 7, 7 and 2, and then one more call
// returns none.
TEST_F(StreetTalkNameTest, ListsInCallsOfSevenAndByPattern) {
    Seed();
    std::vector<std::string> sales, all;
    for (int i = 1; i <= 9; ++i) sales.push_back("Laser" + std::to_string(i) + "@Sales@Acme");
    all = sales;
    for (int i = 1; i <= 7; ++i) all.push_back("Mktg" + std::to_string(i) + "@Mktg@Acme");
    {
        M model(Module());
        // The print-services mode is what makes every listing call below log mode 2.
        model.SetMode(VNS_STDA_PRINT_SERVICES);
        EXPECT_EQ(model.TitleId(), 3138u);
        model.OnInitDialog();
        EXPECT_TRUE(model.HasSession());
        EXPECT_EQ(Names(model), all);
        EXPECT_EQ(model.m_ctl.Text(M::IDC_NAME_PATTERN), "*");
        EXPECT_EQ(model.m_ctl.Text(M::IDC_DESCRIPTION_PATTERN), "*");
        const auto first = GetNamesCalls();
        ASSERT_EQ(first.size(), 4u);
        // 7, 7, 2, then none: the count asked for is what the call before returned.
        const int counts[] = {7, 7, 7, 2};
        // Only the first call of a listing carries call number 1; every call after it carries 3.
        for (size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(first[i].call, i == 0 ? 1 : 3) << i;
            EXPECT_EQ(first[i].mode, 2) << i;
            EXPECT_EQ(first[i].count, counts[i]) << i;
        }

        // With 9 Sales names, the new listing starts at call 1 asking for 7 and gets 7. It asks
        // for 7 again and gets 2, then asks for 2 and gets none. That gives log entries 4 to 6,
        // three calls instead of four.
        model.m_ctl.TypeText(M::IDC_NAME_PATTERN, "*@Sales@Acme");
        model.OnRefresh();
        EXPECT_EQ(Names(model), sales);
        auto calls = GetNamesCalls();
        ASSERT_EQ(calls.size(), 7u);
        EXPECT_EQ(calls[4].call, 1);
        EXPECT_EQ(calls[4].count, 7);
        EXPECT_EQ(calls[5].call, 3);
        EXPECT_EQ(calls[5].count, 7);
        EXPECT_EQ(calls[6].call, 3);
        EXPECT_EQ(calls[6].count, 2);

        // User names in mode 0.
        model.SetMode(VNS_STDA_USERS);
        model.m_ctl.TypeText(M::IDC_NAME_PATTERN, "*");
        model.OnRefresh();
        // Mode 0 lists the directory's four users; it is their order, not the print services, that
        // the selection test below relies on.
        EXPECT_EQ(Names(model), (std::vector<std::string>{"Admin@Sales@Acme", "PS1@Sales@Acme",
                                                          "PS9@Mktg@Acme", "Dev@Eng@Acme"}));
        // Three listings shared one session: it started once and has not ended while the model is
        // alive.
        EXPECT_EQ(Calls("VnsStartStdaSession").size(), 1u);
        EXPECT_TRUE(Calls("VnsEndStdaSession").empty());
    }
    // The session ends once, with the dialog.
    EXPECT_EQ(Calls("VnsEndStdaSession").size(), 1u);
    // None of these listings failed, so no box was shown.
    EXPECT_TRUE(m_ui.Boxes().empty());
}

TEST_F(StreetTalkNameTest, FailuresShowTheirBoxesAndKeepTheNames) {
    // Each case makes the k-th call of the named function fail with error 77. It lists the boxes
    // expected in order, how many names stay listed, and whether a session remains.
    const struct {
        const char* name;
        const char* call;
        int k;
        std::vector<UINT> boxes;
        size_t names;
        bool session;
    } cases[] = {
        {"error at the second listing call", "VnsGetStdaNames", 2, {5360, 5359}, 7, true},
        {"error at the first", "VnsGetStdaNames", 1, {5360, 5359}, 0, true},
        {"no session", "VnsStartStdaSession", 1, {5359}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The world is rebuilt for each case, with a suffix made of the faulted call and its
        // number.
        SetUpWorld(true, std::string(".") + c.call + std::to_string(c.k));
        // Error 77 is what the checks below read back from GetLastError and from the first box's
        // text.
        Directory().fault(c.call, c.k, 77);
        Seed();
        M model(Module());
        model.SetMode(VNS_STDA_PRINT_SERVICES);
        for (UINT id : c.boxes) m_ui.ExpectBox(id, IDOK);
        model.OnInitDialog();
        m_ui.Verify();
        // A failure at the second listing call keeps the 7 names the first call returned; a
        // failure at the first call, or having no session at all, leaves the list empty.
        EXPECT_EQ(model.m_ctl.Count(M::IDC_LIST), static_cast<int>(c.names));
        EXPECT_EQ(model.HasSession(), c.session);
        EXPECT_EQ(model.GetLastError(), 77);
        // Only listing failures show the error box with the number before box 5359; a failed
        // session start shows 5359 alone.
        if (c.boxes.size() == 2) {
            EXPECT_EQ(m_ui.Boxes()[0].text, "STDA encountered a VINES error (77).");
        }
        // The fault was one call: Refresh List lists everything.
        model.OnRefresh();
        // The fault covered only one call, so the refresh lists all 16 seeded names.
        EXPECT_EQ(model.m_ctl.Count(M::IDC_LIST), 16);
    }
}

TEST_F(StreetTalkNameTest, LibraryWithoutListingSaysSoOnce) {
    Seed();
    // The test opens this module itself, and the model inside the block is destroyed before
    // dlclose releases it.
    void* module = ::dlopen(VNSAPI_NO_STDA, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    {
        M model(module);
        // LoadStdaApi already fails here, but the box comes only once, at OnInitDialog.
        EXPECT_FALSE(model.LoadStdaApi());
        m_ui.ExpectBox(5359, IDOK);
        model.OnInitDialog();
        m_ui.Verify();
        EXPECT_EQ(m_ui.Boxes().size(), 1u);
        EXPECT_EQ(model.m_ctl.Count(M::IDC_LIST), 0);
    }
    ::dlclose(module);
}

// Titles depend only on the mode, so a model with no module is enough for them: mode 0 gives 3137,
// mode 2 gives 3138, and modes 1 and 4 give 3136.
TEST_F(StreetTalkNameTest, SelectionTitlesAndOk) {
    Seed();
    const struct {
        BYTE mode;
        UINT title;
    } titles[] = {{0, 3137}, {2, 3138}, {1, 3136}, {4, 3136}};
    for (const auto& t : titles) {
        M model(nullptr);
        model.SetMode(t.mode);
        EXPECT_EQ(model.TitleId(), t.title) << int(t.mode);
    }
    M model(Module());
    model.SetMode(VNS_STDA_USERS);
    model.OnInitDialog();
    // OK with nothing selected is refused with message 3135, and focus goes back to the list.
    CPageCheck ok = model.OnOK();
    EXPECT_EQ(ok.message, 3135u);
    EXPECT_EQ(ok.focus, M::IDC_LIST);
    // Row 1 of the mode 0 listing is the second user, PS1@Sales@Acme.
    model.m_ctl.SetSel(M::IDC_LIST, 1);
    model.OnSelChange();
    EXPECT_EQ(model.m_ctl.Text(M::IDC_SELECTED), "PS1@Sales@Acme");
    EXPECT_TRUE(model.OnOK().ok());
    EXPECT_EQ(model.GetSelectedName(), "PS1@Sales@Acme");
    // A new browse starts with nothing selected.
    model.OnInitDialog();
    EXPECT_EQ(model.GetSelectedName(), "");
}

TEST(StdaRecords, DecodingStaysInsideTheBuffer) {
    // Every byte starts as 'x', so a name whose terminator is overwritten runs into filler, not
    // into zeros.
    std::vector<uint8_t> records(VNS_STDA_MAX_RECORDS * VNS_STDA_RECORD, 'x');
    for (unsigned r = 0; r < VNS_STDA_MAX_RECORDS; ++r) {
        uint8_t* name = records.data() + r * VNS_STDA_RECORD + VNS_STDA_NAME_OFFSET;
        // snprintf writes at most 64 bytes including the terminator, and these short names fit
        // well inside that.
        std::snprintf(reinterpret_cast<char*>(name), 64, "N%u@G@O", r);
    }
    // "N3@G@O" is six characters, so offset 6 is its terminator; the 'y' replaces it.
    records[3 * VNS_STDA_RECORD + VNS_STDA_NAME_OFFSET + 6] =
        'y';  // "N3@G@Oy" runs on unterminated
    const struct {
        const char* name;
        size_t size;
        unsigned count;
        size_t names;
    } cases[] = {
        {"all seven", records.size(), 7, 7},
        {"a count of 255", records.size(), 255, 7},
        {"none", records.size(), 0, 0},
        {"a buffer of two records", 2 * VNS_STDA_RECORD, 7, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto names = DecodeStdaNames(records.data(), c.size, c.count);
        ASSERT_EQ(names.size(), c.names);
        if (c.names > 0) {
            EXPECT_EQ(names[0], "N0@G@O");
        }
    }
    auto names = DecodeStdaNames(records.data(), records.size(), 7);
    EXPECT_EQ(names[3].size(), 64u);  // cut at 64 characters, never past the record
    EXPECT_EQ(names[3].substr(0, 7), "N3@G@Oy");
    // A null buffer of size 0 decodes to nothing, even when the count says 7.
    EXPECT_TRUE(DecodeStdaNames(nullptr, 0, 7).empty());
}

}  // namespace
