// qivInstallX64 over simulated sets of 10,000 to 100,000 devices, a tenth of
// them marked: the run time should grow in step with the device count. Then
// the memory a set takes: the peak above the idle program, over the file's
// size, for 64 MiB files of the worst shapes.
//   bench_installer [device counts...]      (default 10000 50000 100000)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Line i of the benchmark's sets: every tenth device carries the marker and
// no class; half of those fail their installation, so the failure line is
// printed too.
std::string BenchmarkLine(size_t i, bool& fails)
{
    fails = false;
    if (i % 10 == 0) {
        fails = (i / 10) % 2 == 1;
        return "device location=\"PCI bus 3, QIVMatrix slot " + std::to_string(i) + "\" install=" +
               (fails ? "5" : "ok") + "\n";
    }
    return "device class={4d36e972-e325-11ce-bfc1-08002be10318} location=\"PCI bus 0, device " + std::to_string(i) +
           ", function 0\"\n";
}

// The first count benchmark lines; how many of them fail their installation.
size_t WriteDeviceSet(const std::string& path, size_t count)
{
    std::ofstream out(path, std::ios::binary);
    size_t failing = 0;
    for (size_t i = 0; i < count; ++i) {
        bool fails = false;
        out << BenchmarkLine(i, fails);
        failing += fails;
    }
    return failing;
}

struct Run {
    int exitCode = -1;     // -1: it did not exit by itself
    double seconds = 0;
    long maxRssKiB = 0;    // the child's peak resident size
};

// Runs the installer once over set (empty: the variable unset), standard
// output to outPath, standard error to errPath.
Run RunInstaller(const std::string& set, const std::string& outPath, const std::string& errPath = "/dev/null")
{
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (set.empty())
            unsetenv("QIV_DEVICE_SET");
        else
            setenv("QIV_DEVICE_SET", set.c_str(), 1);
        unsetenv("QIV_SETUPAPI_LOG");
        int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || err < 0)
            _exit(126);
        dup2(fd, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(QIV_INSTALLER_PATH, QIV_INSTALLER_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) < 0)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.maxRssKiB = usage.ru_maxrss;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

size_t CountLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// Walk times over the benchmark's sets; false when a run did not end as expected.
bool WalkTimes(const std::string& dir, const std::vector<size_t>& counts)
{
    const int kRuns = 5;
    bool ok = true;
    std::printf("%10s %12s %12s %16s\n", "devices", "best (ms)", "us/device", "devices/s");
    for (size_t count : counts) {
        const std::string set = dir + "/devices.txt", out = dir + "/out";
        size_t failing = WriteDeviceSet(set, count);
        double best = -1;
        for (int r = 0; r < kRuns; ++r) {
            Run run = RunInstaller(set, out);
            if (run.exitCode != 0) {
                std::fprintf(stderr, "run over %zu devices failed\n", count);
                ok = false;
                break;
            }
            if (best < 0 || run.seconds < best)
                best = run.seconds;
        }
        if (CountLines(out) != failing) {
            std::fprintf(stderr, "%zu devices: %zu failure lines, %zu expected\n", count, CountLines(out), failing);
            ok = false;
        }
        if (best > 0)
            std::printf("%10zu %12.1f %12.3f %16.0f\n", count, best * 1e3, best * 1e6 / count, count / best);
    }
    return ok;
}

struct Shape {
    const char* name;
    int exitCode;  // what the opening ends with
    // Writes a file of about bytes bytes.
    std::function<void(std::ofstream& out, size_t bytes)> write;
};

void Repeat(std::ofstream& out, const std::string& piece, size_t bytes)
{
    for (size_t n = 0; n + piece.size() <= bytes; n += piece.size())
        out << piece;
}

// The peak memory of runs over 64 MiB files of each shape, above the peak of
// a run over the empty set; false when a run did not end as expected.
bool MemoryPeaks(const std::string& dir)
{
    const size_t kBytes = size_t(64) << 20;
    const Shape kShapes[] = {
        {"device lines", 0, [](std::ofstream& out, size_t bytes) { Repeat(out, "device\n", bytes); }},
        // Rejected at its first field: the peak is the one until the rejection.
        {"device a a a ...", 13,
         [](std::ofstream& out, size_t bytes) {
             out << "device";
             Repeat(out, " a", bytes - 7);
             out << "\n";
         }},
        // Its location is held twice while the line is parsed: as the word
        // split from the line and as the device's record.
        {"one long location", 0,
         [](std::ofstream& out, size_t bytes) {
             out << "device location=\"QIVMatrix";
             Repeat(out, "x", bytes - 28);
             out << "\"\n";
         }},
        {"benchmark lines", 0,
         [](std::ofstream& out, size_t bytes) {
             bool fails = false;
             for (size_t i = 0, n = 0; n < bytes; ++i) {
                 std::string line = BenchmarkLine(i, fails);
                 n += line.size();
                 out << line;
             }
         }},
    };
    const std::string set = dir + "/shape.txt", out = dir + "/out", err = dir + "/err";
    Run idle = RunInstaller("", out);
    if (idle.exitCode != 0) {
        std::fprintf(stderr, "run over the empty set failed\n");
        return false;
    }
    bool ok = true;
    std::printf("\n%-18s %10s %6s %16s %12s %10s\n", "64 MiB of", "file (MiB)", "exit", "above idle (MiB)",
                "peak / size", "time (ms)");
    for (const Shape& shape : kShapes) {
        size_t size = 0;
        {
            std::ofstream file(set, std::ios::binary);
            shape.write(file, kBytes);
            size = static_cast<size_t>(file.tellp());
        }
        Run run = RunInstaller(set, out, err);
        if (run.exitCode != shape.exitCode) {
            std::fprintf(stderr, "%s: exit code %d, %d expected\n", shape.name, run.exitCode, shape.exitCode);
            ok = false;
        }
        double above = (run.maxRssKiB - idle.maxRssKiB) * 1024.0;
        std::printf("%-18s %10.1f %6d %16.1f %12.2f %10.0f\n", shape.name, size / 1048576.0, run.exitCode,
                    above / 1048576.0, above / size, run.seconds * 1e3);
    }
    return ok;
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
    bool ok = WalkTimes(dir, counts);
    ok = MemoryPeaks(dir) && ok;
    std::system(("rm -rf '" + dir + "'").c_str());
    return ok ? 0 : 1;
}
