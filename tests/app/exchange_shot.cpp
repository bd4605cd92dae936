// Test-only tool: one free-form request from the main dialog to a station
// server on loopback, typed and clicked as the operator would, then a
// picture of the dialog with its reply saved to the PNG file named by the
// argument. Enters a network namespace of its own first. With "long" as a
// second argument the reply is one line of 16 MiB, the reply bound, and the
// picture shows the reply field scrolled to its end (Ctrl+End).
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <string>

#include <qivtesting/ui.h>

#include "framework.h"
#include "netns.h"
#include "qirTesterDlg.h"
#include "station_server.h"

int main(int argc, char** argv)
{
    const bool longReply = argc == 3 && std::string(argv[2]) == "long";
    if (argc != 2 && !longReply) {
        std::fprintf(stderr, "usage: %s out.png [long]\n", argv[0]);
        return 2;
    }
    if (!qivtest::EnterFreshNetworkNamespace())
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::string text = "{\n  \"result\": \"ok\",\n  \"stations\": [\"qiv-01\", \"qiv-02\"]\n}\n";
    if (longReply) {
        text = "{\"stations\":[";
        const std::string tail = "\"qiv-last\"],\"end\":\"END OF REPLY\"}";
        for (int i = 0; text.size() < (16u << 20) - tail.size() - 16; ++i)
            text += "\"qiv-" + std::to_string(i) + "\",";
        text += tail;
    }
    qivtest::StationServer server(qivtest::Reply(text));
    CqirTesterDlg dlg;
    bool saved = false;
    QTimer::singleShot(0, [&] {
        auto widget = [&](int id) { return qivui::testing::WidgetFromHandle(dlg.GetDlgItem(id)->m_hWnd); };
        QWidget* send = widget(IDC_EDIT_SEND);
        send->setFocus();
        QTest::keyClicks(send, "{");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "  \"cmd\": \"list\"");
        QTest::keyClick(send, Qt::Key_Return);
        QTest::keyClicks(send, "}");
        QWidget* port = widget(IDC_EDIT_PORT);
        port->setFocus();
        QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(port, QString::number(server.Port()));
        QTest::mouseClick(widget(IDC_BUTTON_SEND), Qt::LeftButton);
        CString reply;
        dlg.GetDlgItem(IDC_EDIT_REPLY)->GetWindowText(reply);
        if (longReply) {
            QWidget* field = widget(IDC_EDIT_REPLY);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            std::printf("reply field: %d bytes, ending %s\n", reply.GetLength(), reply.Right(40).GetString());
        } else {
            std::printf("reply field: %s\n", reply.GetString());
        }
        saved = qivui::testing::WidgetFromHandle(dlg.m_hWnd)->grab().save(QString::fromLocal8Bit(argv[1]));
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    return saved ? 0 : 1;
}
