#include "platform/processes.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/cp1252.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/read_cache.h"

extern char** environ;

namespace win {

namespace fs = std::filesystem;

namespace {

// A started child, reaped once and its exit code kept. Its pidfd lets a wait sleep until
// the child ends; without one (an old kernel) waits look every few milliseconds.
struct Process : HandleObject {
    pid_t pid = 0;
    int pidfd = -1;
    std::mutex mutex;
    std::optional<DWORD> exitCode;
    std::optional<DWORD> terminateCode;
    ~Process() override;
};

Process::~Process() {
    if (pidfd >= 0) ::close(pidfd);
    if (exitCode) return;
    // Nobody waits for the child any more: reap it when it ends, so it leaves no zombie.
    try {
        std::thread([pid = pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
    }
}

std::shared_ptr<Process> FindProcess(HANDLE h) {
    auto p = FindHandleAs<Process>(HandleKind::Process, h);
    if (!p) SetLastError(ERROR_INVALID_HANDLE);
    return p;
}

HANDLE Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

DWORD ExitCodeOf(int status, std::optional<DWORD> terminateCode) {
    if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
    int sig = WTERMSIG(status);
    if (sig == SIGKILL && terminateCode) return *terminateCode;
    return static_cast<DWORD>(128 + sig);
}

// True once the child has ended, its exit code collected; the caller holds p.mutex.
bool ReapedLocked(Process& p) {
    if (!p.exitCode) {
        int status = 0;
        pid_t r = ::waitpid(p.pid, &status, WNOHANG);
        if (r == p.pid) p.exitCode = ExitCodeOf(status, p.terminateCode);
        // Reaped elsewhere (a parent that left SIGCHLD ignored): ended, its code lost.
        else if (r < 0 && errno == ECHILD) p.exitCode = 0;
        // What the program wrote is read afresh, even within a read run.
        if (p.exitCode) NoteOutsideWriter();
    }
    return p.exitCode.has_value();
}

bool Reaped(Process& p) {
    std::lock_guard lock(p.mutex);
    return ReapedLocked(p);
}

// Sleeps until the child ends or `ms` milliseconds pass (-1: no limit).
void AwaitExit(const Process& p, long long ms) {
    if (p.pidfd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms < 0 ? 10 : std::min(ms, 10LL)));
        return;
    }
    pollfd fd{p.pidfd, POLLIN, 0};
    ::poll(&fd, 1, ms < 0 ? -1 : static_cast<int>(std::min<long long>(ms, INT_MAX)));
}

// The spawn settings: no open file but the standard streams is passed on, and the program
// begins with default signal handling whatever the caller ignores or blocks.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    explicit SpawnSetup(const fs::path& workingDir) {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attr);
        if (!workingDir.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
        ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attr, &none);
        ::posix_spawnattr_setsigdefault(&attr, &all);
        ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        ::posix_spawnattr_destroy(&attr);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

DWORD SpawnError(int err) { return err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : ErrorFromErrno(err); }

// The folders a bare program name is looked for in: the program folder, then $PATH.
std::vector<std::string> SearchFolders() {
    std::vector<std::string> folders{ProgramFolder()};
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        std::size_t cut = std::min(rest.find(':'), rest.size());
        if (cut > 0) folders.push_back(WindowsPath(fs::path(rest.substr(0, cut))));
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
    return folders;
}

// The host file of a program name, completed with ".exe" when it has no extension.
fs::path ProgramHostFile(std::string_view name) {
    std::string file(name);
    std::size_t sep = file.find_last_of("\\/:");
    if (file.find('.', sep == std::string::npos ? 0 : sep + 1) == std::string::npos) file += ".exe";
    if (sep != std::string::npos) return ProgramFileHostPath(file);
    std::error_code ec;
    for (const std::string& folder : SearchFolders()) {
        if (folder.empty()) continue;
        fs::path host = ProgramFileHostPath(folder + "\\" + file);
        if (fs::is_regular_file(host, ec)) return host;
    }
    return {};
}

// The head of a command line (quoted, or up to the first blank) and the rest after the
// blanks that follow it.
std::pair<std::string, std::string> SplitCommandLine(std::string_view line) {
    constexpr std::string_view kBlanks = " \t";
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    std::size_t end = 0;
    std::string head;
    if (!line.empty() && line[0] == '"') {
        std::size_t close = std::min(line.find('"', 1), line.size());
        head = line.substr(1, close - 1);
        end = std::min(close + 1, line.size());
    } else {
        end = std::min(line.find_first_of(kBlanks), line.size());
        head = line.substr(0, end);
    }
    line.remove_prefix(end);
    line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
    return {head, std::string(line)};
}

// The value of one variable in a /proc/<pid>/environ file, empty when unset.
std::string EnvironmentValue(const fs::path& file, std::string_view name) {
    std::ifstream in(file, std::ios::binary);
    std::string entry;
    while (std::getline(in, entry, '\0'))
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
            return entry.substr(name.size() + 1);
    return {};
}

// The process of a /proc entry, when it is one of the same user's with a readable
// executable.
std::optional<ProcessEntry> ReadProcess(const fs::path& dir) {
    std::string leaf = dir.filename().string();
    struct stat st {};
    if (leaf.find_first_not_of("0123456789") != std::string::npos || ::stat(dir.c_str(), &st) != 0 ||
        st.st_uid != ::geteuid())
        return std::nullopt;
    std::error_code ec;
    std::string exe = fs::read_symlink(dir / "exe", ec).string();
    if (ec || exe.empty()) return std::nullopt;
    constexpr std::string_view kDeleted = " (deleted)";  // the file was replaced since
    if (exe.size() > kDeleted.size() && exe.compare(exe.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        exe.resize(exe.size() - kDeleted.size());
    ProcessEntry e;
    e.pid = static_cast<DWORD>(std::stoul(leaf));
    e.exe = exe;
    e.name = WindowsLeafName(e.exe.parent_path(), e.exe.filename().string());
    e.runtimeDir = EnvironmentValue(dir / "environ", "XDG_RUNTIME_DIR");
    return e;
}

// The variable that hands a started program its show command.
constexpr std::string_view kShowVariable = "QM_SHOW_WINDOW";

// This process's environment for a started program: the show command it was given, none
// of its starter's.
std::vector<std::string> ChildEnvironment(int showCommand) {
    std::vector<std::string> entries;
    const std::string prefix = std::string(kShowVariable) + "=";
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).substr(0, prefix.size()) != prefix) entries.emplace_back(*e);
    if (showCommand != SW_SHOWDEFAULT) entries.push_back(prefix + std::to_string(showCommand));
    return entries;
}

}  // namespace

int StartupShowCommand() {
    const char* value = std::getenv(std::string(kShowVariable).c_str());
    if (value == nullptr) return SW_SHOWDEFAULT;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && n >= 0 && n <= SW_SHOWDEFAULT ? static_cast<int>(n) : SW_SHOWDEFAULT;
}

HANDLE StartHostProgram(const fs::path& program, const std::vector<std::string>& hostArgs,
                        const fs::path& hostWorkingDir, int showCommand) {
    std::error_code ec;
    if (!hostWorkingDir.empty() && !fs::is_directory(hostWorkingDir, ec)) return Fail(ERROR_DIRECTORY);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), hostArgs.begin(), hostArgs.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(showCommand);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    SpawnSetup setup(hostWorkingDir);
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), envp.data());
    if (rc != 0) return Fail(SpawnError(rc));
    NoteOutsideWriter();
    auto p = std::make_shared<Process>();
    p->pid = pid;
    p->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // -1 on a kernel without it
    return AddHandle(HandleKind::Process, p);
}

HANDLE StartProgram(const std::string& winProgramPath, const std::vector<std::string>& args,
                    const std::string& winWorkingDir, int showCommand) {
    std::error_code ec;
    fs::path program = ProgramHostFile(winProgramPath);
    if (!program.empty() && !fs::is_directory(program.parent_path(), ec)) return Fail(ERROR_PATH_NOT_FOUND);
    if (program.empty() || !fs::is_regular_file(program, ec)) return Fail(ERROR_FILE_NOT_FOUND);
    fs::path workingDir = winWorkingDir.empty() ? fs::path() : HostPath(winWorkingDir);
    if (!winWorkingDir.empty() && workingDir.empty()) return Fail(ERROR_DIRECTORY);
    std::vector<std::string> hostArgs;
    for (const std::string& a : args) hostArgs.push_back(Cp1252ToUtf8(a));
    return StartHostProgram(program, hostArgs, workingDir, showCommand);
}

fs::path FindHostProgram(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    std::error_code ec;
    while (!rest.empty()) {
        std::size_t cut = std::min(rest.find(':'), rest.size());
        // Relative entries (the empty one included) would depend on the current folder.
        fs::path folder(rest.substr(0, cut));
        fs::path candidate = folder / name;
        if (folder.is_absolute() && fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
    return {};
}

HANDLE CreateProcess(const char* applicationName, const char* commandLine, const char* currentDirectory,
                     int showCommand) {
    auto [head, rest] = SplitCommandLine(commandLine != nullptr ? commandLine : "");
    std::string program = applicationName != nullptr ? applicationName : head;
    if (program.empty()) return Fail(ERROR_INVALID_PARAMETER);
    std::vector<std::string> args;
    if (!rest.empty()) args.push_back(rest);
    return StartProgram(program, args, currentDirectory != nullptr ? currentDirectory : "", showCommand);
}

std::string JoinedCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        if (argv[i] == kHostPathArgument && i + 1 < argc) line += WindowsPath(fs::absolute(argv[++i]));
        else line += Utf8ToCp1252(argv[i]);
    }
    return line;
}

DWORD WaitForSingleObject(HANDLE process, DWORD ms) {
    auto p = FindProcess(process);
    if (!p) return WAIT_FAILED;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (!Reaped(*p)) {
        long long left = -1;
        if (ms != INFINITE) {
            left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return WAIT_TIMEOUT;
        }
        AwaitExit(*p, left);
    }
    return WAIT_OBJECT_0;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
    auto p = FindProcess(process);
    if (!p) return FALSE;
    if (exitCode == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
    *exitCode = Reaped(*p) ? *p->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    auto p = FindProcess(process);
    if (!p) return FALSE;
    // Under the lock the child cannot be reaped meanwhile, so its pid is still its own.
    std::lock_guard lock(p->mutex);
    if (ReapedLocked(*p)) return Refuse(ERROR_ACCESS_DENIED);
    p->terminateCode = exitCode;
    return ::kill(p->pid, SIGKILL) == 0 ? TRUE : Refuse(ErrorFromErrno(errno));
}

BOOL CloseProcessHandle(HANDLE process) {
    return RemoveHandle(HandleKind::Process, process) ? TRUE : Refuse(ERROR_INVALID_HANDLE);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

std::vector<ProcessEntry> RunningProcesses() {
    std::vector<ProcessEntry> list;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec))
        if (auto entry = ReadProcess(it->path())) list.push_back(std::move(*entry));
    return list;
}

bool IsProgramRunning(std::string_view exeName) {
    auto list = RunningProcesses();
    return std::any_of(list.begin(), list.end(), [&](const ProcessEntry& e) { return EqualNoCase(e.name, exeName); });
}

}  // namespace win
