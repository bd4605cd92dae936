// A real X server for tests that need real input: Xvfb, and input and
// pictures through XTest on an X connection of the test's own. Start it only
// inside a network namespace of the test's own (netns.h), so that its sockets
// are the namespace's, and before the program starts a thread: the program
// also moves into a mount namespace of its own, where the server's socket
// and keymap directories are the program's alone.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace qivtest {

class Xvfb {
public:
    Xvfb() = default;
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // Starts the server and waits (at most 10 s) until it takes connections.
    // When it does not, prints why, with the server's whole output.
    bool Start();
    // Start, then points the program's X clients and Qt (its xcb platform)
    // at this server; before the QApplication is made.
    bool StartForQt();
    // ":N" once started.
    const std::string& Display() const { return m_display; }

private:
    void PrintOutput() const;

    pid_t m_pid = -1;
    int m_output = -1;  // what the server wrote to stdout and stderr
    std::string m_display;
};

// Every call has been carried out by the server when it returns.
class XInput {
public:
    explicit XInput(const std::string& display);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool Ok() const { return m_ok; }
    void MoveTo(int x, int y);
    // A left click at the point of the screen.
    void Click(int x, int y);
    // A press and release of the key that carries the keysym.
    void Key(uint32_t keysym);
    // The screen's pixels of the rectangle.
    std::vector<uint8_t> Grab(int x, int y, int width, int height);

private:
    void Fake(uint8_t type, uint8_t detail);
    void Sync();

    xcb_connection_t* m_conn = nullptr;
    uint32_t m_root = 0;
    bool m_ok = false;
};

}  // namespace qivtest
