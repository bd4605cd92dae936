// Runs of qirTester's test build (the program's libraries plus the file that
// installs the test hooks), in this test program's network namespace, with
// the automation log answering every box and dialog. The log and the file
// names are UTF-8.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    bool exited = false;
    int exitCode = -1;
    std::vector<std::string> log;
    std::string stderrText;
};

using qivtest::ReadWholeFile;

// Starts exe with the extra environment and arguments, the offscreen platform
// and the automation log; waits at most 30 s.
RunResult RunProgram(const fs::path& exe, const std::vector<std::string>& env, const std::vector<std::string>& args,
                     const fs::path& dir)
{
    fs::path log = dir / "automation.log";
    fs::path err = dir / "stderr.txt";
    fs::remove(log);
    std::vector<std::string> fullEnv{"QT_QPA_PLATFORM=offscreen", "QIV_UI_AUTOMATION=" + log.string()};
    fullEnv.insert(fullEnv.end(), env.begin(), env.end());
    qivtest::ChildExit e = qivtest::RunChild(exe, args, fullEnv, "", err, std::chrono::seconds(30));
    RunResult run;
    run.exited = e.ended;
    run.exitCode = e.exitCode;
    if (!e.ended)
        return run;
    std::istringstream lines(ReadWholeFile(log));
    for (std::string line; std::getline(lines, line);)
        run.log.push_back(line);
    run.stderrText = ReadWholeFile(err);
    return run;
}

struct StartCase {
    const char* name;
    std::vector<std::string> env;
    std::vector<std::string> args;
    const char* copyAs;  // run a copy of the executable under this name; null: the original
    std::vector<std::string> log;
    std::vector<std::string> stderrHas;
};

const char kSocketBox[] = u8"messagebox\tqirTester\tWindows 套接字初始化失败。\texclamation\t确定";
const char kDialog[] = u8"dialog\tqivTester\t102";
const char kTrace1[] = u8"警告: 对话框创建失败，应用程序将意外终止。\n";
const char kTrace2[] = u8"警告: 如果您在对话框上使用 MFC 控件，则无法 #define _AFX_NO_MFC_CONTROLS_IN_DIALOGS。\n";

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class Startup : public ::testing::TestWithParam<StartCase> {};

TEST_P(Startup, ShowsWhatItShouldAndEnds)
{
    const StartCase& c = GetParam();
    fs::path dir = fs::temp_directory_path() / ("qirTester-startup-" + std::to_string(getpid()) + "-" + c.name);
    fs::create_directories(dir);
    fs::path exe = QIRTESTER_EXE;
    if (c.copyAs) {
        fs::path copy = dir / c.copyAs;
        fs::copy_file(exe, copy, fs::copy_options::overwrite_existing);
        exe = copy;
    }
    RunResult run = RunProgram(exe, c.env, c.args, dir);
    fs::remove_all(dir);
    ASSERT_TRUE(run.exited) << "did not end by itself";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.log, c.log) << run.stderrText;
    for (const auto& s : c.stderrHas)
        EXPECT_NE(run.stderrText.find(s), std::string::npos) << run.stderrText;
}

INSTANTIATE_TEST_SUITE_P(
    QirTester, Startup,
    ::testing::Values(
        StartCase{"NormalStart", {}, {}, nullptr, {kDialog}, {}},
        StartCase{"ArgumentsChangeNothing", {}, {"/restart", "-platform", "xcb", "--style=fusion"}, nullptr,
                  {kDialog}, {}},
        StartCase{"SocketStartFails", {"QIV_TEST_FAIL_WSASTARTUP=1"}, {}, nullptr, {kSocketBox}, {}},
        StartCase{"RenamedCopyNamesTheCaption",
                  {"QIV_TEST_FAIL_WSASTARTUP=1"},
                  {},
                  u8"测试器.exe",
                  {u8"messagebox\t测试器\tWindows 套接字初始化失败。\texclamation\t确定"},
                  {}},
        StartCase{"DialogCannotBeCreated", {"QIV_TEST_FAIL_DIALOG=1"}, {}, nullptr, {}, {kTrace1, kTrace2}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The program users run reads none of the test build's variables: their
// names are nowhere in its file.
TEST(ShippedQirTester, HoldsNoTestVariableName)
{
    const std::string exe = ReadWholeFile(QIRTESTER_SHIPPED_EXE);
    ASSERT_FALSE(exe.empty());
    for (const char* name : {"QIV_TEST_", "QIV_UI_AUTOMATION"})
        EXPECT_EQ(exe.find(name), std::string::npos) << name;
}

}  // namespace
