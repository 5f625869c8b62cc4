/*
 * Finds the editor program, builds its switches from the view preferences and starts it on a file.
 * RunEditor leads the way: FindEditor, then EditorSwitches, then OpenInEditor for wait mode 0 or
 * RunEditorAndWait for other modes. The fallback owner window, the current view preferences and
 * the recent-documents flag come from EditorContext, one object shared by all callers.
 * GetEditorDefaults sets the same preference bits from section.ini, so its result can be passed to
 * RunEditor as viewPrefs.
 */
#include "explorer/base/Lib_EditorLaunch.h"

#include <array>

#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;

// Bits of the view preferences. The hidden bits work in reverse: a switch is added while the bit
// is clear.
constexpr std::int32_t kNotesHidden = 0x1;
constexpr std::int32_t kEnglishUnits = 0x2;
constexpr std::int32_t kMetricUnits = 0x4;
constexpr std::int32_t kRevisionsHidden = 0x8;
constexpr std::int32_t kTagsHidden = 0x20;
constexpr std::int32_t kAlphaNumbering = 0x8000;
constexpr std::int32_t kUseRevisions = 0x20000000;

constexpr std::int32_t kShowNormal = 1;
constexpr std::int16_t kShowHidden = 0;

// The editor program: beside the explorer, else in either usual install folder.
std::string FindEditor() {
    // The order matters, as the first file that exists is taken.
    const std::array<std::string, 3> candidates{Startup::Globals().sProgramFolder + "\\QMEditor.exe",
                                                "E:\\Program Files\\Quillmark\\QMEditor.exe",
                                                "C:\\Program Files\\Quillmark\\QMEditor.exe"};
    for (const std::string& candidate : candidates)
        if (ExistsFile(candidate)) return candidate;
    return {};
}

// Both units are expressed by neither bit being set, which gives "/u3". If both bits were set,
// English would win.
std::string UnitSwitch(std::int32_t viewPrefs) {
    if (Print::IsBitSet(viewPrefs, kEnglishUnits)) return "/u1";
    if (Print::IsBitSet(viewPrefs, kMetricUnits)) return "/u2";
    return "/u3";
}

// View kind 0 adds nothing, not even a unit switch. Kind 1 with preferences 0 gives "/f/r/t/n/u3";
// kind 2 with 0x20000022 gives "/fu/x/n/u1", the tags switch being left out because bit 0x20 is
// set.
std::string ViewSwitches(std::int16_t viewKind, std::int32_t viewPrefs) {
    if (viewKind == 0) return {};
    std::string switches;
    if (viewKind == 1) {
        switches = "/f";
        if (!Print::IsBitSet(viewPrefs, kRevisionsHidden)) switches += "/r";
    } else {
        switches = "/fu";
        if (Print::IsBitSet(viewPrefs, kUseRevisions)) switches += "/x";
    }
    if (!Print::IsBitSet(viewPrefs, kTagsHidden)) switches += "/t";
    if (!Print::IsBitSet(viewPrefs, kNotesHidden)) switches += "/n";
    return switches + UnitSwitch(viewPrefs);
}

// Mode 0 does not get here, since RunEditor opens the file directly; 2 and other values give "/y".
std::string WaitSwitch(std::int16_t waitMode) {
    if (waitMode == 1) return "/s";
    if (waitMode == 3) return "/z";
    return "/y";
}

// The file's drive and folder: the editor's working folder.
std::string WorkingFolder(const std::string& path) {
    return GetDriveFromPath(path, false) + GetDirectoryFromPath(path);
}

std::int32_t OpenInEditor(const std::string& editor, const std::string& path, const std::string& switches,
                          std::int32_t hWnd) {
    const std::int32_t owner = hWnd != 0 ? hWnd : EditorContext().hMainWindow;
    // Program and arguments are separate parameters here, so the editor's path needs no quotes.
    return W::ShellExecute_ZZ(owner, "open", editor, path + switches, WorkingFolder(path), kShowNormal);
}

std::int32_t RunEditorAndWait(const std::string& editor, const std::string& path, const std::string& switches,
                              std::int16_t waitMode) {
    // Modes 1 and 3 go on only when the file could be made writable; other modes leave its
    // attributes alone.
    if ((waitMode == 1 || waitMode == 3) && Q::MakeReadWrite_ZZ(path) == 0) return 0;
    std::string head;
    // The head is passed in empty so that it is read from the file. Unlike OpenInEditor, this path
    // refuses a file that is not a tagged document.
    if (FileIO::IsQMSGMLAny(path, head) == 0) return 0;
    // This is a single command line, so the editor's path is quoted: its folder may contain
    // blanks, as "Program Files" does.
    const std::string command = "\"" + editor + "\" " + path + switches + WaitSwitch(waitMode);
    return Q::LaunchAndWait_ZZ(command, WorkingFolder(path), kShowHidden);
}

// "UNITS" 1 English, 2 metric, 3 both; any other value leaves the unit bits alone.
void SetUnits(std::int32_t& viewPrefs, std::int32_t units) {
    switch (units) {
        case 1:
            Print::SetOption(viewPrefs, kEnglishUnits);
            Print::ClearOption(viewPrefs, kMetricUnits);
            break;
        case 2:
            Print::SetOption(viewPrefs, kMetricUnits);
            Print::ClearOption(viewPrefs, kEnglishUnits);
            break;
        case 3:
            // Clearing both bits is what UnitSwitch turns into "/u3".
            Print::ClearOption(viewPrefs, kEnglishUnits | kMetricUnits);
            break;
        default:
            break;
    }
}

void ReportMissingEditor() {
    ui::CurrentHandler().Beep();
    ui::ShowMessage("Could not find Quillmark Editor (QMEditor.exe)", Startup::AppTitle(),
                    win::MB_ICONEXCLAMATION | win::MB_OK);
}

}  // namespace

EditorLaunchContext& EditorContext() {
    // Created at the first call; every caller gets a reference to the same object, so a change
    // made through it is seen by later launches.
    static ModuleState<EditorLaunchContext> context;
    return *context;
}

std::string EditorSwitches(std::int16_t noNewFiles, std::int16_t viewKind, std::int32_t viewPrefs,
                           std::int32_t currentViewPrefs) {
    // The leading blank separates the switches from the file path they are appended to. With
    // noNewFiles 1, view kind 0 and current preferences 0 the result is " /e/nu".
    std::string switches = " " + ViewSwitches(viewKind, viewPrefs);
    if (noNewFiles != 0) switches += "/e";
    // Numbering follows the current view preferences, not the viewPrefs passed for this launch.
    return switches + (Print::IsBitSet(currentViewPrefs, kAlphaNumbering) ? "/aa" : "/nu");
}

std::int32_t RunEditor(const std::string& path, const std::int32_t& hWnd, const std::int16_t& noNewFiles,
                       const std::int16_t& viewKind, const std::int32_t& viewPrefs, const std::int16_t& waitMode) {
    DebugTrace::TraceScope trace(3, "Lib:RunEditor");
    // Stays 0 when no editor is found, a waiting launch is refused or an error is caught.
    std::int32_t result = 0;
    // Declared outside the try block so that the error report can name the editor and switches
    // determined so far.
    std::string editor;
    std::string switches;
    try {
        editor = FindEditor();
        if (editor.empty()) {
            ReportMissingEditor();
            return result;
        }
        // The file is noted before the launch, so it is listed even when the launch then fails.
        if (!path.empty() && EditorContext().bPostFiles) W::SHAddToRecentDocs_ZZ(win::SHARD_PATHA, path);
        switches = EditorSwitches(noNewFiles, viewKind, viewPrefs, EditorContext().lCurrentViewPrefs);
        result = waitMode == 0 ? OpenInEditor(editor, path, switches, hWnd)
                               : RunEditorAndWait(editor, path, switches, waitMode);
    } catch (const vb::Error& error) {
        // MyErr reports the pending error, so the caught one has to be stored there first.
        vb::Err().SetFrom(error);
        MyErr(" while attempting to launch Editor (" + editor + ") for file " + path + " with editing options" +
              switches);
    }
    return result;
}

std::int32_t GetEditorDefaults(std::int32_t& viewPrefs) {
    DebugTrace::TraceScope trace(3, "Lib:GetEditorDefaults()");
    const std::string file = CreatePathName(Startup::Globals().sIniFolder, "section.ini");
    // The 1 is the value used when the entry is missing: revisions are then on, and the units
    // below are English.
    if (W::GetPrivateProfileInt_ZZ("DESKTOP", "REDLINING", 1, file) > 0) Print::SetOption(viewPrefs, kUseRevisions);
    else Print::ClearOption(viewPrefs, kUseRevisions);
    SetUnits(viewPrefs, W::GetPrivateProfileInt_ZZ("DESKTOP", "UNITS", 1, file));
    return viewPrefs;
}

}  // namespace Lib
