#include "xserver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace qivtest {

Xvfb::~Xvfb()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool Xvfb::Start()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        close(fds[0]);
        char fd[16];
        std::snprintf(fd, sizeof fd, "%d", fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        std::perror("Xvfb");
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) == 1) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    m_display = ":" + number;
    return true;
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
