// qivInstallX64 over simulated sets of 10,000 to 100,000 devices, a tenth of
// them marked: the run time should grow in step with the device count.
//   bench_installer [device counts...]      (default 10000 50000 100000)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every tenth device carries the marker and no class; half of those fail
// their installation, so the failure line is printed too.
size_t WriteDeviceSet(const std::string& path, size_t count)
{
    std::ofstream out(path, std::ios::binary);
    size_t failing = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            bool fails = (i / 10) % 2 == 1;
            failing += fails;
            out << "device location=\"PCI bus 3, QIVMatrix slot " << i << "\" install=" << (fails ? "5" : "ok")
                << "\n";
        } else {
            out << "device class={4d36e972-e325-11ce-bfc1-08002be10318} location=\"PCI bus 0, device " << i
                << ", function 0\"\n";
        }
    }
    return failing;
}

// Runs the installer once; the wall time in seconds, or a negative value
// when it did not end as expected.
double RunOnce(const std::string& set, const std::string& outPath)
{
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("QIV_DEVICE_SET", set.c_str(), 1);
        unsetenv("QIV_SETUPAPI_LOG");
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            _exit(126);
        dup2(fd, STDOUT_FILENO);
        execl(QIV_INSTALLER_PATH, QIV_INSTALLER_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t CountLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<size_t> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::strtoul(argv[i], nullptr, 10));
    if (counts.empty())
        counts = {10000, 50000, 100000};

    char dirTemplate[] = "/tmp/bench_installer.XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = dirTemplate;
    const int kRuns = 5;
    int rc = 0;
    std::printf("%10s %12s %12s %16s\n", "devices", "best (ms)", "us/device", "devices/s");
    for (size_t count : counts) {
        const std::string set = dir + "/devices.txt", out = dir + "/out";
        size_t failing = WriteDeviceSet(set, count);
        double best = -1;
        for (int r = 0; r < kRuns; ++r) {
            double t = RunOnce(set, out);
            if (t < 0) {
                std::fprintf(stderr, "run over %zu devices failed\n", count);
                rc = 1;
                break;
            }
            if (best < 0 || t < best)
                best = t;
        }
        if (CountLines(out) != failing) {
            std::fprintf(stderr, "%zu devices: %zu failure lines, %zu expected\n", count, CountLines(out), failing);
            rc = 1;
        }
        if (best > 0)
            std::printf("%10zu %12.1f %12.3f %16.0f\n", count, best * 1e3, best * 1e6 / count, count / best);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return rc;
}
