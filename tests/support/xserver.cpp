#include "xserver.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace qivtest {

namespace {

// The display every test's server takes. It is free, since the server's
// sockets are those of the test's network namespace and of its own socket
// directory (below).
constexpr const char* kDisplay = ":0";

// Xvfb keeps files named after its display number in directories that every
// namespace of the machine shares: its socket in /tmp/.X11-unix and its
// compiled keymap in /var/lib/xkb (server-N.xkm, written by xkbcomp, read,
// then removed). A server in a network namespace of its own sees only its
// own abstract sockets, so servers of tests running side by side all took
// :0, and two starting at once overwrote and removed each other's keymap
// ("XKB: Failed to compile keymap"). The test program's mount namespace
// gives both directories a tmpfs of its own, for its server and for its X
// clients alike: no other server's socket can be reached by a client that
// falls back from the abstract socket to the file.
bool MakeServerDirectoriesOwn()
{
    if (unshare(CLONE_NEWNS) != 0) {
        std::fprintf(stderr, "cannot enter a new mount namespace: %s\n", std::strerror(errno));
        return false;
    }
    // Nothing mounted here may show in the namespace left behind.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        std::fprintf(stderr, "cannot make the mounts private: %s\n", std::strerror(errno));
        return false;
    }
    const struct {
        const char* path;
        mode_t mode;
        const char* options;
    } dirs[] = {{"/tmp/.X11-unix", 01777, "mode=1777"}, {"/var/lib/xkb", 0755, "mode=0755"}};
    for (const auto& d : dirs) {
        if (mkdir(d.path, d.mode) != 0 && errno != EEXIST) {
            std::fprintf(stderr, "cannot make %s: %s\n", d.path, std::strerror(errno));
            return false;
        }
        if (mount("tmpfs", d.path, "tmpfs", MS_NOSUID | MS_NODEV, d.options) != 0) {
            std::fprintf(stderr, "cannot mount a tmpfs on %s: %s\n", d.path, std::strerror(errno));
            return false;
        }
    }
    return true;
}

// How a server that has been waited for ended, in words.
std::string Ending(int status)
{
    char text[64];
    if (WIFEXITED(status))
        std::snprintf(text, sizeof text, "it exited with status %d", WEXITSTATUS(status));
    else
        std::snprintf(text, sizeof text, "it was killed by signal %d", WTERMSIG(status));
    return text;
}

}  // namespace

Xvfb::~Xvfb()
{
    int status = 0;
    if (m_pid > 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
        std::fprintf(stderr, "Xvfb on %s ended before the test did: %s\n", kDisplay, Ending(status).c_str());
        PrintOutput();
    } else if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_output >= 0)
        close(m_output);
}

void Xvfb::PrintOutput() const
{
    std::fprintf(stderr, "Xvfb's whole output:\n");
    std::fflush(stderr);
    char buf[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(m_output, buf, sizeof buf, at)) > 0; at += n)
        if (write(STDERR_FILENO, buf, static_cast<size_t>(n)) < 0)
            break;
    std::fprintf(stderr, "(end of Xvfb's output)\n");
}

bool Xvfb::Start()
{
    if (!MakeServerDirectoriesOwn())
        return false;
    // The server's output is kept, to be shown whole if it fails.
    m_output = memfd_create("xvfb-output", MFD_CLOEXEC);
    int fds[2];
    if (m_output < 0 || pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        close(fds[0]);
        dup2(m_output, STDOUT_FILENO);
        dup2(m_output, STDERR_FILENO);
        char fd[16];
        std::snprintf(fd, sizeof fd, "%d", fds[1]);
        // -nolock: the lock file would lie in the shared /tmp, where every
        // test's server takes the same display; the socket directory of the
        // program's own stands for it.
        execlp("Xvfb", "Xvfb", kDisplay, "-nolock", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        std::perror("Xvfb");
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    bool answered = false;
    while ((answered = poll(&p, 1, 10000) == 1)) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (":" + number == kDisplay) {
        m_display = kDisplay;
        return true;
    }
    std::string ending = "it did not take connections within 10 s and was stopped";
    if (answered) {
        // It closed the pipe early: it is ending, as a rule.
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 100 && (ended = waitpid(m_pid, &status, WNOHANG)) == 0; ++i)
            usleep(20000);
        if (ended == m_pid) {
            ending = Ending(status);
            m_pid = -1;
        } else {
            ending = "it closed its display pipe, did not end within 2 s and was stopped";
        }
    }
    std::fprintf(stderr, "Xvfb on %s did not start (it wrote \"%s\" for its display): %s\n", kDisplay,
                 number.c_str(), ending.c_str());
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    PrintOutput();
    m_pid = -1;
    return false;
}

XInput::XInput(const std::string& display)
{
    int screen = 0;
    m_conn = xcb_connect(display.c_str(), &screen);
    if (xcb_connection_has_error(m_conn))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return;
    m_root = it.data->root;
    m_ok = true;
}

XInput::~XInput()
{
    if (m_conn)
        xcb_disconnect(m_conn);
}

void XInput::Sync()
{
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

void XInput::Fake(uint8_t type, uint8_t detail)
{
    xcb_test_fake_input(m_conn, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

void XInput::MoveTo(int x, int y)
{
    xcb_test_fake_input(m_conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    Sync();
}

void XInput::Click(int x, int y)
{
    MoveTo(x, y);
    Fake(XCB_BUTTON_PRESS, 1);
    Fake(XCB_BUTTON_RELEASE, 1);
    Sync();
}

void XInput::Key(uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(m_conn, xcb_get_keyboard_mapping(m_conn, first, static_cast<uint8_t>(count)), nullptr);
    if (!map)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    uint8_t code = 0;
    for (int k = 0; k < count && !code; ++k)
        if (syms[k * map->keysyms_per_keycode] == keysym)
            code = static_cast<uint8_t>(first + k);
    std::free(map);
    if (!code)
        return;
    Fake(XCB_KEY_PRESS, code);
    Fake(XCB_KEY_RELEASE, code);
    Sync();
}

std::vector<uint8_t> XInput::Grab(int x, int y, int width, int height)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        m_conn,
        xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
        nullptr);
    if (!image)
        return {};
    const uint8_t* data = xcb_get_image_data(image);
    std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(image));
    std::free(image);
    return pixels;
}

bool Xvfb::StartForQt()
{
    if (!Start())
        return false;
    setenv("DISPLAY", m_display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}

}  // namespace qivtest
