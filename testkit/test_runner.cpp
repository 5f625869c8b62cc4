// qm_test_runner: how CTest runs the GoogleTest executables. Starting a sanitized test
// executable costs about a second, more than most cases take, so a batch of suites runs in
// one process and each case still gets a CTest test and result of its own:
//   list  <exe> <listing> ...          lists the executables' cases, all at once
//   group <folder> <exe> <filter>      runs the batch's suites (a GoogleTest filter),
//                                      recording each case (case_results.h); fails only
//                                      when the process ended badly beyond its cases (a
//                                      leak report, a crash after the last case)
//   result <folder> <exe> <case>       the case's result from its batch's run; a case the
//                                      run did not finish runs again on its own, unless it
//                                      was its batch's only case; a skipped case exits
//                                      kSkipped (CTest's SKIP_RETURN_CODE)
// Each case of the suites listed in cmake/IsolatedSuites.txt is a batch of its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A case that prints nothing and ends nothing for this long counts as hung.
constexpr auto kCaseSilence = std::chrono::seconds(240);
constexpr auto kListingTimeout = std::chrono::seconds(60);
constexpr int kListingTries = 3;
constexpr int kSkipped = 77;

struct Exit {
    bool signaled = false;
    int value = 0;
};

// Starts `argv` with its output into `output` (both streams; none when -1) and the
// extra environment entries.
pid_t Start(const std::vector<std::string>& argv, int output, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output, 1);
        posix_spawn_file_actions_adddup2(&actions, output, 2);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

Exit Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".part";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}

// ---- list ----

// One executable's listing into `listing`, else its failures into `listing`.error.
void ListOne(const std::string& exe, const fs::path& listing) {
    std::string failures;
    for (int attempt = 1; attempt <= kListingTries; ++attempt) {
        const fs::path out = listing.string() + ".out";
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t pid = Start({exe, "--gtest_list_tests"}, fd, {});
        ::close(fd);
        bool done = false;
        Exit exit;
        for (const auto deadline = Clock::now() + kListingTimeout; pid > 0 && Clock::now() < deadline;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                exit = WIFSIGNALED(status) ? Exit{true, WTERMSIG(status)} : Exit{false, WEXITSTATUS(status)};
                done = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid > 0 && !done) {
            ::kill(pid, SIGKILL);
            Wait(pid);
        }
        if (done && !exit.signaled && exit.value == 0) {
            fs::rename(out, listing);
            fs::remove(listing.string() + ".error");
            return;
        }
        failures += "try " + std::to_string(attempt) + ": " +
                    (pid <= 0 ? std::string("could not start")
                     : !done  ? std::string("no list within 60 s")
                              : (exit.signaled ? "signal " : "exit ") + std::to_string(exit.value)) +
                    "\n" + Read(out);
    }
    WriteWhole(listing.string() + ".error", failures);
}

int List(int argc, char** argv) {
    std::vector<std::pair<std::string, fs::path>> work;
    for (int i = 2; i + 1 < argc; i += 2) work.emplace_back(argv[i], argv[i + 1]);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    const unsigned count =
        std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), static_cast<unsigned>(work.size())));
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back([&] {
            for (std::size_t i; (i = next++) < work.size();) ListOne(work[i].first, work[i].second);
        });
    for (auto& t : threads) t.join();
    return 0;
}

// ---- group ----

int Judge(const fs::path& folder);

// Runs the cases of `filter` with their output and results in `folder`; waits, killing
// the process when a case stays silent too long; records how it ended, then judges the end.
int Group(const fs::path& folder, const std::string& exe, const std::string& filter) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteWhole(folder / "filter", filter + "\n");
    // The readers run without a working folder of their own; one that runs its case again
    // runs it where the batch ran.
    WriteWhole(folder / "cwd", fs::current_path().string());
    const fs::path output = folder / "output", results = folder / "results";
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    const pid_t pid = Start({exe, "--gtest_filter=" + filter}, fd, {"QM_TEST_RESULTS=" + results.string()});
    ::close(fd);
    if (pid < 0) {
        WriteWhole(folder / "status", "unstarted\n");
        return Judge(folder);
    }
    auto lastChange = Clock::now();
    std::uintmax_t lastSize = 0;
    while (true) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            const std::string text = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                         : "exit " + std::to_string(WEXITSTATUS(status));
            WriteWhole(folder / "status", text + "\n");
            return Judge(folder);
        }
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(results, ec) + fs::file_size(output, ec);
        if (size != lastSize) {
            lastSize = size;
            lastChange = Clock::now();
        } else if (Clock::now() - lastChange > kCaseSilence) {
            ::kill(pid, SIGKILL);
            Wait(pid);
            WriteWhole(folder / "status", "hung\n");
            return Judge(folder);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// ---- result, end ----

struct CaseRecord {
    std::optional<long long> start, end;
    std::string outcome;
};

std::map<std::string, CaseRecord> ReadResults(const fs::path& folder, std::string* lastStarted) {
    std::map<std::string, CaseRecord> cases;
    std::istringstream lines(Read(folder / "results"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        for (std::size_t at = 0, tab; at <= line.size(); at = tab + 1) {
            tab = line.find('\t', at);
            if (tab == std::string::npos) tab = line.size();
            f.push_back(line.substr(at, tab - at));
        }
        if (f.size() == 3 && f[0] == "START") {
            cases[f[1]].start = std::atoll(f[2].c_str());
            if (lastStarted != nullptr) *lastStarted = f[1];
        } else if (f.size() == 4 && f[0] == "END") {
            cases[f[1]].end = std::atoll(f[3].c_str());
            cases[f[1]].outcome = f[2];
        }
    }
    return cases;
}

// Runs the case again on its own, where its batch ran, and ends as it did.
[[noreturn]] void RunAlone(const fs::path& folder, const std::string& exe, const std::string& name, const char* why) {
    std::printf("%s; running it on its own:\n", why);
    std::fflush(stdout);
    std::error_code ec;
    fs::current_path(Read(folder / "cwd"), ec);
    const fs::path output = folder / ("alone-" + std::to_string(::getpid()));
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = Start({exe, "--gtest_filter=" + name}, fd, {});
    ::close(fd);
    if (pid < 0) {
        std::printf("cannot start %s: %s\n", exe.c_str(), std::strerror(errno));
        std::exit(1);
    }
    const Exit exit = Wait(pid);
    const std::string text = Read(output);
    fs::remove(output, ec);
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (exit.signaled) std::exit(1);
    if (exit.value == 0 && text.find("[  SKIPPED ] " + name) != std::string::npos) std::exit(kSkipped);
    std::exit(exit.value);
}

// A case that was its batch's only one ran in a process of its own already: what that
// process did is its result, with the output from the case's start.
[[noreturn]] void EndedAlone(const fs::path& folder, const std::string& name, std::optional<long long> start) {
    const std::string output = Read(folder / "output");
    const auto from = static_cast<std::size_t>(std::clamp<long long>(start.value_or(0), 0, output.size()));
    const std::string status = Read(folder / "status");
    std::printf("[ RUN      ] %s\n", name.c_str());
    std::fwrite(output.data() + from, 1, output.size() - from, stdout);
    std::printf("[  FAILED  ] %s\n\nIts process ended with \"%s\" before the case did.\n", name.c_str(),
                status.empty() ? "no status" : status.substr(0, status.size() - 1).c_str());
    std::exit(1);
}

int Result(const fs::path& folder, const std::string& exe, const std::string& name) {
    const auto cases = ReadResults(folder, nullptr);
    const auto it = cases.find(name);
    const bool alone = Read(folder / "filter") == name + "\n";
    const bool started = it != cases.end() && it->second.start;
    if (alone && !(started && it->second.end)) EndedAlone(folder, name, started ? it->second.start : std::nullopt);
    if (!started) RunAlone(folder, exe, name, "This case did not run with the other cases of its batch");
    if (!it->second.end)
        RunAlone(folder, exe, name, "This case ended its batch's process (a crash, an exit or a hang)");
    const std::string output = Read(folder / "output");
    const auto from = static_cast<std::size_t>(std::min<long long>(*it->second.start, output.size()));
    const auto to = static_cast<std::size_t>(std::clamp<long long>(*it->second.end, from, output.size()));
    std::printf("[ RUN      ] %s\n", name.c_str());
    std::fwrite(output.data() + from, 1, to - from, stdout);
    if (it->second.outcome == "PASS") {
        std::printf("[       OK ] %s\n", name.c_str());
        return 0;
    }
    if (it->second.outcome == "SKIP") {
        std::printf("[  SKIPPED ] %s\n", name.c_str());
        return kSkipped;
    }
    std::printf("[  FAILED  ] %s\n", name.c_str());
    if (alone) return 1;
    std::printf(
        "\nIt ran in one process with the other cases of its batch of suites (%s). "
        "If it passes on its own (%s --gtest_filter=%s), its cases share state with others: "
        "reset that state, or list its suite in cmake/IsolatedSuites.txt.\n",
        folder.c_str(), exe.c_str(), name.c_str());
    return 1;
}

// The batch's process must end as its cases say: 1 when one failed, else 0, and nothing
// reported after the last case. A process a case ended is that case's to report. A
// failure here keeps CTest from reading the cases' results, so it is only for what no
// case can show.
int Judge(const fs::path& folder) {
    std::string lastStarted;
    const auto cases = ReadResults(folder, &lastStarted);
    const std::string status = Read(folder / "status");
    const auto last = cases.find(lastStarted);
    if (last != cases.end() && !last->second.end) return 0;  // the case's own test reports it
    const bool anyFailed =
        std::any_of(cases.begin(), cases.end(), [](const auto& c) { return c.second.outcome == "FAIL"; });
    const std::string output = Read(folder / "output");
    long long tail = 0;
    for (const auto& c : cases) tail = std::max(tail, c.second.end.value_or(0));
    const std::string after = output.substr(static_cast<std::size_t>(std::min<long long>(tail, output.size())));
    const bool reported =
        after.find("Sanitizer") != std::string::npos || after.find("outside their sandbox") != std::string::npos;
    if (status == (anyFailed ? "exit 1\n" : "exit 0\n") && !reported) return 0;
    std::printf("The batch's process ended with \"%s\" after its cases; its last output:\n%s\n",
                status.empty() ? "no status" : status.substr(0, status.size() - 1).c_str(), after.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "list") return List(argc, argv);
    if (mode == "group" && argc == 5) return Group(argv[2], argv[3], argv[4]);
    if (mode == "result" && argc == 5) return Result(argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: qm_test_runner list <exe> <listing> ... | group <folder> <exe> <filter> |"
                 " result <folder> <exe> <case>\n");
    return 2;
}
