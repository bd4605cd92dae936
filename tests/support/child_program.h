// Runs of a program as a child process in tests: bounded in time, with its
// output in files, and the files read back whole.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace qivtest {

struct ChildExit {
    bool ended = false;   // false: killed at the deadline
    int exitCode = -1;    // -1 when it did not exit by itself
};

// Waits for a started child at most timeout; past it the child is killed
// and counts as not ended.
ChildExit WaitForChild(pid_t pid, std::chrono::milliseconds timeout);

// Runs exe with args and the extra environment ("NAME=value"); standard
// output and standard error go to the given files (an empty path: inherited),
// standard input reads nothing.
ChildExit RunChild(const std::string& exe, const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& outPath, const std::string& errPath, std::chrono::milliseconds timeout);

// The whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace qivtest
