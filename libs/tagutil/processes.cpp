// Which Windows runs, starting a program and waiting for it, whether a program runs, text
// widths and the general help entry.
#include <cstring>
#include <string>
#include <string_view>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/tagutil/windows_platform.h"
#include "platform/cp1252.h"
#include "platform/modules.h"
#include "platform/processes.h"
#include "platform/text_metrics.h"

namespace {

// This system answers as a current Windows of the NT family does: platform 2, version 10.0.
constexpr int32_t kMajorVersion = 10;
constexpr int32_t kMinorVersion = 0;

// 1 when a program of that file name runs, 0 when none does, from the process list.
int32_t RunningByName(const char* appname) { return win::IsProgramRunning(appname) ? 1 : 0; }

// The NT family names each running program by its instance name with ".exe" appended, so a
// name without ".exe" never matches.
int32_t IsAppRunningNT(const char* appname) {
    return win::EndsWithNoCase(appname, ".exe") ? RunningByName(appname) : 0;
}

// The Windows 9x process snapshot: here the same process list, matched by the whole name.
int32_t IsAppRunning9x(const char* appname) { return RunningByName(appname); }

}  // namespace

QM_EXPORT int32_t QMAPI GetWindowsPlatform(int32_t* majorVer, int32_t* minorVer) {
    if (majorVer != nullptr) *majorVer = kMajorVersion;
    if (minorVer != nullptr) *minorVer = kMinorVersion;
    return tagutil::kPlatformNT;
}

QM_EXPORT int32_t QMAPI CheckWinPrimitive() {
    win::HMODULE shlwapi = win::LoadLibrary("shlwapi.dll");
    if (shlwapi == 0) return 1;
    const bool hasTreeDelete = win::GetProcAddress(shlwapi, "SHDeleteKeyA") != nullptr;
    win::FreeLibrary(shlwapi);
    return hasTreeDelete ? 0 : 1;
}

// The show state (0x8000 hidden, else the show command) has nothing to act on here: the
// started program shows its own windows. The wait ends when the process has ended.
// The show state's highest bit starts the program hidden; otherwise it is the show command
// of the program's main window.
QM_EXPORT int32_t QMAPI LaunchAndWait(const char* lpCommand, const char* lpPath, int16_t sShow) {
    if (lpCommand == nullptr) return 0;
    const auto state = static_cast<uint16_t>(sShow);
    const int show = (state & 0x8000) != 0 ? win::SW_HIDE : state;
    return qmcommon::ExportGuard(0, [&] {
        win::HANDLE process = win::CreateProcess(nullptr, lpCommand, lpPath, show);
        if (process == 0) return 0;
        win::WaitForSingleObject(process, win::INFINITE);
        win::CloseProcessHandle(process);
        return 1;
    });
}

QM_EXPORT int32_t QMAPI IsAppRunning(const char* appname) {
    if (appname == nullptr) return -1;
    return qmcommon::ExportGuard(-1, [&] {
        switch (GetWindowsPlatform(nullptr, nullptr)) {
            case tagutil::kPlatform9x:
                return IsAppRunning9x(appname);
            case tagutil::kPlatformNT:
                return IsAppRunningNT(appname);
            default:
                return -1;
        }
    });
}

// Measured in the default GUI font: windows carry no device context of their own yet.
QM_EXPORT int32_t QMAPI GetLogicalTextWidth(uint32_t /*hWnd*/, const char* lpcString, int32_t iLen) {
    if (lpcString == nullptr || *lpcString == '\0') return 0;
    std::string_view text(lpcString);
    if (iLen > 0 && static_cast<std::size_t>(iLen) < text.size()) text = text.substr(0, iLen);
    return win::DefaultGuiTextWidth(text);
}

QM_EXPORT int32_t QMAPI QMCallHelp(int32_t arg1, int32_t arg2, int32_t arg3, int32_t arg4) {
    using CallAnyHelp = int32_t (*)(int32_t, int32_t, int32_t, int32_t);
    win::HMODULE help = win::LoadLibrary("QmHtmHlp.dll");
    if (help == 0) return 0;
    auto call = win::ProcAs<CallAnyHelp>(help, "QmCallAnyHelp");
    const int32_t result = call != nullptr ? call(arg1, arg2, arg3, arg4) : 0;
    win::FreeLibrary(help);
    return result;
}
