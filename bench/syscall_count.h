#pragma once
// The system calls of a benchmark's timed part, run once more with strace attached to the
// process (and its threads and children) for that part alone: stat-type calls (stat, lstat,
// fstat, newfstatat, statx), opens (open, openat, openat2, creat) and every call. Without
// strace, or where the process may not be traced, the part is not counted.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

struct SyscallCounts {
    double stats = 0;
    double opens = 0;
    double all = 0;
};

namespace detail {

// Whether a tracer is attached to this process, from its status file.
inline bool Traced() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
    return false;
}

// The calls of a summary strace -c wrote: rows of "% time, seconds, usecs/call, calls,
// [errors,] syscall" between the dashed rules.
inline std::optional<SyscallCounts> ReadSummary(const std::string& file) {
    static const std::set<std::string> kStats{"stat", "lstat", "fstat", "newfstatat", "statx", "fstatat64"};
    static const std::set<std::string> kOpens{"open", "openat", "openat2", "creat"};
    std::ifstream in(file);
    std::string line;
    int rules = 0;
    SyscallCounts counts;
    while (std::getline(in, line)) {
        if (line.rfind("------", 0) == 0) {
            ++rules;
            continue;
        }
        if (rules != 1) continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        if (row.size() < 5) continue;
        const double calls = std::stod(row[3]);
        counts.all += calls;
        if (kStats.count(row.back()) != 0) counts.stats += calls;
        if (kOpens.count(row.back()) != 0) counts.opens += calls;
    }
    if (rules < 1) return std::nullopt;
    return counts;
}

}  // namespace detail

// Runs `part` once with strace counting its calls; nothing when it could not be counted
// (the part then does not run).
template <class Part>
std::optional<SyscallCounts> CountSyscalls(Part&& part) {
    const char* base = getenv("TMPDIR");
    std::string file = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/qm-strace-XXXXXX";
    const int fd = mkstemp(file.data());
    if (fd < 0) return std::nullopt;
    close(fd);
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string self = std::to_string(getpid());
    std::vector<std::string> words{"strace", "-f", "-c", "-qq", "-o", file, "-p", self};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t tracer = 0;
    if (posix_spawnp(&tracer, "strace", nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (!detail::Traced()) {
        if (waitpid(tracer, &status, WNOHANG) == tracer || std::chrono::steady_clock::now() > deadline) {
            kill(tracer, SIGKILL);
            waitpid(tracer, &status, 0);
            unlink(file.c_str());
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    part();
    kill(tracer, SIGINT);
    waitpid(tracer, &status, 0);
    std::optional<SyscallCounts> counts = detail::ReadSummary(file);
    unlink(file.c_str());
    return counts;
}

// The counts per unit (a section processed, a page printed).
inline SyscallCounts Per(const SyscallCounts& counts, double units) {
    return {counts.stats / units, counts.opens / units, counts.all / units};
}

// "<what> calls per section: <stats> stat-type, <opens> opens, <all> in all", or that
// they were not counted.
inline void PrintCounts(const char* what, const std::optional<SyscallCounts>& perSection) {
    if (!perSection) {
        std::printf("%s calls per section: not counted (no strace, or the process may not be traced)\n", what);
        return;
    }
    std::printf("%s calls per section: %.1f stat-type, %.1f opens, %.1f in all\n", what, perSection->stats,
                perSection->opens, perSection->all);
}

}  // namespace bench
