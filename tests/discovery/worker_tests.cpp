// The discovery worker with real broadcasts over a veth link to fake stations
// in a second namespace of the test's own: the probe on the wire, the
// diagnostic lines in order, what reaches the station list, and the socket
// library started and cleaned up once a run.
#include <gtest/gtest.h>

#include <qivtesting/winsock.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Discovery.h"
#include "StationList.h"
#include "fake_station.h"
#include "veth_link.h"

namespace {

using qivtest::FakeStation;

constexpr int kRounds = 30;

struct WorkerCase {
    const char* name;
    std::vector<std::string> script;  // the answers to the first probes, in order
    std::vector<std::string> filler;  // the answers to every later probe
    std::vector<std::string> listed;  // the station list after the run
};

void PrintTo(const WorkerCase& c, std::ostream* os) { *os << c.name; }

std::string Obj(const std::string& id) { return "{\"jsbh\":\"" + id + "\"}"; }

// A JSON answer of exactly size bytes.
std::string Sized(const std::string& id, size_t size)
{
    std::string head = "{\"jsbh\":\"" + id + "\",\"pad\":\"";
    return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

std::vector<std::string> Ids(const char* prefix, int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back(prefix + std::to_string(100 + i));
    return v;
}

std::vector<std::string> Objs(const std::vector<std::string>& ids)
{
    std::vector<std::string> v;
    for (const auto& id : ids)
        v.push_back(Obj(id));
    return v;
}

const std::string kNul("\0", 1);

const WorkerCase kWorkerCases[] = {
    {"OneStationSameText", {}, {Obj("qiv-01")}, {"qiv-01"}},
    {"CaseSpacingAndOrderMakeNewTexts",
     {Obj("a1"), Obj("A1"), Obj("a1"), R"({"jsbh":"s"})", R"({ "jsbh" : "s" })", R"({"jsbh":"m","x":1})",
      R"({"x":1,"jsbh":"m"})"},
     {Obj("a1")},
     {"a1", "A1", "s", "s", "m", "m"}},
    {"NotJsonParsedOnce", {"hello station", "hello station"}, {"hello station"}, {}},
    {"EmptyDatagramNotTaken", {"", Obj("after-empty")}, {Obj("after-empty")}, {"after-empty"}},
    {"LongestTakenLongerNot", {Sized("big", 1023), Sized("huge", 1024)}, {Obj("end")}, {"big", "end"}},
    {"NulEndsTheText",
     {Obj("n1") + kNul + "tail1", Obj("n1") + kNul + "tail2", kNul + Obj("z"), kNul + "other"},
     {Obj("n1")},
     {"n1"}},
    {"OnlyFirstThirtyRead", Objs(Ids("id-", 40)), {}, Ids("id-", 30)},
};

// The lines the worker prints when it reads these datagrams, one a round,
// from the station's address and port.
std::string ExpectedOutput(const std::vector<std::string>& read)
{
    std::ostringstream out;
    std::set<std::string> seen;
    for (int i = 0; i < kRounds; ++i) {
        out << "loop " << i << " sending: qiv/seeking\n";
        if (i >= static_cast<int>(read.size())) {
            out << "recvfrom error....ret=-1\n";
            continue;
        }
        const std::string& d = read[static_cast<size_t>(i)];
        if (d.empty() || d.size() > 1023) {
            out << "recvfrom error....ret=" << (d.empty() ? 0 : -1) << "\n";
            continue;
        }
        std::string text = d.substr(0, d.find('\0'));
        out << "found host [" << qivtest::kStationAddress << "]:[60751],msg=[" << text << "]\n";
        // In these fixtures every text that names "jsbh" parses.
        if (seen.insert(text).second && text.find("\"jsbh\"") == std::string::npos)
            out << "Json parse error.\n";
    }
    return out.str();
}

std::vector<std::string> ListedIds()
{
    CStringArray ids;
    CopyStationIds(ids);
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        v.emplace_back(ids[i].GetString());
    return v;
}

struct WorkerRun {
    UINT result;
    std::string out;
};

// Every run, also one whose bind is refused, leaves the socket library's
// start count where it found it.
WorkerRun RunWorker()
{
    const int starts = qivws::testing::StartCount();
    ::testing::internal::CaptureStdout();
    UINT result = DiscoveryThreadProc(NULL);
    fflush(stdout);
    EXPECT_EQ(qivws::testing::StartCount(), starts);
    return {result, ::testing::internal::GetCapturedStdout()};
}

class DiscoveryWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qivtest::OpenVethLink());
        EmptyStationIds();
    }

    // Every probe of a full run: the 11 bytes, from the worker's port, to the
    // limited broadcast address.
    static void ExpectFullRunOfProbes(FakeStation& station)
    {
        ASSERT_TRUE(station.WaitForProbes(2 * kRounds, 3000));
        auto probes = station.Probes();
        EXPECT_EQ(probes.size(), static_cast<size_t>(2 * kRounds));
        for (const auto& p : probes) {
            EXPECT_EQ(p.bytes, "qiv/seeking");
            EXPECT_EQ(p.from, qivtest::kTesterAddress);
            EXPECT_EQ(p.fromPort, 60750);
            EXPECT_EQ(p.to, "255.255.255.255");
        }
    }
};

class DiscoveryWorkerAnswers : public DiscoveryWorker, public ::testing::WithParamInterface<WorkerCase> {};

TEST_P(DiscoveryWorkerAnswers, ReadsOneAnswerARoundAndListsNewTexts)
{
    const WorkerCase& c = GetParam();
    FakeStation station(c.script, c.filler);
    ASSERT_TRUE(station.Listening());

    WorkerRun run = RunWorker();

    // Two probes a round, one read a round: the first 30 datagrams sent.
    std::vector<std::string> sent = c.script;
    while (!c.filler.empty() && sent.size() < 2 * kRounds)
        sent.insert(sent.end(), c.filler.begin(), c.filler.end());
    sent.resize(std::min<size_t>(sent.size(), kRounds));
    EXPECT_EQ(run.result, 0u);
    EXPECT_EQ(run.out, ExpectedOutput(sent));
    EXPECT_EQ(ListedIds(), c.listed);
    ExpectFullRunOfProbes(station);
}

INSTANTIATE_TEST_SUITE_P(Stations, DiscoveryWorkerAnswers, ::testing::ValuesIn(kWorkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiscoveryWorker, RefusedBindSendsNothing)
{
    FakeStation station({}, {Obj("qiv-01")});
    ASSERT_TRUE(station.Listening());
    // Held without SO_REUSEADDR: Linux refuses the worker's bind (Windows'
    // SO_REUSEADDR would take the port over).
    int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(60750);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);

    WorkerRun run = RunWorker();
    ::close(holder);

    EXPECT_EQ(run.result, static_cast<UINT>(-1));
    EXPECT_EQ(run.out, "bind error...\n");
    EXPECT_TRUE(ListedIds().empty());
    EXPECT_FALSE(station.WaitForProbes(1, 300));
    // The run's socket is closed: the port can be bound again at once.
    int again = ::socket(AF_INET, SOCK_DGRAM, 0);
    EXPECT_EQ(::bind(again, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ::close(again);
}

TEST_F(DiscoveryWorker, SlowFullRunWithNothingAnswering)
{
    FakeStation station({}, {});
    ASSERT_TRUE(station.Listening());

    WorkerRun run = RunWorker();

    EXPECT_EQ(run.result, 0u);
    EXPECT_EQ(run.out, ExpectedOutput({}));
    EXPECT_TRUE(ListedIds().empty());
    ExpectFullRunOfProbes(station);
}

}  // namespace
