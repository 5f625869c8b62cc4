#pragma once
// The anchor of the XML benchmarks: xmllint --noout over the same files, timed in the same
// run (the best of three).
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

inline double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds of one xmllint run over the files; -1 when xmllint cannot be started.
inline double XmllintOnceMs(const std::vector<std::string>& files) {
    std::vector<char*> argv{const_cast<char*>("xmllint"), const_cast<char*>("--noout")};
    for (const std::string& file : files) argv.push_back(const_cast<char*>(file.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

inline double XmllintMs(const std::vector<std::string>& files) {
    double best = XmllintOnceMs(files);
    for (int run = 0; run < 2; ++run) {
        const double again = XmllintOnceMs(files);
        if (again >= 0 && again < best) best = again;
    }
    return best;
}

}  // namespace bench
