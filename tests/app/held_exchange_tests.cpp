// A request is sent once however often the operator clicks: real clicks and
// keys (XTest) on a real X server while a loopback station server holds its
// reply, so that they wait behind the blocked user-interface thread.
// Narrow literals here are code page 936, as in the program.
#include <gtest/gtest.h>


#include <QApplication>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "framework.h"
#include "gui_harness.h"
#include "qirTesterDlg.h"
#include "station_server.h"
#include "xserver.h"

namespace {

using qivtest::RunDialog;
using qivtest::StationScript;
using qivtest::Text;
using qivtest::StationServer;
using qivtest::XInput;

constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kDigit7 = 0x37;
constexpr uint32_t kDigit9 = 0x39;
constexpr int kWaitMs = 20000;
// How long the server holds its first reply after the request arrived.
constexpr auto kHold = std::chrono::milliseconds(1500);

QRect OnScreen(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The unmount button stands for any other request button: it records
// whether the send request had ended when its click was handled.
class ProbeDlg : public CqirTesterDlg {
public:
    std::vector<bool> otherClicks;
    std::function<bool()> requestEnded;

protected:
    afx_msg void OnOther() { otherClicks.push_back(requestEnded && requestEnded()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeDlg, CqirTesterDlg)
    ON_BN_CLICKED(IDC_BUTTON_UNMOUNT, &ProbeDlg::OnOther)
END_MESSAGE_MAP()

// A station server whose first request is held: onHold runs then, while
// the dialog waits for the reply.
struct HeldServer {
    std::atomic<int> requests{0};
    std::function<void()> onHold;
    StationServer server;

    HeldServer() : server(Script(), 4) {}

    StationScript Script()
    {
        StationScript s = qivtest::Reply("{\"ok\":1}");
        s.onRequest = [this] {
            if (requests++ == 0 && onHold) {
                onHold();
                std::this_thread::sleep_for(kHold);
            }
        };
        return s;
    }
};

// A request button and what its request needs besides the port. The unmount
// button stands for "another request button" in these tests.
struct RequestButton {
    const char* name;
    int id;
    std::function<void(CqirTesterDlg&)> prepare;
};

void PrintTo(const RequestButton& b, std::ostream* os) { *os << b.name; }

const RequestButton kButtons[] = {
    {"Send", IDC_BUTTON_SEND, [](CqirTesterDlg& dlg) { dlg.GetDlgItem(IDC_EDIT_SEND)->SetWindowText("{\"n\":1}"); }},
    {"Mount", IDC_BUTTON_MOUNT,
     [](CqirTesterDlg& dlg) {
         g_selectedStation = "qiv-1";
         dlg.GetDlgItem(IDC_EDIT_COM)->SetWindowText("1");
         dlg.GetDlgItem(IDC_EDIT_SLOT)->SetWindowText("2");
     }},
};

class HeldExchange : public qivtest::DialogTest, public ::testing::WithParamInterface<RequestButton> {
protected:
    void Fill(CqirTesterDlg& dlg, uint16_t port)
    {
        dlg.GetDlgItem(IDC_EDIT_PORT)->SetWindowText(qivtest::PortText(port));
        GetParam().prepare(dlg);
        m_comBefore = Text(dlg, IDC_EDIT_COM);
    }

    CButton& Button(CqirTesterDlg& dlg)
    {
        CButton* buttons[] = {&dlg.m_btnSend, &dlg.m_btnMount, &dlg.m_btnUnmount, &dlg.m_btnSearch};
        for (CButton* b : buttons)
            if (b->GetDlgCtrlID() == GetParam().id)
                return *b;
        return dlg.m_btnSend;
    }

    // Typed into the COM field after everything sent before: once it shows
    // (after what the case put there), all earlier input has been handled.
    void Settle(CqirTesterDlg& dlg, const CString& typed)
    {
        const CString expected = m_comBefore + typed;
        QPoint com = OnScreen(qivtest::Control(dlg, IDC_EDIT_COM)).center();
        input.Click(com.x(), com.y());
        input.Key(kDigit9);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Text(dlg, IDC_EDIT_COM) == expected; }, kWaitMs))
            << Text(dlg, IDC_EDIT_COM).GetString();
    }

    CString m_comBefore;
    const char* display = std::getenv("DISPLAY");
    XInput input{display};
    XInput hookInput{display};
};

TEST_P(HeldExchange, ClicksOnTheDisabledButtonAreDroppedAndOtherInputKept)
{
    ProbeDlg dlg;
    HeldServer held;
    std::vector<uint8_t> disabledLook, lookDuringHold;
    RunDialog(dlg, [&] {
        ASSERT_TRUE(input.Ok());
        Fill(dlg, held.server.Port());
        dlg.requestEnded = [&] { return Button(dlg).IsWindowEnabled() != FALSE; };
        const QRect send = OnScreen(qivtest::Control(dlg, GetParam().id));
        const QPoint other = OnScreen(qivtest::Control(dlg, IDC_BUTTON_UNMOUNT)).center();
        const QPoint com = OnScreen(qivtest::Control(dlg, IDC_EDIT_COM)).center();
        auto grab = [&](XInput& x) { return x.Grab(send.x(), send.y(), send.width(), send.height()); };

        // The disabled look, as painted with the loop running.
        // The pointer away from it: a disabled button shows no hover anyway.
        input.MoveTo(0, 0);
        const std::vector<uint8_t> enabledLook = grab(input);
        Button(dlg).EnableWindow(FALSE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grab(input) != enabledLook; }, kWaitMs));
        QTest::qWait(100);
        disabledLook = grab(input);
        Button(dlg).EnableWindow(TRUE);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grab(input) != disabledLook; }, kWaitMs));

        held.onHold = [&] {
            // The dialog wrote its disabled paint before it blocked, but the
            // X server may serve this connection's grab before it has drawn
            // what the dialog's connection sent: wait for it, within the hold.
            // The dialog paints nothing more until the reply.
            const auto until = std::chrono::steady_clock::now() + kHold / 2;
            while ((lookDuringHold = grab(hookInput)) != disabledLook && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            hookInput.Click(send.center().x(), send.center().y());
            hookInput.Click(send.center().x(), send.center().y());
            hookInput.Click(other.x(), other.y());
            hookInput.Click(com.x(), com.y());
            hookInput.Key(kDigit7);
        };
        input.Click(send.center().x(), send.center().y());
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.requests == 1 && Button(dlg).IsWindowEnabled(); }, kWaitMs));
        Settle(dlg, "79");
        EXPECT_EQ(held.requests, 1);
        // The other button's click ran, after the request had ended.
        EXPECT_EQ(dlg.otherClicks, std::vector<bool>{true});
        EXPECT_TRUE(lookDuringHold == disabledLook) << "the button did not look disabled during the exchange";

        // A click after the end is a request of its own.
        input.Click(send.center().x(), send.center().y());
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.requests >= 2 && Button(dlg).IsWindowEnabled(); }, kWaitMs));
        Settle(dlg, "799");
        EXPECT_EQ(held.requests, 2);
    });
}

TEST_P(HeldExchange, EnterPressedThreeTimesOnTheFocusedButtonGivesOneRequest)
{
    CqirTesterDlg dlg;
    HeldServer held;
    RunDialog(dlg, [&] {
        ASSERT_TRUE(input.Ok());
        Fill(dlg, held.server.Port());
        held.onHold = [&] {
            hookInput.Key(kReturn);
            hookInput.Key(kReturn);
        };
        qivtest::Control(dlg, GetParam().id)->setFocus();
        input.Key(kReturn);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held.requests == 1 && Button(dlg).IsWindowEnabled(); }, kWaitMs));
        Settle(dlg, "9");
        EXPECT_EQ(held.requests, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldExchange, ::testing::ValuesIn(kButtons),
                         qivtest::CaseName<RequestButton>);

}  // namespace
