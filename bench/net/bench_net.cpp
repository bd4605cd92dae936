// bench_net: CTcpClient against the same exchange made with the BSD calls
// directly, on loopback inside a network namespace of its own.
//   1. one exchange with a 64-byte reply (goal: ratio <= 1.10)
//   2. a 16 MiB reply through ReceiveData and the line-feed rule, against a
//      raw recv loop and one pass (goal: ratio <= 1.5, peak heap <= 3 x reply)
#include "TcpClient.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "counting_heap.h"
#include "netns.h"
#include "raw_client.h"
#include "station_server.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kRequest = "{\"cmd\":\"list\"}";

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool ClientExchange(uint16_t port, CString* reply)
{
    CTcpClient client;
    client.InitWinSock();
    client.CreateSocket();
    CString request(kRequest.c_str());
    bool ok = client.Connect("127.0.0.1", port) && client.SendData(request) && client.ReceiveData(*reply);
    client.Close();
    return ok;
}

// The line-feed rule done plainly: one pass into a string of the exact size.
std::string CrLf(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + static_cast<size_t>(std::count(s.begin(), s.end(), '\n')));
    size_t from = 0;
    for (size_t lf; (lf = s.find('\n', from)) != std::string::npos; from = lf + 1)
        out.append(s, from, lf - from).append("\r\n");
    out.append(s, from, std::string::npos);
    return out;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pair {
    std::vector<double> client, raw;
};

// Runs both sides alternately, `rounds` times each, against one server. A
// run returns its own time in seconds, taken around the work alone (checks
// of the result come after), or a negative value when it failed.
template <typename ClientRun, typename RawRun>
Pair Alternate(int rounds, ClientRun clientRun, RawRun rawRun)
{
    Pair p;
    for (int i = 0; i < rounds; ++i) {
        bool clientFirst = i % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            bool client = (side == 0) == clientFirst;
            double t = client ? clientRun() : rawRun();
            if (t < 0) {
                std::fprintf(stderr, "%s exchange failed\n", client ? "CTcpClient" : "raw");
                std::exit(1);
            }
            (client ? p.client : p.raw).push_back(t);
        }
    }
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qivtest::EnterFreshNetworkNamespace())
        return 2;
    const int small = argc > 1 ? atoi(argv[1]) : 5000;
    const int large = argc > 2 ? atoi(argv[2]) : 15;
    FILE* report = rawnet::DivertStdout();  // the client's diagnostic lines go to /dev/null

    {
        qivtest::StationServer server(qivtest::Reply(std::string(64, 'r')), 2 * small);
        Pair p = Alternate(
            small,
            [&] {
                CString reply;
                auto start = Clock::now();
                bool ok = ClientExchange(server.Port(), &reply);
                double t = Seconds(start);
                return ok && reply.GetLength() == 64 ? t : -1;
            },
            [&] {
                std::string reply;
                auto start = Clock::now();
                bool ok = rawnet::Exchange(server.Port(), kRequest, &reply);
                double t = Seconds(start);
                return ok && reply.size() == 64 ? t : -1;
            });
        double c = Median(p.client), r = Median(p.raw);
        std::fprintf(report, "64-byte reply, %d exchanges each: CTcpClient %.1f us, raw %.1f us (medians), ratio %.3f (goal <= 1.10)\n",
                     small, c * 1e6, r * 1e6, c / r);
    }

    {
        const size_t kSize = 16u * 1024u * 1024u;
        std::string text;
        text.reserve(kSize);
        while (text.size() < kSize) {
            std::string line = "{\"line\":" + std::to_string(text.size()) + ",\"pad\":\"abcdefghijklmnopqrstuvwxyz\"}\n";
            text.append(line, 0, std::min(line.size(), kSize - text.size()));
        }
        const std::string expected = CrLf(text);
        qivtest::StationServer server(qivtest::Reply(text), 2 * large);
        size_t clientPeak = 0, rawPeak = 0;
        Pair p = Alternate(
            large,
            [&] {
                heapcount::ResetPeak();
                const size_t base = heapcount::InUse();
                auto start = Clock::now();
                CString recvData;
                bool ok = ClientExchange(server.Port(), &recvData);
                recvData.Replace("\n", "\r\n");
                double t = Seconds(start);
                clientPeak = std::max(clientPeak, heapcount::Peak() - base);
                return ok && recvData.str() == expected ? t : -1;
            },
            [&] {
                heapcount::ResetPeak();
                const size_t base = heapcount::InUse();
                auto start = Clock::now();
                std::string reply;
                bool ok = rawnet::Exchange(server.Port(), kRequest, &reply);
                std::string shown = CrLf(reply);
                double t = Seconds(start);
                rawPeak = std::max(rawPeak, heapcount::Peak() - base);
                return ok && shown == expected ? t : -1;
            });
        double c = Median(p.client), r = Median(p.raw);
        std::fprintf(report, "16 MiB reply, %d exchanges each: ReceiveData + Replace %.1f ms, raw recv loop + one pass %.1f ms (medians), ratio %.3f (goal <= 1.5)\n",
                     large, c * 1e3, r * 1e3, c / r);
        std::fprintf(report, "16 MiB reply, peak heap during the exchange: CTcpClient %.2f x reply (goal <= 3), raw %.2f x reply\n",
                     static_cast<double>(clientPeak) / kSize, static_cast<double>(rawPeak) / kSize);
    }
    std::fclose(report);
    return 0;
}
