// qivInstallX64 run as a program over simulated device sets: the bytes it
// writes to standard output, its exit code, and the calls it makes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_program.h"

namespace {

const char kNoClass[] = "{00000000-0000-0000-0000-000000000000}";

// One line of a device-set file.
std::string Device(const std::string& location, const std::string& cls = kNoClass, const std::string& drivers = "ok",
                   const std::string& install = "ok")
{
    return "device class=" + cls + " " + location + " drivers=" + drivers + " install=" + install + "\n";
}

std::string Loc(const std::string& text) { return "location=\"" + text + "\""; }

using qivtest::ReadWholeFile;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct RunResult {
    std::string out;
    std::string err;
    std::vector<std::string> calls;
    int exitCode = -1;
};

class TempDir {
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base && *base ? base : "/tmp") + "/qivinst.XXXXXX";
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_path = buf.data();
    }
    ~TempDir()
    {
        if (!m_path.empty())
            std::system(("rm -rf '" + m_path + "'").c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// A run that has not ended by then is killed and fails the test.
constexpr int kRunTimeoutMs = 20000;

// Runs the installer with QIV_DEVICE_SET naming setPath (none: the variable
// unset), its files in dir, standard output going to a file or, with viaPipe,
// to a pipe; standard input is stdinFd, or /dev/null when it is -1. A
// non-zero addressSpace bounds the run's address space (RLIMIT_AS).
RunResult RunInstallerIn(const TempDir& dir, const std::optional<std::string>& setPath,
                         const std::vector<std::string>& args, bool viaPipe, int stdinFd, rlim_t addressSpace = 0)
{
    RunResult run;
    const std::string logPath = dir.Path() + "/calls.log";
    const std::string outPath = dir.Path() + "/out";
    const std::string errPath = dir.Path() + "/err";

    int pipeFds[2] = {-1, -1};
    if (viaPipe && pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    std::vector<std::string> argStore{QIV_INSTALLER_PATH};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        if (setPath)
            setenv("QIV_DEVICE_SET", setPath->c_str(), 1);
        else
            unsetenv("QIV_DEVICE_SET");
        setenv("QIV_SETUPAPI_LOG", logPath.c_str(), 1);
        int out = viaPipe ? pipeFds[1] : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int in = stdinFd >= 0 ? stdinFd : open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0)
            _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        dup2(in, STDIN_FILENO);
        if (viaPipe)
            close(pipeFds[0]);
        struct rlimit limit = {addressSpace, addressSpace};
        if (addressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(125);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return run;
    }
    if (viaPipe) {
        close(pipeFds[1]);
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            run.out.append(buf, static_cast<size_t>(n));
        }
        close(pipeFds[0]);
    }
    qivtest::ChildExit e = qivtest::WaitForChild(pid, std::chrono::milliseconds(kRunTimeoutMs));
    if (!e.ended)
        ADD_FAILURE() << "the installer did not end within " << kRunTimeoutMs << " ms";
    run.exitCode = e.exitCode;
    if (!viaPipe)
        run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    run.calls = Lines(ReadWholeFile(logPath));
    return run;
}

// Runs the installer over a device-set file with the given text (none: the
// variable unset).
RunResult RunInstaller(const std::optional<std::string>& deviceSet, const std::vector<std::string>& args = {},
                       bool viaPipe = false, int stdinFd = -1)
{
    TempDir dir;
    if (dir.Path().empty()) {
        ADD_FAILURE() << "no temporary directory";
        return {};
    }
    std::optional<std::string> setPath;
    if (deviceSet) {
        setPath = dir.Path() + "/devices.txt";
        std::ofstream(*setPath, std::ios::binary) << *deviceSet;
    }
    return RunInstallerIn(dir, setPath, args, viaPipe, stdinFd);
}

// The devices (by position) the installer tried to install a driver on.
std::vector<std::string> InstalledDevices(const RunResult& run)
{
    std::vector<std::string> devices;
    for (const auto& call : run.calls) {
        if (call.rfind("DiInstallDevice ", 0) != 0)
            continue;
        size_t at = call.find(" device=");
        devices.push_back(call.substr(at + 8, call.find(' ', at + 8) - at - 8));
    }
    return devices;
}

struct Case {
    const char* name;
    std::optional<std::string> deviceSet;
    std::string out;                       // the exact bytes on standard output
    int exitCode;
    std::vector<std::string> installedOn;  // the devices DiInstallDevice was called for
    std::vector<std::string> args = {};
};

const std::string k1023(1023 - 9, 'a');  // with the marker: 1023 characters, 1024 bytes with the NUL
const std::string k1024(1024 - 9, 'a');  // with the marker: 1024 characters, one byte too many
const std::string kInstallFailed5 = "DiInstallDevice failed[5].\r\r\n";

// Devices that only an installation attempt makes visible on standard
// output (their installation fails with 5).
std::string Tried(const std::string& location, const std::string& cls = kNoClass)
{
    return Device(location, cls, "ok", "5");
}

const Case kCases[] = {
    {"NoDeviceSet", std::nullopt, "", 0, {}},
    {"NoMarkedDevice",
     Device(Loc("PCI bus 0, device 3, function 0")) + Device("") + Device(Loc("")) + Device(Loc("QIV Matrix")),
     "", 0, {}},
    {"MarkerInAnotherCaseDoesNotCount", Tried(Loc("qivmatrix")) + Tried(Loc("QIVMATRIX")) + Tried(Loc("QivMatrix")),
     "", 0, {}},
    {"MarkerAtStartMiddleAndEnd",
     Tried(Loc("QIVMatrix port 1")) + Tried(Loc("hub QIVMatrix 2")) + Tried(Loc("slot 3 on QIVMatrix")), 
     kInstallFailed5 + kInstallFailed5 + kInstallFailed5, 0, {"dev0", "dev1", "dev2"}},
    {"MarkerAfterTheFirstNulDoesNotCount", Tried(Loc("port 1\\x00QIVMatrix")), "", 0, {}},
    {"NonAsciiBytesAroundTheMarker", Tried(Loc("\\xa3\\xa1QIVMatrix\\xff\\x01")), kInstallFailed5, 0, {"dev0"}},
    {"NoLocationInformation", Tried("") + Tried(Loc("QIVMatrix")), kInstallFailed5, 0, {"dev1"}},
    {"LocationThatJustFits", Tried(Loc(k1023 + "QIVMatrix")), kInstallFailed5, 0, {"dev0"}},
    {"LocationTooLongForTheBuffer", Tried(Loc("QIVMatrix" + k1024)) + Tried(Loc(k1024 + "QIVMatrix")), "", 0, {}},
    // 1024 bytes that come back without a NUL: the search stays inside them.
    {"UnterminatedLocationFillingTheBuffer",
     Tried("location-raw=\"" + k1024 + "QIVMatrix\"") + Tried("location-raw=\"" + k1024 + "QIVMatrx.\""),
     kInstallFailed5, 0, {"dev0"}},
    // A short read after a long one: what the earlier device left in the
    // buffer must not count.
    {"BufferClearedForEachDevice",
     Tried(Loc("abcdefghQIVMatrix"), "{00000001-0000-0000-0000-000000000000}") + Tried("location-raw=\"abc\""), "", 0,
     {}},
    {"ClassZeroInItsFirstTwoFieldsCounts",
     Tried(Loc("QIVMatrix"), "{00000000-0000-0001-0000-000000000000}") +
         Tried(Loc("QIVMatrix"), "{00000000-0000-0000-0000-000000000001}") +
         Tried(Loc("QIVMatrix"), "{00000000-0000-ffff-ffff-ffffffffffff}"),
     kInstallFailed5 + kInstallFailed5 + kInstallFailed5, 0, {"dev0", "dev1", "dev2"}},
    {"ClassSetInItsFirstTwoFieldsIsSkipped",
     Tried(Loc("QIVMatrix"), "{00000001-0000-0000-0000-000000000000}") +
         Tried(Loc("QIVMatrix"), "{00000000-0001-0000-0000-000000000000}") +
         Tried(Loc("QIVMatrix"), "{4d36e978-e325-11ce-bfc1-08002be10318}"),
     "", 0, {}},
    {"DriverListFailureSkipsTheInstallationAndTheWalkGoesOn",
     Device(Loc("QIVMatrix"), kNoClass, "1168", "5") + Tried(Loc("QIVMatrix")),
     "SetupDiBuildDriverInfoList failed[1168].\r\r\n" + kInstallFailed5, 0, {"dev1"}},
    {"InstallationFailurePrintsOneLine", Tried(Loc("QIVMatrix")), kInstallFailed5, 0, {"dev0"}},
    {"SuccessfulInstallationsPrintNothing",
     Device(Loc("QIVMatrix")) + Device(Loc("QIVMatrix"), kNoClass, "ok", "restart"), "", 0, {"dev0", "dev1"}},
    {"CodesWithTheTopBitSetPrintNegative",
     Device(Loc("QIVMatrix"), kNoClass, "0xE0000203") + Device(Loc("QIVMatrix"), kNoClass, "ok", "0xE0000235") +
         Device(Loc("QIVMatrix"), kNoClass, "ok", "0xFFFFFFFF"),
     "SetupDiBuildDriverInfoList failed[-536870397].\r\r\nDiInstallDevice failed[-536870347].\r\r\n"
     "DiInstallDevice failed[-1].\r\r\n",
     0, {"dev1", "dev2"}},
    // The exit status a Linux parent sees is the code's low 8 bits.
    {"SetThatDoesNotOpen", "open-fails 5\n" + Tried(Loc("QIVMatrix")), "", 5, {}},
    {"SetThatDoesNotOpenWithAnotherCode", "open-fails 0x57\n", "", 87, {}},
    {"FailedDestroyStillEndsWithZero", "destroy-fails 6\n" + Tried(Loc("QIVMatrix")), kInstallFailed5, 0, {"dev0"}},
    {"ArgumentsChangeNothing",
     Device(Loc("QIVMatrix"), kNoClass, "1168") + Tried(Loc("xQIVMatrixx")) + Tried(Loc("qivmatrix")),
     "SetupDiBuildDriverInfoList failed[1168].\r\r\n" + kInstallFailed5, 0, {"dev1"},
     {"/?", "QIVMatrix", "-install", "{00000000-0000-0000-0000-000000000000}"}},
    // A description the layer cannot read fails the opening (ERROR_INVALID_DATA).
    {"MalformedDeviceSet", "device location=\"QIVMatrix\n", "", 13, {}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InstallerRun : public ::testing::TestWithParam<Case> {};

TEST_P(InstallerRun, OutputExitCodeAndInstallations)
{
    const Case& c = GetParam();
    RunResult run = RunInstaller(c.deviceSet, c.args);
    SCOPED_TRACE("stderr: " + run.err);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(InstalledDevices(run), c.installedOn);
}

INSTANTIATE_TEST_SUITE_P(Installer, InstallerRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(InstallerCalls, ArgumentsAndOrderOfTheWalk)
{
    RunResult run = RunInstaller(Device(Loc("PCI bus 1")) + Device(Loc("QIVMatrix 1"), kNoClass, "ok", "restart") +
                           Device(Loc("QIVMatrix 2"), kNoClass, "0xE0000203") +
                           Device(Loc("QIVMatrix 3"), kNoClass, "ok", "5"));
    SCOPED_TRACE("stderr: " + run.err);
    const std::string prop = " property=13 type=ptr buffer=ptr size=1024 required=ptr -> TRUE written=";
    // needReboot is the flag as it was when the call came in: the restart
    // asked for by dev1 must not be carried to dev3.
    const std::vector<std::string> expected = {
        "SetupDiGetClassDevsA class=NULL enumerator=NULL parent=NULL flags=0x6 -> set1",
        "SetupDiEnumDeviceInfo set=set1 index=0 cbSize=32 -> TRUE device=dev0",
        "SetupDiGetDeviceRegistryPropertyA set=set1 device=dev0" + prop + "10",
        "SetupDiEnumDeviceInfo set=set1 index=1 cbSize=32 -> TRUE device=dev1",
        "SetupDiGetDeviceRegistryPropertyA set=set1 device=dev1" + prop + "12",
        "SetupDiBuildDriverInfoList set=set1 device=dev1 type=2 -> TRUE",
        "DiInstallDevice parent=NULL set=set1 device=dev1 driver=NULL flags=0x0 needReboot=FALSE -> TRUE",
        "SetupDiEnumDeviceInfo set=set1 index=2 cbSize=32 -> TRUE device=dev2",
        "SetupDiGetDeviceRegistryPropertyA set=set1 device=dev2" + prop + "12",
        "SetupDiBuildDriverInfoList set=set1 device=dev2 type=2 -> FALSE error=3758096899",
        "SetupDiEnumDeviceInfo set=set1 index=3 cbSize=32 -> TRUE device=dev3",
        "SetupDiGetDeviceRegistryPropertyA set=set1 device=dev3" + prop + "12",
        "SetupDiBuildDriverInfoList set=set1 device=dev3 type=2 -> TRUE",
        "DiInstallDevice parent=NULL set=set1 device=dev3 driver=NULL flags=0x0 needReboot=FALSE -> FALSE error=5",
        "SetupDiEnumDeviceInfo set=set1 index=4 cbSize=32 -> FALSE error=259",
        "SetupDiDestroyDeviceInfoList set=set1 -> TRUE",
    };
    EXPECT_EQ(run.calls, expected);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(InstallerCalls, FailedOpeningEndsTheRunAtOnce)
{
    RunResult run = RunInstaller("open-fails 5\n" + Device(Loc("QIVMatrix")));
    const std::vector<std::string> expected = {
        "SetupDiGetClassDevsA class=NULL enumerator=NULL parent=NULL flags=0x6 -> INVALID_HANDLE_VALUE error=5",
    };
    EXPECT_EQ(run.calls, expected);
}

// Any failed enumeration ends the walk, not only the end of the set: the
// marked device behind the failing index is never reached.
TEST(InstallerCalls, FailedEnumerationEndsTheWalkAndTheSetIsDestroyed)
{
    RunResult run = RunInstaller(Tried(Loc("QIVMatrix 0")) + "device enum=31\n" + Tried(Loc("QIVMatrix 2")));
    SCOPED_TRACE("stderr: " + run.err);
    ASSERT_EQ(run.calls.size(), 7u);
    EXPECT_EQ(run.calls[5], "SetupDiEnumDeviceInfo set=set1 index=1 cbSize=32 -> FALSE error=31");
    EXPECT_EQ(run.calls[6], "SetupDiDestroyDeviceInfoList set=set1 -> TRUE");
    EXPECT_EQ(run.out, kInstallFailed5);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(InstallerCalls, LocationTooLongReportsTheSizeItNeeds)
{
    RunResult run = RunInstaller(Device(Loc(k1024 + "QIVMatrix")));
    ASSERT_GE(run.calls.size(), 3u);
    EXPECT_EQ(run.calls[2], "SetupDiGetDeviceRegistryPropertyA set=set1 device=dev0 property=13 type=ptr buffer=ptr "
                            "size=1024 required=ptr -> FALSE error=122 needed=1025");
}

TEST(InstallerOutput, PipeGetsTheSameBytesAsAFile)
{
    const std::string set = Device(Loc("QIVMatrix"), kNoClass, "1168") + Tried(Loc("QIVMatrix"));
    RunResult toFile = RunInstaller(set);
    RunResult toPipe = RunInstaller(set, {}, true);
    EXPECT_EQ(toPipe.out, "SetupDiBuildDriverInfoList failed[1168].\r\r\n" + kInstallFailed5);
    EXPECT_EQ(toPipe.out, toFile.out);
    EXPECT_EQ(toPipe.exitCode, 0);
}

// Keys waiting on standard input stay there: the program reads none (a
// "press a key" at the end would take them).
TEST(InstallerInput, StandardInputIsNotRead)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string keys = "y\n\n";
    ASSERT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fds[1]);
    RunResult run = RunInstaller(Device(Loc("QIVMatrix")) + Tried(Loc("QIVMatrix")), {}, false, fds[0]);
    char left[16];
    ssize_t n = read(fds[0], left, sizeof left);
    close(fds[0]);
    EXPECT_EQ(n, static_cast<ssize_t>(keys.size()));
    EXPECT_EQ(run.out, kInstallFailed5);
    EXPECT_EQ(run.exitCode, 0);
}

// --- Device-set files that are not device sets ---------------------------

struct BadFileCase {
    const char* name;
    // Makes the thing QIV_DEVICE_SET names, inside dir; gives its path.
    std::function<std::string(const std::string& dir)> make;
    int exitCode;  // the opening's error code (its low 8 bits)
    rlim_t addressSpace = 0;  // non-zero: the run's address space is bounded to it
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

std::string WriteSet(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const std::string kLongWord(16 * 1024 * 1024, 'w');

const BadFileCase kBadFileCases[] = {
    // Not a regular file: ERROR_BAD_FILE_TYPE (222), and nothing is read.
    {"Directory", [](const std::string& dir) { return dir; }, 222},
    {"FifoWithoutWriter",
     [](const std::string& dir) {
         std::string path = dir + "/fifo";
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
         return path;
     },
     222},
    {"DevZero", [](const std::string&) { return std::string("/dev/zero"); }, 222},
    // Over 1 GiB: ERROR_FILE_TOO_LARGE (223); a sparse file, so the bound is
    // decided before anything is read.
    {"LargerThanTheBound",
     [](const std::string& dir) {
         std::string path = WriteSet(dir + "/big.txt", "device\n");
         EXPECT_EQ(truncate(path.c_str(), (off_t(1) << 30) + 1), 0) << std::strerror(errno);
         return path;
     },
     223},
    // Text that does not parse: ERROR_INVALID_DATA (13).
    {"LongUnknownLine", [](const std::string& dir) { return WriteSet(dir + "/set.txt", kLongWord + "\n"); }, 13},
    // Its escapes give a control byte and a line feed, which the message
    // must not carry as they are.
    {"LongFieldWithoutValue",
     [](const std::string& dir) { return WriteSet(dir + "/set.txt", "device \"\\x1b\\n\"" + kLongWord + "\n"); }, 13},
    {"LongUnknownField",
     [](const std::string& dir) { return WriteSet(dir + "/set.txt", "device " + kLongWord + "=1\n"); }, 13},
    // Within the size bound, but the text alone takes four times the memory
    // the run may have: ERROR_NOT_ENOUGH_MEMORY (8), as the system's own
    // opening, not an abort. Sparse, so it costs nothing to make.
    {"MoreThanMemoryHolds",
     [](const std::string& dir) {
         std::string path = WriteSet(dir + "/huge.txt", "device\n");
         EXPECT_EQ(truncate(path.c_str(), off_t(1) << 30), 0) << std::strerror(errno);
         return path;
     },
     8, rlim_t(256) << 20},
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

class BadDeviceSetFile : public ::testing::TestWithParam<BadFileCase> {};

// The opening fails: nothing on standard output, the code as exit status,
// one short line on standard error, and no walk.
TEST_P(BadDeviceSetFile, FailsTheOpeningWithOneShortLine)
{
    const BadFileCase& c = GetParam();
    if (c.addressSpace != 0 && kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer reserves terabytes of shadow memory, so no bound on the address space "
                        "lets the program start";
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = c.make(dir.Path());
    RunResult run = RunInstallerIn(dir, path, {}, false, -1, c.addressSpace);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.calls.size(), 1u);
    EXPECT_EQ(run.calls[0].rfind("SetupDiGetClassDevsA ", 0), 0u) << run.calls[0];
    EXPECT_LT(run.err.size(), 200 + path.size()) << run.err.substr(0, 200);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err.substr(0, 200);
    EXPECT_EQ(run.err.rfind("QIV_DEVICE_SET: ", 0), 0u) << run.err.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Installer, BadDeviceSetFile, ::testing::ValuesIn(kBadFileCases),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// --- What a malformed line is reported as ---------------------------------

struct MessageCase {
    const char* name;
    std::string deviceSet;
    std::string message;  // what follows "QIV_DEVICE_SET: <path>: " on standard error
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

std::string ManyWords(const std::string& first, const std::string& word, size_t count)
{
    std::string line = first;
    line.reserve(first.size() + count * (word.size() + 1));
    for (size_t i = 0; i < count; ++i)
        line += " " + word;
    return line;
}

const MessageCase kMessageCases[] = {
    // The line is checked as it is split: the first word that does not fit
    // is the one named, however many follow.
    {"LongLineOfBadWords", ManyWords("device", "a", 2 << 20) + "\n", "line 1: field without '=': a"},
    {"FirstBadFieldAfterGoodOnes",
     "# devices\n\ndevice location=\"QIVMatrix\"\ndevice drivers=ok zz=1 yy=2 location=\"x\" location=\"y\"\n",
     "line 4: unknown field zz"},
    {"SecondLocation", "device\r\ndevice location-raw=\"a\" location=\"b\" install=0\r\n",
     "line 2: more than one location"},
    // A malformed quoted part anywhere on the line is the line's error, also
    // after a word that does not fit.
    {"QuotingErrorAfterABadWord", ManyWords("device", "zz", 1000) + " location=\"\\q\"\n",
     "line 1: unknown escape \\q"},
    {"UnknownLineBeforeItsQuotingIsChecked", "bogus \"unterminated\n", "line 1: unterminated quoted text"},
    {"CodeLineWithTwoCodes", "device\nopen-fails 5 6\n", "line 2: open-fails wants one non-zero error code"},
    {"CodeLineWithoutCode", "destroy-fails\n", "line 1: destroy-fails wants one non-zero error code"},
    {"UnknownLine", "devices location=\"x\"\n", "line 1: unknown line devices"},
};

class MalformedLine : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MalformedLine, IsReportedAtTheOpening)
{
    const MessageCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = WriteSet(dir.Path() + "/set.txt", c.deviceSet);
    RunResult run = RunInstallerIn(dir, path, {}, false, -1);
    EXPECT_EQ(run.err, "QIV_DEVICE_SET: " + path + ": " + c.message + "\n");
    EXPECT_EQ(run.exitCode, 13);
    EXPECT_EQ(run.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Installer, MalformedLine, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

}  // namespace
