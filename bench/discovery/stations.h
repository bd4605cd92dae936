// n stations behind one socket in the veth link's stations' namespace: each
// probe gets n answers, one per station ("qiv-100", "qiv-101", ...).
#pragma once

#include <atomic>
#include <thread>

class Stations {
public:
    explicit Stations(int n);
    ~Stations();
    bool ok() const { return m_ok; }

private:
    void Run();

    int m_n;
    int m_fd = -1;
    bool m_ok = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
