/*
 * Asks the user whether to back up the current project, reads values from backup information text
 * and pads numbers with zeros. The prompt first looks at a setting that can silence it, then shows
 * the warning box, and on Yes starts the backup through the main window's installed function.
 * Reading a value runs as two steps, loading the text and looking up the key, which share one
 * retry. Failures are reported through Lib::MyErr.
 */
#include "explorer/common/Tools_BackupPrompt.h"

#include <functional>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/CommonForms.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/BackupInfo.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/vb_error.h"

namespace Tools {

namespace {

constexpr std::int32_t kPathFileAccessError = 75;

// The warning box asks; Yes 1, Cancel -1, No 0.
std::int16_t AskForBackup(const ProjRec& proj, const std::string& key, const std::string& section, win::HWND owner) {
    std::unique_ptr<CommonForms::WarningForm> box = CommonForms::NewWarning();
    box->SetCaption("Backup " + Lib::ProjType(proj, true) + proj.Name + "?");
    box->SetMessage("We strongly recommend that you back up the files in this " + Lib::ProjType(proj, false) +
                    " before continuing.  Would you like to back up " + Lib::ProjType(proj, true) + proj.Name +
                    " now?");
    box->SetSubTitleVisible(false);
    box->ShowIcon(CommonForms::WarningIcon::Question);
    box->SetNoVisible(true);
    box->SetCancelVisible(true);
    // The section and key are the same ones that QMPromptBackup reads to decide whether to ask at
    // all.
    box->RegSection = section;
    box->RegKey = key;
    box->Show(owner != 0 ? owner : MainWindowCalls::MainWindow());
    // OK is tested first, and a box closed with neither OK nor Cancel pressed counts as No.
    if (box->bOKPressed) return 1;
    return box->bCancelPressed ? -1 : 0;
}

// Runs one step of GetMeta; error 75 the first time in the call repeats the step once.
bool RunStep(const std::function<void()>& step, bool& retried) {
    for (;;) {
        try {
            step();
            return true;
        } catch (const vb::Error& e) {
            vb::Err().SetFrom(e);
            // The flag belongs to the caller and is shared by both steps: once the first has used
            // up the retry, an error 75 in the second fails at once. Other errors are never
            // repeated.
            if (e.Number() == kPathFileAccessError && !retried) {
                retried = true;
                continue;
            }
            return false;
        }
    }
}

}  // namespace

std::int16_t QMPromptBackup(const std::string& key, const std::string& section, win::HWND owner) {
    DebugTrace::TraceScope trace(3, "Tools:Function QMPromptBackup");
    const ProjRec& proj = Projects::CurProj();
    try {
        if (proj.Name.empty()) return 0;
        const std::string ask = QMGetSetting(Tools::kAppName, section, key, "");
        std::int16_t answer = 0;
        // The comparison is exact: the box appears for "True" or when nothing is stored, while any
        // other text, such as "False", returns 0 without asking.
        if (ask == "True" || ask.empty()) answer = AskForBackup(proj, key, section, owner);
        // The caller gets the user's answer; what QMBackup itself returns does not alter it.
        if (answer == 1) MainWindowCalls::QMBackup("", false);
        return answer;
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(" while attempting to backup " +
                   (proj.Name.empty() ? std::string("existing project data") : Lib::ProjType(proj, true) + proj.Name));
        return 0;
    }
}

std::string GetMeta(std::string& info, const std::string& key, const std::string& path, bool raise) {
    DebugTrace::TraceScope trace(3, "Tools:Function GetMeta");
    vb::Err().Clear();
    std::string value;
    bool retried = false;
    const bool ok = RunStep(
                        [&] {
                            // Text passed in by the caller wins over the file. Because info is a
                            // reference, what is loaded here stays with the caller, and the next
                            // call with it needs no file access.
                            if (info.empty() && !path.empty())
                                info = textutil::TrimBlanks(FileIO::GetFileBuf(path, false));
                        },
                        retried) &&
                    RunStep(
                        [&] {
                            // With no text there is nothing to search, and the empty value then
                            // counts as a success, without a report.
                            if (!info.empty()) value = BackupDataFile::Value(info, key);
                        },
                        retried);
    if (ok) return value;
    Lib::MyErr(" while reading backup file meta data" + (path.empty() ? "" : " from " + path) + ".");
    // This is raised outside RunStep, so it is not caught here and reaches the caller.
    if (raise) vb::Err().Raise(vb::vbObjectError + 20, "Backup.GetMeta", "Missing backup data");
    return {};
}

std::string ZeroPad(std::int32_t number, std::int16_t width) {
    DebugTrace::TraceScope trace(9, "Tools:Function ZeroPad");
    std::string text = std::to_string(number);
    // ZeroPad(7, 3) gives "007", while 1234 at width 3 stays whole. Zero and negative numbers are
    // not padded, so 0 stays "0". The comparison also ensures that the subtraction below cannot
    // wrap around.
    if (number > 0 && static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace Tools
