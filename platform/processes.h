#pragma once
// Processes: starting programs, waiting for them, their exit codes and the list of running
// programs. A program is always started with an argument vector, never through a shell.
// Where Windows hands over one command-line text, the program is the head of the text
// (quoted, or up to the first blank) and the rest of the text is passed as one argument;
// the started program joins its arguments with blanks to get its command line back.
// A program "X.exe" is the host file "X"; texts are Windows-1252 inside and UTF-8 on the
// host, converted at this boundary.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"  // INFINITE
#include "platform/win_types.h"

namespace win {

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD STILL_ACTIVE = 259;

// Show commands of a started program's main window (STARTUPINFO's wShowWindow).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWDEFAULT = 10;

// Starts a program by Windows path with these arguments (argv[1..]) in that working folder
// (the current one when empty), and returns its process handle. A name without a folder
// part is looked for in the program folder, then along $PATH; a name without extension
// is completed with ".exe". The new process inherits the environment and the standard
// streams, no other open files. 0 with ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND for a
// missing folder, ERROR_DIRECTORY for a missing working folder, or what the start failed
// with.
// `showCommand` is what the program's main window starts as (StartupShowCommand there);
// a program started with SW_HIDE shows no window until it asks for one.
HANDLE StartProgram(const std::string& winProgramPath, const std::vector<std::string>& args,
                    const std::string& winWorkingDir = {}, int showCommand = SW_SHOWDEFAULT);

// StartProgram for a host program with host (UTF-8) arguments, for host tools such as
// xdg-open that take host file names.
HANDLE StartHostProgram(const std::filesystem::path& program, const std::vector<std::string>& hostArgs,
                        const std::filesystem::path& hostWorkingDir = {}, int showCommand = SW_SHOWDEFAULT);

// The show command this process was started with (GetStartupInfo's wShowWindow):
// SW_SHOWDEFAULT unless its starter asked for another.
int StartupShowCommand();

// The host program of that name (a bare file name) along the absolute folders of $PATH: the
// first executable regular file; empty when none is.
std::filesystem::path FindHostProgram(std::string_view name);

// CreateProcess in the form the system uses: the program is `applicationName` when given,
// else the head of `commandLine`; the rest of the command line after its head and the
// blanks that follow is the one argument. Returns the process handle (in place of the
// PROCESS_INFORMATION record), 0 with the last error set when the program cannot start.
// `showCommand` stands for STARTUPINFO's wShowWindow.
HANDLE CreateProcess(const char* applicationName, const char* commandLine, const char* currentDirectory,
                     int showCommand = SW_SHOWDEFAULT);

// The argument before a host file name that the desktop hands a program (the desktop
// entries of desktop_types.h pass "--host-path <file>").
inline constexpr std::string_view kHostPathArgument = "--host-path";

// The command line of a program started as above: its arguments after argv[0] joined with
// blanks, in Windows-1252; a host file name after kHostPathArgument stands as its Windows
// path, the marker itself left out.
std::string JoinedCommandLine(int argc, char** argv);

// WaitForSingleObject on a process: WAIT_OBJECT_0 once it has ended, WAIT_TIMEOUT when it
// still runs after `ms` milliseconds (INFINITE waits as long as it takes), WAIT_FAILED
// with ERROR_INVALID_HANDLE for a handle that is not a process.
DWORD WaitForSingleObject(HANDLE process, DWORD ms);

// GetExitCodeProcess: STILL_ACTIVE while the process runs, then its exit code (the code
// given to TerminateProcess when ended so, 128 + the signal when a signal ended it).
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// TerminateProcess: ends the process at once with that exit code; FALSE with
// ERROR_ACCESS_DENIED when it has already ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Closes a process handle; the process itself runs on. CloseHandle dispatches here for
// process handles.
BOOL CloseProcessHandle(HANDLE process);

// GetCurrentProcessId.
DWORD GetCurrentProcessId();

// A running program of the same user, as the process snapshot lists it.
struct ProcessEntry {
    DWORD pid = 0;
    std::filesystem::path exe;  // host file of the executable
    std::string name;           // Windows file name: "Quillmark32.exe" for the program folder's
    std::string runtimeDir;     // its XDG_RUNTIME_DIR, empty when it has none
};

// The running processes of the same user, from /proc.
std::vector<ProcessEntry> RunningProcesses();

// Whether a process of the same user runs the program of that Windows file name
// ("QMEditor.exe"), compared without case.
bool IsProgramRunning(std::string_view exeName);

}  // namespace win
