// The worker beside the user-interface thread: the station list copied, as
// the station box's refill copies it, while a worker started by
// AfxBeginThread appends; and the real program closed while its worker runs.
// Also built with ThreadSanitizer (scripts/test.sh).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <afxwin.h>

#include <qivtesting/threads.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Discovery.h"
#include "StationList.h"
#include "child_program.h"
#include "fake_station.h"
#include "veth_link.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Answers(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("{\"jsbh\":\"st-" + std::to_string(10 + i) + "\"}");
    return v;
}

class DiscoveryConcurrency : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qivtest::OpenVethLink());
        EmptyStationIds();
    }
};

TEST_F(DiscoveryConcurrency, ListCopiedWhileTheWorkerAppends)
{
    qivtest::FakeStation station(Answers(30), {});
    ASSERT_TRUE(station.Listening());
    qivtesting::threads::StartGivenWorkers();
    ASSERT_NE(AfxBeginThread(DiscoveryThreadProc, NULL, THREAD_PRIORITY_NORMAL, 0, 0, NULL), nullptr);

    // Each copy is a prefix of what the stations sent, never shorter than
    // the one before; bounded by the worker's end (a few seconds at most).
    size_t last = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < until) {
        ended = qivtesting::threads::WaitForWorkers(1);
        CStringArray ids;
        CopyStationIds(ids);
        ASSERT_GE(static_cast<size_t>(ids.GetSize()), last);
        last = static_cast<size_t>(ids.GetSize());
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            ASSERT_STREQ(ids[i], ("st-" + std::to_string(10 + i)).c_str());
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(last, 30u);
}

struct ProgramRun {
    bool exited = false;
    int exitCode = -1;
    std::string out;
    std::string err;
};

// In this namespace: the test build of the program, its dialog answered by its close box
// as soon as it shows (delayMs < 0), or the test build that closes the
// dialog after delayMs; at most 30 s.
ProgramRun RunProgram(const fs::path& dir, int delayMs)
{
    fs::path out = dir / "stdout.txt", err = dir / "stderr.txt", log = dir / "automation.log";
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "QIV_UI_AUTOMATION=" + log.string()};
    if (delayMs >= 0)
        env.push_back("QIV_CLOSE_AFTER_MS=" + std::to_string(delayMs));
    qivtest::ChildExit e = qivtest::RunChild(delayMs < 0 ? QIRTESTER_EXE : CLOSE_MIDRUN_EXE, {}, env, out, err,
                                             std::chrono::seconds(30));
    ProgramRun run;
    run.exited = e.ended;
    run.exitCode = e.exitCode;
    if (!e.ended)
        return run;
    run.out = qivtest::ReadWholeFile(out);
    run.err = qivtest::ReadWholeFile(err);
    return run;
}

// The program ends at once when its dialog closes, whatever its worker is
// doing: in many runs no crash, no sanitizer report, no static object
// destroyed beside the worker, and on standard output only whole lines of
// the worker's, all that was written (the test build's "closing" too).
TEST_F(DiscoveryConcurrency, ProgramClosedWhileItsWorkerRuns)
{
    qivtest::FakeStation station({}, {"{\"jsbh\":\"st-01\"}"});
    ASSERT_TRUE(station.Listening());
    fs::path dir = fs::temp_directory_path() / ("qirTester-close-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::regex line(
        "loop [0-9]+ sending: qiv/seeking|recvfrom error\\.\\.\\.\\.ret=-?[0-9]+|"
        "found host \\[10\\.77\\.0\\.2\\]:\\[60751\\],msg=\\[\\{\"jsbh\":\"st-01\"\\}\\]|Json parse error\\.|closing");
    int found = 0;
    for (int i = 0; i < 24; ++i) {
        // Half the runs close at once, half after up to a few rounds.
        const bool later = i % 2 != 0;
        ProgramRun run = RunProgram(dir, later ? 25 * i : -1);
        ASSERT_TRUE(run.exited) << "run " << i << " did not end by itself";
        EXPECT_EQ(run.exitCode, 0) << "run " << i << ": " << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("beside a running worker"), std::string::npos) << "run " << i;
        std::string rest = run.out;
        for (size_t end; (end = rest.find("\r\n")) != std::string::npos; rest.erase(0, end + 2)) {
            EXPECT_TRUE(std::regex_match(rest.substr(0, end), line)) << "run " << i << ": " << rest.substr(0, end);
            found += rest.compare(0, 10, "found host") == 0;
        }
        EXPECT_EQ(rest, "") << "run " << i << ": a part of a line";
        if (later) {
            EXPECT_NE(run.out.find("closing\r\n"), std::string::npos) << "run " << i;
        }
    }
    // The later closes came in the middle of a run, after answers.
    EXPECT_GT(found, 0);
    fs::remove_all(dir);
}

}  // namespace
