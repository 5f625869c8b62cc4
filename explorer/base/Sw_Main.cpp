/*
 * Runs the program's start-up. Main first deals with an instance that is already running, then
 * sets the global values in StartValues and BuildValues, and last lets ShowWindows put up the
 * windows. The steps share the record of Startup::Globals, and later ones read what earlier ones
 * stored, above all the program folder and file name. An error in the first two groups ends
 * start-up with a message, while the steps in ShowWindows are run through Continuing, which drops
 * the failed step and goes on.
 */
#include "explorer/base/Sw_Main.h"

#include <cctype>
#include <cstdint>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/clock.h"
#include "platform/find.h"
#include "platform/instance.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace Sw {

namespace {

namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;
using DebugTrace::TraceScope;

constexpr int kMaxPath = 260;
constexpr std::int16_t kFirstCopyrightYear = 2009;
constexpr int kErrDllLoad = 48;

// VB's End: leaves start-up at once, with no further trace lines.
struct EndProgram {};

// The Windows path of the program file.
std::string ProgramFile() {
    const StartupGlobals& g = Startup::Globals();
    return g.sProgramFolder + "\\" + g.sExeName;
}

// The year of the file's date of last change in local time; 0 when it cannot be read.
std::int16_t FileYear(const std::string& path) {
    win::SYSTEMTIME time{};
    return vb::FileDateTime(path, time) ? static_cast<std::int16_t>(time.wYear) : 0;
}

void SetCopyrightYear() {
    StartupGlobals& g = Startup::Globals();
    // Set before the file is read, so that an error raised there still leaves a usable year. An
    // unreadable date counts as 0 and cannot win against 2009.
    g.iCopyrightYear = kFirstCopyrightYear;
    std::int16_t fileYear = FileYear(ProgramFile());
    g.iCopyrightYear = Lib::Max(g.iCopyrightYear, fileYear);
}

// An error that the step does not handle abandons the step; start-up goes on.
template <class Step>
void Continuing(Step&& step) {
    // Catches vb::Error alone; EndProgram and other exceptions pass through to the caller. Err is
    // cleared so that the dropped error does not linger into later steps.
    try {
        step();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        vb::Err().Clear();
    }
}

std::string TrimmedBuffer(std::string buffer) { return Print::MyTrim(std::move(buffer)); }

// The other installation folders that may hold the editor, in the order they are tried.
constexpr const char* kInstallFolders[] = {"E:\\Program Files\\Quillmark", "C:\\Program Files\\Quillmark"};

void FindEditorFolder() {
    StartupGlobals& g = Startup::Globals();
    if (Lib::ExistsFile(g.sProgramFolder + "\\QMEditor.exe")) return;
    // From here on ProgramFile names this file, even when neither folder holds the editor. In that
    // case sProgramFolder keeps its value, and start-up goes on after the message.
    g.sExeName = "Quillmark32.exe";
    for (const char* folder : kInstallFolders) {
        if (Lib::ExistsFile(std::string(folder) + "\\QMEditor.exe")) {
            g.sProgramFolder = folder;
            return;
        }
    }
    ui::CurrentHandler().Beep();
    ui::ShowMessage("Could not find Quillmark Editor (QMEditor.exe)", Startup::AppTitle(),
                    win::MB_OK | win::MB_ICONEXCLAMATION);
}

void PlatformCheck() {
    StartupGlobals& g = Startup::Globals();
    const std::int32_t winType = Q::GetWindowsPlatform_ZZ(g.iWinMajor, g.iWinMinor);
    // Platform 2 is Windows NT and its successors. The second library call is made for the other
    // platforms only, so on NT bWin32Primitive keeps the value it had.
    if (winType == 2) {
        g.bWinNT = true;
    } else {
        g.bWin32Primitive = Q::CheckWinPrimitive_ZZ() != 0;
    }
    DebugTrace::TraceMsg(3, "winType = " + std::to_string(winType), DebugTrace::DATA);
    DebugTrace::TraceMsg(3, std::string("bWinNT = ") + (g.bWinNT ? "True" : "False"), DebugTrace::DATA);
    DebugTrace::TraceMsg(3, std::string("bWin32Primitive = ") + (g.bWin32Primitive ? "-1" : "0"), DebugTrace::DATA);
}

// Puts the Windows 95 variant of the utility library in place of the one that failed to
// load; false when there is no such variant.
bool SwapToWin95Library() {
    StartupGlobals& g = Startup::Globals();
    const std::string folder = g.sProgramFolder + "\\";
    if (!Lib::ExistsFile(folder + "QmTagLib95.dll")) return false;
    g.bWin32Primitive = true;
    // The name QmTagLib.dll has to be free before the variant can take it. The failed library is
    // therefore kept as QmTagLibNT.dll, and an older file of that name is deleted first to make
    // room.
    if (Lib::ExistsFile(folder + "QmTagLib.dll")) {
        if (Lib::ExistsFile(folder + "QmTagLibNT.dll"))
            Tools::DeleteFiles(folder + "QmTagLibNT.dll", 0, Startup::AppTitle());
        Lib::MoveFile(folder + "QmTagLib.dll", folder + "QmTagLibNT.dll");
    }
    Lib::MoveFile(folder + "QmTagLib95.dll", folder + "QmTagLib.dll");
    return true;
}

}  // namespace

// Looks for a whole word, without regard to letter case: "job.sec TRACE" asks for the trace, "/t"
// and "tracing" do not. Two blanks in a row give an empty word, which matches nothing, and a
// trailing blank gives one last empty word.
bool TraceRequested(const std::string& commandLine) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t blank = commandLine.find(' ', from);
        std::string word = commandLine.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (word == "t" || word == "trace") return true;
        if (blank == std::string::npos) return false;
        from = blank + 1;
    }
}

bool ActivatePrevInstance(win::SingleInstance& instance) {
    TraceScope scope(3, "SW:Function ActivatePrevInstance()");
    const std::string title = Startup::AppTitle();
    // The title is changed before the search for the running instance and put back only when none
    // was activated. After a success it stays changed, as Main then returns at once.
    Startup::AppTitle() = "unwanted instance";
    if (instance.ActivateRunning()) return true;
    Startup::AppTitle() = title;
    return false;
}

void GetSoftwareExecutableNameAndLocation() {
    TraceScope scope(3, "SW:Function GetSoftwareExecutableNameAndLocation()");
    std::string buffer(kMaxPath, '\0');
    // On failure the name and folder keep their values, and the editor is not searched for.
    if (W::GetModuleFileName_ZZ(0, buffer, kMaxPath) == 0) return;
    const std::string path = TrimmedBuffer(buffer);
    StartupGlobals& g = Startup::Globals();
    g.sExeName = Lib::GetFileFromPath(path, false);
    const std::size_t slash = path.rfind('\\');
    // The folder is stored without its last backslash, so users of sProgramFolder add one:
    // "D:\QM\App.exe" gives "D:\QM".
    g.sProgramFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    FindEditorFolder();
}

// Makes two attempts at most. Error 48 on the first leads to the library swap and a second try;
// any other error, or a second 48, ends in the message and false, which stops the program.
bool QMWindowsVersion() {
    TraceScope scope(3, "SW:Sub QMWindowsVersion()");
    bool retried = false;
    for (;;) {
        try {
            PlatformCheck();
            return true;
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
            if (error.Number() != kErrDllLoad || retried) break;
            retried = true;
            const bool swapped = SwapToWin95Library();
            vb::Err().Clear();
            // With no variant to swap in, start-up goes on with the platform flags as they stand.
            if (!swapped) return true;
        }
    }
    Lib::MyErr(
        " while determining Windows version -- file QmTagLib.dll may be missing or "
        "corrupted.  Please contact Quillmark customer support.");
    return false;
}

namespace {

// Steps 3 to 11: the values of start-up up to the program-wide texts.
void StartValues(bool traceRequested) {
    StartupGlobals& g = Startup::Globals();
    g.sVersion = Startup::VersionText(Startup::kVersionMajor, Startup::kVersionMinor, Startup::kVersionRevision);
    std::string buffer(kMaxPath, '\0');
    W::GetWindowsDirectory_ZZ(buffer, kMaxPath);
    g.sWindowsFolder = TrimmedBuffer(buffer);
    GetSoftwareExecutableNameAndLocation();
    // Tracing is set up last here, once the program folder and file name are known.
    DebugTrace::InitTrace(traceRequested);
}

void BuildValues() {
    // These calls are not wrapped in Continuing, so a vb::Error from one of them reaches Main and
    // ends start-up.
    StartupGlobals& g = Startup::Globals();
    g.sIniFolder = Sw::StoredIniFolder();
    g.bNewVersion = AreWeUsingNewVersionOfQuillmark();
    CheckIniFiles(false);
    Startup::BuildFileTexts(g, Startup::kDefaultSchemaHost);
}

// Steps 12 to 17: each abandoned on an error it does not handle.
void ShowWindows(StartupWindows& windows) {
    StartupGlobals& g = Startup::Globals();
    Continuing(SetCopyrightYear);
    // Holds the lower limit of 2009 whatever became of the step above.
    if (g.iCopyrightYear < kFirstCopyrightYear) g.iCopyrightYear = kFirstCopyrightYear;
    Continuing([&] { windows.ShowHourglass(); });
    // Starts as true, so an error that escapes the version check does not end the program; only an
    // answer of false does.
    bool keepRunning = true;
    Continuing([&] { keepRunning = QMWindowsVersion(); });
    if (!keepRunning) throw EndProgram{};
    // Must follow the version check, which settles bWin32Primitive; when that is set, the splash
    // window is left out.
    if (!g.bWin32Primitive) Continuing([&] { windows.ShowSplash(); });
    Continuing([&] { windows.LoadMain(); });
}

}  // namespace

// Returns true once the start-up steps are through, even if single window steps were abandoned.
// False means the program should end: a running instance was activated, the version check failed,
// or an error was reported.
bool Main(const std::string& commandLine, win::SingleInstance& instance, StartupWindows& windows) {
    const bool traceRequested = TraceRequested(commandLine);
    // The search runs only when this instance holds no claim. If no running instance can be
    // activated, start-up continues as usual.
    if (!instance.Claimed() && ActivatePrevInstance(instance)) {
        ui::CurrentHandler().Beep();
        return false;
    }
    try {
        StartValues(traceRequested);
        // Opened after StartValues, because InitTrace has to run before the trace lines of Main
        // are written.
        TraceScope scope(1, "SW:Sub Main()");
        BuildValues();
        ShowWindows(windows);
        return true;
    } catch (const EndProgram&) {
        return false;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while starting Quillmark");
        return false;
    }
}

}  // namespace Sw
