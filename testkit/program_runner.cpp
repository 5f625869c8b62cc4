/*
 * Runs a program as a child process with its output caught, and lays out private copies of the
 * built program folder. RunProgram spawns the child, drains its two pipes until they close or time
 * runs out, then reaps it and turns its wait status into an exit code. MakeProgramFolder fills a
 * folder from the built one and then from the shipped data. OwnProgramFolder points QM_PROGRAM_DIR
 * at such a copy for its lifetime, resetting the platform state after each change of that
 * variable.
 */
#include "testkit/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/state.h"
#include "testkit/golden.h"

extern char** environ;

namespace testkit {

namespace fs = std::filesystem;

// Inherited entries whose name is in extra are dropped before extra is appended, so each of its
// names occurs once: PATH=/bin with an extra PATH of /x leaves only PATH=/x. An empty value sets
// the variable to empty; it does not unset it.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (extra.count(name) == 0) env.push_back(entry);
    }
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

namespace {

// The pointers lead into the strings of texts, which must outlive them unchanged. The closing null
// marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (auto& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Reads both pipes until they close or the deadline passes; false on timeout.
bool Drain(int outFd, int errFd, RunResult& result, std::chrono::steady_clock::time_point deadline) {
    // Both pipes are watched together: reading one to its end first could leave the child blocked
    // on the other once that is full.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        // Worked out anew each round, so steady output cannot stretch the deadline. A remainder
        // under one millisecond rounds down to 0 and counts as a timeout.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buf[4096];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors, so a finished pipe keeps its slot without
                // waking the loop again. The descriptor itself is closed by RunProgram.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    return true;
}

}  // namespace

RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args, const RunOptions& options) {
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the original pipe ends out of the child's program; the copies that dup2
    // makes at 1 and 2 do not carry the flag.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The folder changes before the program is executed, so a relative program path is looked up
    // from workingDir.
    if (!options.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = EnvironmentWith(options.env);
    auto argvP = Pointers(argv);
    auto envP = Pointers(env);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argvP.data(), envP.data());
    // The parent's write ends are closed next, before draining: a pipe reports its end only when
    // no write end is left open.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    RunResult result;
    if (rc != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        // posix_spawn returns the error number itself, so rc is used here and not errno.
        result.err = std::string("spawn failed: ") + std::strerror(rc);
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + options.timeout;
    if (!Drain(outPipe[0], errPipe[0], result, deadline)) {
        // Output read so far is kept. The kill lets the waitpid below return.
        result.timedOut = true;
        ::kill(pid, SIGKILL);
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A death by signal is given as 128 plus its number, so SIGKILL (9) after a timeout gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

fs::path BuiltProgramFolder() {
    const char* dir = std::getenv("QM_PROGRAM_DIR");
    return dir != nullptr ? fs::path(dir) : fs::path{};
}

fs::path TestProgramFolder() {
    std::error_code ec;
    // If the link cannot be read, the path is empty and so is the result.
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

namespace {

// The shipped data files the built folder lacks come back in the copy: a first start run
// against the built folder moves the reference list out of it, and a build of single
// targets does not copy the data again.
void AddMissingShippedData(const fs::path& where) {
    const fs::path data = SourcePath("data");
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const fs::path target = where / fs::relative(entry.path(), data);
        if (entry.is_directory()) fs::create_directories(target);
        else if (!fs::exists(target)) fs::copy_file(entry.path(), target);
    }
}

}  // namespace

fs::path MakeProgramFolder(const fs::path& where) {
    fs::create_directories(where);
    for (const auto& entry : fs::recursive_directory_iterator(BuiltProgramFolder())) {
        fs::path target = where / fs::relative(entry.path(), BuiltProgramFolder());
        if (entry.is_directory()) {
            fs::create_directories(target);
            continue;
        }
        std::error_code ec;
        // Binaries are linked, data files copied, so a test may change its data freely.
        bool binary = ::access(entry.path().c_str(), X_OK) == 0 || entry.path().extension() == ".so";
        if (binary) fs::create_hard_link(entry.path(), target, ec);
        // A link that fails, as across file systems, falls back to a copy.
        if (!binary || ec) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
    AddMissingShippedData(where);
    return where;
}

OwnProgramFolder::OwnProgramFolder(const fs::path& where) : path_(MakeProgramFolder(where)) {
    env_.emplace().Set("QM_PROGRAM_DIR", path_.string());
    win::ResetPlatformState();
}

OwnProgramFolder::~OwnProgramFolder() {
    // The earlier program folder back first, so that the reset is to the folder in force.
    env_.reset();
    win::ResetPlatformState();
}

void OwnProgramFolder::Put(const std::string& name, const fs::path& source) const {
    // The old name goes first: it may be a hard link to the built file, which must not be written
    // through, and copy_file without options refuses an existing target.
    fs::remove(path_ / name);
    fs::copy_file(source, path_ / name);
}

// Only this folder's name is removed; a built file linked to it stays.
void OwnProgramFolder::Remove(const std::string& name) const { fs::remove(path_ / name); }

}  // namespace testkit
