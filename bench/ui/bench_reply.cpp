// The reply field at the reply bound (16 MiB; 32 MiB after the line-feed
// rule), beside Qt's own text widget given the same text, on the offscreen
// platform (no accessibility bridge). For every kind of reply and widget a
// child process of its own measures:
//   shown   from setting the text until it is painted
//   later   each action on the field until it is painted again: scroll to
//           the end (Ctrl+End), a click, select all, copy, the next text
//   peak    resident memory above the idle field, the reply's own bytes
//           included, against the bytes of the text shown
// Run: bench_reply (all, children time out after 150 s), or
//      bench_reply KIND WIDGET (one: ascii|chinese|oneline|linefeeds, ours|qt).
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "crt/codepage.h"
#include "ui/readonlytextview.h"

namespace {

constexpr size_t kBound = 16u << 20;
const char* const kKinds[] = {"ascii", "chinese", "oneline", "linefeeds"};

// The server's reply of one kind, at the bound, after the line-feed rule.
CString MakeReply(const std::string& kind)
{
    std::string reply;
    reply.reserve(kBound);
    if (kind == "linefeeds") {
        reply.assign(kBound, '\n');
    } else {
        const std::string zh = qivcrt::Utf8ToAnsi("{\"名称\":\"挂载成功\",\"站点\":\"一号站点");
        for (int i = 0; reply.size() < kBound; ++i) {
            const std::string n = std::to_string(i);
            if (kind == "chinese")
                reply += zh + n + "\"}\n";
            else if (kind == "ascii")
                reply += "{\"jsbh\":\"QIV-" + n + "\",\"com\":3,\"slot\":7,\"state\":\"mounted\"}\n";
            else
                reply += "{\"jsbh\":\"QIV-" + n + "\",\"com\":3,\"slot\":7},";
        }
        reply.resize(kBound);
    }
    CString text(std::move(reply));
    text.Replace("\n", "\r\n");
    return text;
}

long StatusKb(const char* field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

double Ms(const std::function<void()>& step, QWidget* field)
{
    QElapsedTimer t;
    t.start();
    step();
    field->repaint();
    QApplication::processEvents();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

int RunOne(const std::string& kind, const std::string& widget, int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(520, 380);
    QWidget* field = nullptr;
    qivui::ReadOnlyTextView* ours = nullptr;
    QPlainTextEdit* qt = nullptr;
    if (widget == "ours") {
        field = ours = new qivui::ReadOnlyTextView(&window);
    } else {
        field = qt = new QPlainTextEdit(&window);
        qt->setReadOnly(true);
        qt->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    field->setGeometry(12, 200, 362, 120);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    field->setFocus();
    QApplication::processEvents();

    const long idleKb = StatusKb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here

    CString reply = MakeReply(kind);  // the member that holds the reply
    auto set = [&](const CString& text) {
        if (ours) {
            ours->SetText(text);
        } else {
            // What the layer gave Qt's widget: the whole text converted.
            QString s = QString::fromStdString(qivcrt::AnsiToUtf8(text.str()));
            s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            qt->setPlainText(s);
        }
    };
    QWidget* target = ours ? static_cast<QWidget*>(ours) : qt;
    QWidget* viewport = ours ? ours->viewport() : qt->viewport();

    const double shown = Ms([&] { set(reply); }, field);
    const double end = Ms([&] { QTest::keyClick(target, Qt::Key_End, Qt::ControlModifier); }, field);
    const double click = Ms([&] { QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->rect().center()); }, field);
    const double all = Ms([&] { QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); }, field);
    const double copy = Ms([&] { QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier); }, field);
    const double next = Ms([&] { set(CString("{\"r\":0}")); }, field);
    const long peakKb = StatusKb("VmHWM:");

    std::printf("%s %s %.1f %.1f %.1f %.1f %.1f %.1f %ld %d\n", kind.c_str(), widget.c_str(), shown, end, click, all,
                copy, next, peakKb - idleKb, reply.GetLength());
    return 0;
}

// One child, its line of results or a note that it ran out of time.
std::string RunChild(const char* self, const char* kind, const char* widget, int seconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        execl(self, self, kind, widget, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(fds[0]);
            return std::string(kind) + " " + widget + " timeout";
        }
        usleep(100000);
    }
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3)
        return RunOne(argv[1], argv[2], argc, argv);
    const int limit = 150;
    std::printf("| reply | widget | shown ms | Ctrl+End | click | select all | copy | next text | peak MiB above idle | "
                "peak / text |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (const char* kind : kKinds) {
        for (const char* widget : {"ours", "qt"}) {
            std::string line = RunChild(argv[0], kind, widget, limit);
            char k[32], w[16];
            double shown, end, click, all, copy, next;
            long peak;
            int bytes;
            if (std::sscanf(line.c_str(), "%31s %15s %lf %lf %lf %lf %lf %lf %ld %d", k, w, &shown, &end, &click, &all,
                            &copy, &next, &peak, &bytes) == 10) {
                std::printf("| %s | %s | %.0f | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f | %.2f |\n", kind, widget, shown,
                            end, click, all, copy, next, peak / 1024.0, peak * 1024.0 / bytes);
            } else {
                std::printf("| %s | %s | not done in %d s | | | | | | | |\n", kind, widget, limit);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
