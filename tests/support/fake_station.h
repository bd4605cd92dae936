// A fake qiv station in the stations' namespace of the veth link: it listens
// on port 60751, records every probe that reaches it, and answers each probe
// with the next datagram of its script, then with its filler.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qivtest {

struct Probe {
    std::string bytes;
    std::string from;     // sender's address, dotted
    uint16_t fromPort;    // host order
    std::string to;       // destination address of the datagram, dotted
};

class FakeStation {
public:
    // Answers probe n with script[n] while there is one, every later probe
    // with each datagram of filler in turn (several stations behind one port;
    // no answer when it is empty). Answers go back to the probe's sender,
    // from port 60751.
    FakeStation(std::vector<std::string> script, std::vector<std::string> filler);
    ~FakeStation();

    bool Listening() const { return m_fd >= 0; }
    std::vector<Probe> Probes();
    // Waits until n probes have arrived, at most timeoutMs.
    bool WaitForProbes(size_t n, int timeoutMs);

private:
    void Run();

    std::vector<std::string> m_script;
    std::vector<std::string> m_filler;
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Probe> m_probes;
    std::thread m_thread;
};

}  // namespace qivtest
