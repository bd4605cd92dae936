// Runs of a program as a child process in tests.
#include "child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace qivtest {

// Polls waitpid with WNOHANG every 5 ms rather than blocking, so the deadline can be checked
// between polls; a waitpid error other than EINTR gives up at once and reports the child as not
// ended.
ChildExit WaitForChild(pid_t pid, std::chrono::milliseconds timeout)
{
    ChildExit result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        if (r < 0 && errno != EINTR)
            return result;
        if (std::chrono::steady_clock::now() > deadline) {
            // Past the deadline the child is killed, and the blocking waitpid reaps it so no
            // zombie is left; the result still says not ended.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.ended = true;
    // A child that was reaped but ended by a signal counts as ended, with exit code -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ChildExit RunChild(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& outPath, const std::string& errPath, std::chrono::milliseconds timeout)
{
    // argv points into the strings held by store, which is not changed afterwards, so the pointers
    // stay valid through execv.
    std::vector<std::string> store{exe};
    store.insert(store.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : store)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // putenv puts the given string itself into the environment, so envStore keeps the strings
    // alive in the child until execv.
    std::vector<std::string> envStore(env);

    pid_t pid = fork();
    if (pid == 0) {
        for (auto& e : envStore)
            putenv(e.data());
        auto redirect = [](const std::string& path, int fd) {
            if (path.empty())
                return true;
            int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            return f >= 0 && dup2(f, fd) >= 0;
        };
        int in = open("/dev/null", O_RDONLY);
        // Exit code 126 means the redirection failed and 127 means execv failed, so a test can
        // tell these apart from the program's own exit codes.
        if (in < 0 || dup2(in, STDIN_FILENO) < 0 || !redirect(outPath, STDOUT_FILENO) || !redirect(errPath, STDERR_FILENO))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // When fork fails, the default ChildExit is returned: not ended, exit code -1.
    if (pid < 0)
        return {};
    return WaitForChild(pid, timeout);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace qivtest
