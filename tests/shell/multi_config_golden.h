#pragma once
// Multiple Configuration run through the program, and its log file compared
// with a hand-written copy under tests/data/<name>/expected.txt. Two kinds of field of the copy
// depend on the run: "{time~~...}" is the heading's local time, which must lie within the run, and
// "{N~~...}" the address of host N of the test's loopback block, left-justified in the token's
// width.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "config/multi/multi_config_model.h"
#include "platform/registry/folders.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/command_ids.h"
#include "res/resource_ids.h"
#include "shell/frame/zedra32_app.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

#ifndef CORVANE_TEST_DATA
#error "CORVANE_TEST_DATA must name tests/data"
#endif

inline std::string FilledMultiConfigGolden(const std::string& golden, const std::string& time) {
    static const std::regex token(R"(\{(time|\d+)~*\})");
    std::string out;
    auto from = golden.cbegin();
    for (std::sregex_iterator it(golden.begin(), golden.end(), token), end; it != end; ++it) {
        out.append(from, golden.cbegin() + it->position());
        std::string field =
            (*it)[1] == "time" ? time : testsupport::LoopbackAddress(std::stoi((*it)[1]));
        field.resize(std::max(field.size(), static_cast<size_t>(it->length())), ' ');
        out += field;
        from = golden.cbegin() + it->position() + it->length();
    }
    return out.append(from, golden.cend());
}

// Compares the log at path, written between before and after, with the copy.
inline void ExpectMultiConfigLog(const std::string& path, const std::string& name,
                                 std::time_t before, std::time_t after) {
    const std::string log = testsupport::ReadBytes(path);
    const size_t heading = log.find("\r\n");
    ASSERT_NE(heading, std::string::npos) << log;
    const std::string time = log.substr(heading + 2, 24);
    std::tm tm{};
    ASSERT_NE(strptime(time.c_str(), "%a %b %e %H:%M:%S %Y", &tm), nullptr) << time;
    tm.tm_isdst = -1;
    const std::time_t stamped = std::mktime(&tm);
    EXPECT_TRUE(stamped >= before && stamped <= after) << time;
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/" + name + "/expected.txt",
                     std::ios::binary);
    ASSERT_TRUE(in) << name;
    EXPECT_EQ(log,
              FilledMultiConfigGolden(std::string(std::istreambuf_iterator<char>(in), {}), time));
}

// Multiple Configuration on the checked rows with one setting chosen (the
// connection timeout on); lockedBox must be the disabled protocol box. The
// offer to view the log must read offer and gets answer; the log is then
// compared with the copy name.
inline void RunMultiConfigAgainstCopy(CZedra32App& app, CScriptedUiHooks& ui, int lockedBox,
                                      const std::string& offer, int answer,
                                      const std::string& name) {
    const std::string path = GetProgramFolder() + "zdmltcfg.txt";
    std::filesystem::remove(path);
    ui.ExpectDialog(IDD_MULTI_CONFIG, [lockedBox](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(lockedBox)->IsWindowEnabled());
        dynamic_cast<CButton*>(d.GetDlgItem(CMultiConfigModel::IDC_CONNECTION_TIMEOUT))
            ->Click();  // once: on
        d.GetButton(IDOK)->Click();
    });
    ui.ExpectBox(6123, answer);
    const std::time_t before = std::time(nullptr);
    EXPECT_TRUE(app.OnCommand(ID_DEVICE_MULTI_CONFIG));
    const std::time_t after = std::time(nullptr);
    ui.Verify();
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(ui.Boxes().back().text, offer);
    if (answer == IDYES) {
        ASSERT_FALSE(ui.Launches().empty());
        EXPECT_EQ(ui.Launches().back().args, std::vector<std::string>{path}) << "Yes opens the log";
    }
    ExpectMultiConfigLog(path, name, before, after);
}
