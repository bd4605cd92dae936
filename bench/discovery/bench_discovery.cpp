// bench_discovery: the discovery worker with 30 stations answering every
// probe at once, over a veth link between two network namespaces of its own.
//   1. the run's length against the ideal of 30 rounds at the 10 ms pause
//      (goal: ratio <= 1.2)
//   2. the station box refilled with the station list (copy under the lock,
//      then the box emptied and filled) while the worker appends, and once
//      with 30 identifiers
#include <afxwin.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <qivtesting/threads.h>

#include "Discovery.h"
#include "StationList.h"
#include "framework.h"
#include "netns.h"
#include "qirTesterDlg.h"
#include "fake_station.h"
#include "veth_link.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStations = 30;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What the station box's refill does when its list drops down.
void Refill(CComboBox& box)
{
    CStringArray ids;
    CopyStationIds(ids);
    box.ResetContent();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        box.AddString(ids[i]);
    box.SetCurSel(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qivtest::EnterFreshNetworkNamespace() || !qivtest::OpenVethLink())
        return 2;
    // Thirty stations behind one port: every probe gets thirty answers.
    std::vector<std::string> answers;
    for (int i = 0; i < kStations; ++i)
        answers.push_back("{\"jsbh\":\"qiv-" + std::to_string(100 + i) + "\"}");
    qivtest::FakeStation stations({}, answers);
    if (!stations.Listening())
        return 2;
    std::freopen("/dev/null", "w", stdout);  // the worker's lines

    // 1. Runs of the worker alone.
    const double ideal = 30 * 10.0;
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        EmptyStationIds();
        auto start = Clock::now();
        DiscoveryThreadProc(NULL);
        runs.push_back(Ms(Clock::now() - start));
    }
    std::sort(runs.begin(), runs.end());
    double median = runs[runs.size() / 2];

    // 2. The refill in the real dialog, while a worker appends, then once
    //    with the full list.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qivtesting::threads::StartNoWorkers();
    CqirTesterDlg dlg;
    double worstDuring = 0, full = 0;
    int refills = 0;
    int inBox = 0;
    QTimer::singleShot(0, [&] {
        qivtesting::threads::StartGivenWorkers();
        AfxBeginThread(DiscoveryThreadProc, NULL);
        while (!qivtesting::threads::WaitForWorkers(0) && refills < 100000) {
            auto start = Clock::now();
            Refill(dlg.m_cbStation);
            worstDuring = std::max(worstDuring, Ms(Clock::now() - start));
            ++refills;
        }
        auto start = Clock::now();
        Refill(dlg.m_cbStation);
        full = Ms(Clock::now() - start);
        inBox = dlg.m_cbStation.GetCount();
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();

    std::fprintf(stderr, "run with %d stations answering: median %.1f ms of 5, ideal %.0f ms, ratio %.2f (goal <= 1.2)\n",
                 kStations, median, ideal, median / ideal);
    std::fprintf(stderr, "station box refill while the worker appends: %d refills, slowest %.3f ms\n", refills,
                 worstDuring);
    std::fprintf(stderr, "station box refill with %d identifiers: %.3f ms (%d in the box)\n", kStations, full,
                 inBox);
    return 0;
}
