/*
 * Converts a project's print files to Word documents by driving one word processor instance, and
 * can then combine the results into one document. ConvertSecToWord builds a Run, whose Go calls
 * Steps and turns a vb::Error into the result 0. Steps settles tailoring options and units, starts
 * the application, then opens, converts, saves and closes one file after another. Code and
 * template macros share values in the settings: the header and footer flags are reset before the
 * first file, and the page count is read after a file's macro unless page numbers restart.
 * Combining follows the last file, and the application quits before the flags are reported.
 */
#include "explorer/printing/WrdQuill.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace WrdQuill {

namespace {

namespace Q = ExternalPrograms_Quillmark;
namespace W = WordPublishing;

// Word() repeats a call on this number alone; any other error leaves it at once.
constexpr std::int32_t kWordRetryError = 5843;
// Fail() ends the run without a message when it meets this number.
constexpr std::int32_t kWordQuietError = 4198;
constexpr std::int32_t kFileNotFound = 53;
constexpr std::int32_t kOverflow = 6;
constexpr std::int32_t kCannotCreateObject = 429;
// Repeats after the first attempt, so one call is made at most four times.
constexpr int kWordRetries = 3;
constexpr const char* kTemplateName = "WrdQll_4_B.dot";
constexpr const char* kFixedTemplateFolder = "c:\\Program Files\\quillmark\\";
constexpr const char* kTailorInstructions =
    "Tailoring Options, will adversely affect the conversion to Word.  For this reason, any Tailoring Options "
    "selections should be made at this time.  Please uncheck all Tailoring Options that should be removed from "
    "the Section(s).  These options and all other Tailoring tags  will be removed by the conversion process.  "
    "Once the conversion is complete, any remaining Tailoring options will be treated as ordinary text.";

ModuleState<TailorPrintFilesFn>& TailorSeam() {
    static ModuleState<TailorPrintFilesFn> seam;
    return seam;
}

constexpr const char* kWordExtension = ".docx";
// Both heads are 14 characters long, the count Convert passes along with them. A head of another
// length needs that count changed too.
constexpr const char* kXmlHead = "<?xml version=";
constexpr const char* kSwappedHead = "<?yml version=";
constexpr std::int32_t kTableFileDeleteFlags = 0x414;

void Note(const std::string& text) { TraceNote(text, kTraceLevel); }

std::string Label(const std::string& procedure) { return "WrdQuill : " + procedure + "()"; }

// A whole number from the start of the text, or nothing.
std::optional<long> WholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text has to be a number: "12" gives 12, while "12a" and "12 " give nothing.
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// A value that is absent and one that is no number look the same to the caller, which picks its
// own answer: FlagValue takes 1, the page count raises an error.
std::optional<long> ReadNumber(const char* name, std::int32_t bufferChars) {
    std::string value;
    if (!ReadValue(name, bufferChars, value)) return std::nullopt;
    return WholeNumber(value);
}

// Taking 1 for an unreadable flag makes ReportFlags show its warning rather than pass over a
// possible loss.
std::int16_t FlagValue(const char* name) { return static_cast<std::int16_t>(ReadNumber(name, 2).value_or(1)); }

// For values the run cannot do without: inside a run the error ends in Go(), so publishing stops
// instead of working with a stale setting.
void WriteOrRaise(const char* name, const std::string& value) {
    if (!WriteValue(name, value))
        vb::Err().Raise(kRegistryWriteError, "WrdQuill.ConvertSecToWord",
                        std::string("Could not save Registry Setting (") + name + ")");
}

// A call into the word processor, tried again while it reports error 5843.
template <class Call>
void Word(Call call) {
    // The call is run again from its beginning, so it should hold a single operation that can be
    // repeated. With tries at 0, 1 and 2 error 5843 leads to another attempt; at 3 it is passed
    // on.
    for (int tries = 0;; ++tries) {
        try {
            call();
            return;
        } catch (const vb::Error& error) {
            if (error.Number() != kWordRetryError || tries >= kWordRetries) throw;
        }
    }
}

// A call whose failure is ignored.
template <class Call>
void Quietly(Call call) {
    try {
        call();
    } catch (const vb::Error&) {
        // The error object is cleared as well, so that an ignored failure is not left there for
        // later code to find.
        vb::Err().Clear();
    }
}

// A colon marks an entry that already has its drive, which is then used as it stands; other
// entries get the folder put in front.
bool HasColon(const std::string& entry) { return entry.find(':') != std::string::npos; }

// The result has no closing backslash: "c:\print\a.xml" gives "c:\print", and a bare file name
// gives an empty text.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A template macro, the trace file closed while it runs.
void RunMacro(W::Document& document, const std::string& name, std::int16_t page) {
    DebugTrace::SuspendTrace();
    try {
        Word([&] { document.RunMacro(name, page); });
    } catch (...) {
        // Tracing has to resume for any kind of exception, or the trace lines of the error
        // handling that follows would come while it is still suspended.
        DebugTrace::ResumeTrace();
        throw;
    }
    DebugTrace::ResumeTrace();
}

// One publishing run.
class Run {
public:
    // Both references belong to the caller and must outlive the Run. The page number is advanced
    // in the caller's own variable, so it keeps its last value even when a later file fails.
    Run(const PublishRequest& request, std::int16_t& startPage) : request_(request), startPage_(startPage) {}
    ~Run() {
        // Still set here only when an error left Combine() early. The plain WriteValue is used
        // because a destructor must not throw.
        if (combining_) WriteValue(kCombining, "0");
    }

    // Only vb::Error is turned into a result; other exceptions go on to the caller.
    std::int16_t Go() {
        try {
            return Steps();
        } catch (const vb::Error& error) {
            return Fail(error);
        }
    }

private:
    std::int16_t Steps() {
        templatePath_ = SetWordQuillTemplate();
        std::vector<std::string> work;
        for (const std::string& entry : request_.PrintFiles)
            work.push_back(request_.PrintDir + Lib::GetFileFromPath(entry, false));
        // Neither the application nor the settings have been touched yet, so returning here needs
        // no clean-up.
        if (IsWordRunning() || work.empty()) return 0;
        // Being silent, this returns the whole list even when the tailoring options could not be
        // settled.
        work_ = SelectTAIOPTsForConvt(work, request_.PrintDir, true);
        const std::string units = ChooseUnits();
        if (request_.view.startProgress) request_.view.startProgress(static_cast<int>(work_.size()));
        // Kept because Convert moves startPage_ on. Starting at 1 with a first section of 5 pages,
        // startPage_ becomes 6, but the combining macro still has to begin at 1.
        const std::int16_t firstPage = startPage_;
        // Both flags are cleared before the first macro runs, so that ReportFlags does not report
        // what an earlier run left behind.
        WriteOrRaise(kTruncated, "0");
        WriteOrRaise(kShifted, "0");
        StartWord();
        std::string wordFile;
        for (std::size_t i = 0; i < work_.size(); ++i) {
            // Held in a member so that Fail() can name the file being worked on.
            entry_ = work_[i];
            TraceEnter("About to process section: " + entry_, kTraceLevel);
            // A false answer means the application has already been quit, so the run can simply
            // end.
            if (!MaySecurityGoOn()) return 0;
            // Each pass replaces the name, which leaves Combine() with the last file saved.
            wordFile = Convert(units);
            AfterFile(static_cast<int>(i));
            TraceExit("About to process section: " + entry_, kTraceLevel);
        }
        if (request_.Combine) Combine(wordFile, firstPage);
        Note("About to quit Microsoft Word.");
        QuitWord();
        Note("Just quit Microsoft Word.");
        // The arrow is restored before ReportFlags, which may wait for the user in a message box.
        ui::SetPointer(ui::Pointer::Default);
        ReportFlags();
        return 1;
    }

    // A macro named in the request wins and no dialog appears. Cancelling the dialog or choosing
    // nothing gives an empty name; the run then goes on, and Convert skips the units macro.
    std::string ChooseUnits() {
        if (!request_.UnitsMacro.empty() || work_.empty()) return request_.UnitsMacro;
        std::unique_ptr<W::UnitsForm> form = W::NewUnits();
        form->caption = "Conversion Options";
        form->lblInstructs = "WordQuill requires the selection of a Unit Of Measurement.  Please select from below.";
        ui::ShowModal(*form);
        if (!form->oOK) return {};
        if (form->optEng) return "QMCmdCnvtE";
        if (form->optMet) return "QMCmdCnvtM";
        return form->optBoth ? "QMCmdCnvtB" : "";
    }

    void StartWord() {
        Note("Just before loading Microsoft Word into memory");
        app_ = W::CreateApplication();
        // Go() catches this, and since app_ is still empty Fail() has nothing to quit.
        if (!app_) throw vb::Error(kCannotCreateObject);
        Note("Just after loading Microsoft Word into memory");
        // Kept for the whole run: it decides here whether the window shows and in Convert whether
        // the file head is swapped.
        versionAtStart_ = Lib::TheWordState().iWordVersion;
        if (versionAtStart_ <= 9) {
            Note("Just before making Word visible which is required due to a bug in Word 2000 and earlier.");
            Word([&] { app_->SetVisible(true); });
            Note("Just after making Word visible which is required due to a bug in Word 2000 and earlier.");
        } else {
            Word([&] { app_->SetVisible(false); });
            Note("Just after making Word invisible.  It should have been invisible anyhow.");
        }
        ui::SetPointer(ui::Pointer::Wait);
    }

    // The macro security warning before a file; false when the user cancelled it.
    bool MaySecurityGoOn() {
        // The instance itself is asked here, not the stored version. The text is read as a number,
        // so "8.0" skips the warning and "10.0" goes on to it.
        if (std::atof(app_->Version().c_str()) < 9) return true;
        std::unique_ptr<W::SecurityWarningForm> form = W::NewSecurityWarning();
        // When the dialog may not be shown, the run goes on as if the user had agreed.
        if (!W::SecurityWarningForm::CanShowDialog()) return true;
        ui::SetPointer(ui::Pointer::Default);
        ui::ShowModal(*form);
        if (form->m_bContinue) {
            ui::SetPointer(ui::Pointer::Wait);
            return true;
        }
        Note(
            "User just cancelled from the Microsoft Word security level warning message so we are going to quit "
            "Microsoft Word.");
        // Steps() returns straight after a false answer, so the application has to be quit here.
        QuitWord();
        Note("Just quit Microsoft Word");
        Note("Just took Microsoft Word object out of memory");
        return false;
    }

    // Steps of one print file; the Word file it was saved as.
    std::string Convert(const std::string& units) {
        const std::string path = HasColon(entry_) ? entry_ : request_.PrintDir + entry_;
        // Above version 10 the head is changed for the time of the conversion. The result is
        // remembered so that the head is changed back only where the swap reported 1.
        const bool swapped = versionAtStart_ > 10 && Q::FileSwapFirst_ZZ(path, kXmlHead, kSwappedHead, 14) == 1;
        const std::int32_t tables = ExportTables(path);
        Note("About to open the section in Microsoft Word [" + path + "]");
        Word([&] { app_->Open(path); });
        Note("About to attach the template [" + templatePath_ + "] to the active document in Microsoft Word");
        // The template must be attached before UpdateStyles, which takes the styles from the
        // attached template.
        Word([&] { app_->ActiveDocument().SetAttachedTemplate(templatePath_); });
        Note("About to update the the styles in the active document in Microsoft Word");
        Word([&] { app_->ActiveDocument().UpdateStyles(); });
        Note("About to set a variable to the active document in Microsoft Word");
        W::Document& document = app_->ActiveDocument();
        if (!units.empty()) {
            // With alphabetic numbering on, "QMCmdCnvtE" becomes
            // "QMCmdCnvtE_UseAlphaNumericFormat"; the template must hold a macro under each name
            // formed this way.
            const bool alpha = (Lib::EditorContext().lCurrentViewPrefs & ViewPrefs::AlphaNumbering) != 0;
            const std::string name = alpha ? units + "_UseAlphaNumericFormat" : units;
            Note("About to invoke the Microsoft Word VBA function: " + name);
            RunMacro(document, name, startPage_);
        }
        Note("Just returned from the Microsoft Word VBA code - now it's time to reopen the trace files.");
        // Has to follow the macro, because the page count it reads is the one left for the
        // document just converted.
        if (!request_.RestartPages) NextStartPage();
        // The folder must exist before SaveAs writes into it.
        MakeWordFolder(true);
        const std::string wordFile =
            Lib::WithTrailingBackslash(request_.WordDir) + Print::QMSecFromPath(path) + kWordExtension;
        Note("About to execute code:  wrd.ActiveDocument.AttachedTemplate.Saved = True");
        // Marking the template as saved keeps Word from asking about changes to it on closing. A
        // failure here does not harm the saved document and is ignored.
        Quietly([&] { document.SetAttachedTemplateSaved(true); });
        Note("Finished executing code:  wrd.ActiveDocument.AttachedTemplate.Saved = True");
        Note("About to save the new Microsoft word file " + path);
        Word([&] { document.SaveAs(wordFile, W::kFormatDocument); });
        Note("Finished saving the new Microsoft word file " + path);
        Word([&] { app_->SetNormalTemplateSaved(true); });
        Note("About to close Microsoft word");
        Word([&] { document.Close(); });
        Note("About to take the Microsoft word object out of memory");
        // Done after Close, when Word no longer holds the document open.
        if (swapped) Q::FileSwapFirst_ZZ(path, kSwappedHead, kXmlHead, 14);
        // The exported tables are needed only during the conversion. For a section named SEC1 the
        // pattern is "SEC1_T*.xml" in the print file's folder.
        if (tables > 0)
            Tools::DeleteFiles(FolderOf(path) + "\\" + Print::QMSecFromPath(path) + "_T*.xml", kTableFileDeleteFlags,
                               "");
        return wordFile;
    }

    // The tables of a print file exported beside it; a file without tables needs no grid
    // library, so a missing one counts as no tables there.
    std::int32_t ExportTables(const std::string& path) {
        const std::string name = Print::QMSecFromPath(path);
        try {
            return Q::SaveTablesToXMLSpreadSheet_ZZ(request_.hWnd, name, path, FolderOf(path));
        } catch (const vb::Error&) {
            // The text is looked at only after a failure. "<TAB" also matches "<TABLE"; if it is
            // found, the original error is passed on. A file that cannot be read counts as having
            // no tables.
            const std::optional<std::string> text = win::ReadFileBytes(path);
            if (text && text->find("<TAB") != std::string::npos) throw;
            vb::Err().Clear();
            return 0;
        }
    }

    void NextStartPage() {
        Note("We are not restarting page numbering with each new section, so calculate new page number");
        Note("We started with page number " + std::to_string(startPage_) + " for the previous section");
        Note("There were " + std::to_string(GetNumberOfPagesInLastWordDocument()) +
             " pages printed for the previous section");
        // Added as long so that the limit can be tested before narrowing: 32760 plus 10 pages
        // gives 32770, which raises an overflow error instead of wrapping to a negative page.
        const long next = static_cast<long>(startPage_) + GetNumberOfPagesInLastWordDocument();
        if (next > 32767) throw vb::Error(kOverflow);
        startPage_ = static_cast<std::int16_t>(next);
        Note("We will start with " + std::to_string(startPage_) + " for the next section");
    }

    // The tree is refreshed only when the folder was really missing; noted decides nothing but the
    // trace line.
    void MakeWordFolder(bool noted) {
        if (Lib::ExistsFolder(request_.WordDir)) return;
        if (noted) Note(request_.WordDir + " folder does not exist, so let's make it");
        Lib::MakePath(request_.WordDir);
        if (request_.view.refreshTree) request_.view.refreshTree();
    }

    void AfterFile(int index) {
        if (request_.view.stepProgress) request_.view.stepProgress();
        if (request_.view.repaintOwner) request_.view.repaintOwner();
        if (request_.view.selectFileRow) request_.view.selectFileRow(index);
        // Lets the dialog handle its waiting events between files, since the loop otherwise keeps
        // the thread busy.
        ui::PumpEvents();
    }

    void Combine(const std::string& lastWordFile, std::int16_t firstPage) {
        Word([&] { app_->SetWindowState(W::kWindowMinimised); });
        WriteOrRaise(kCombining, "1");
        // Set right after the setting is written, so that an error from here on makes the
        // destructor write it back to "0".
        combining_ = true;
        Note("We are about to combine all the Word documents we just created");
        // The last converted file is opened again to give the combining macro an active document
        // with the template attached.
        Word([&] { app_->Open(lastWordFile); });
        Note("We are about to attach the template to the active Word document");
        Word([&] { app_->ActiveDocument().SetAttachedTemplate(templatePath_); });
        Note("We are about update style of the active Word document");
        Word([&] { app_->ActiveDocument().UpdateStyles(); });
        W::Document& document = app_->ActiveDocument();
        const std::string macro = request_.RestartPages ? "CombineAllSectionsResetPageNumberingForEachSection"
                                                        : "CombineAllSectionsWithContinuousPageNumbering";
        Note("We are call the VBA function: " + macro + " ");
        RunMacro(document, macro, firstPage);
        Note("We have returned from the VBA function to combine documents.");
        MakeWordFolder(false);
        // The macro has done its work by now, so errors while closing and quitting no longer make
        // the run fail.
        ignoreErrors_ = true;
        Note("About to close Microsoft Word.");
        Quietly([&] { document.Close(); });
        Note("About to take the Microsoft word object out of memory");
        WriteValue(kCombining, "0");
        combining_ = false;
    }

    void QuitWord() {
        if (ignoreErrors_) Quietly([&] { app_->Quit(); });
        else Word([&] { app_->Quit(); });
        // Released so that Fail() does not quit a second time. If Quit raises, this line is not
        // reached and Fail() tries once more, ignoring errors.
        app_.reset();
    }

    void ReportFlags() {
        const char* kTitle = "Publishing to Microsoft Word";
        // At most one message appears: when both flags are 1, only the truncation is reported.
        if (GetWasHeaderOrFooterTruncated() == 1)
            ui::ShowMessage(
                "Publishing to Microsoft Word has resulted in a portion of a header/footer line(s) being "
                "truncated.  Please review the header/footer settings and reduce the total characters "
                "to 75.",
                kTitle, win::MB_OK);
        else if (GetWasHeaderOrFooterShifted() == 1)
            ui::ShowMessage(
                "Publishing to Microsoft Word has resulted in the center portion of a header/footer "
                "line(s) being shifted to the  left/right .  Please review the header/footer settings.",
                kTitle, win::MB_OK);
    }

    // The pointer goes back to the arrow whatever the error: the run is over.
    std::int16_t Fail(const vb::Error& error) {
        ui::SetPointer(ui::Pointer::Default);
        if (error.Number() == kFileNotFound) {
            ui::ShowMessage("The file association for " + entry_ +
                                " could not be determined. Please contact Quillmark customer support",
                            "Conversion to Word", win::MB_OK);
        } else if (error.Number() != kWordQuietError) {
            ui::ShowMessage(error.Description() + "    Number = " + std::to_string(error.Number()) +
                                "   Source = " + error.Source(),
                            "", win::MB_OK);
        }
        vb::Err().Clear();
        // This runs inside Go()'s handler, where a new vb::Error would escape to the caller, so
        // errors from quitting are ignored.
        if (app_) Quietly([&] { app_->Quit(); });
        app_.reset();
        work_.clear();
        return 0;
    }

    const PublishRequest& request_;
    std::int16_t& startPage_;
    std::string templatePath_;
    std::vector<std::string> work_;
    std::string entry_;
    std::unique_ptr<W::Application> app_;
    std::int16_t versionAtStart_ = 0;
    bool combining_ = false;
    bool ignoreErrors_ = false;
};

}  // namespace

// Replaces whatever was installed before. An empty function is accepted and counts as having no
// dialog.
void SetTailorPrintFiles(TailorPrintFilesFn tailor) { *TailorSeam() = std::move(tailor); }

bool& PublishingToWord() {
    static ModuleState<bool> publishing;
    return *publishing;
}

std::int16_t ConvertSecToWord(const PublishRequest& request, std::int16_t& StartPage) {
    DebugTrace::TraceScope scope(kTraceLevel, Label("ConvertSecToWord"));
    Run run(request, StartPage);
    return run.Go();
}

std::vector<std::string> SelectTAIOPTsForConvt(const std::vector<std::string>& files, const std::string& folder,
                                               bool silent) {
    DebugTrace::TraceScope scope(kTraceLevel, Label("SelectTAIOPTsForConvt"));
    std::vector<std::string> tailored;
    for (const std::string& entry : files) {
        const std::string path = HasColon(entry) ? entry : folder + entry;
        if (HasTAI(path)) tailored.push_back(Print::QMSecFromPath(path));
    }
    // Without tailored files the dialog is not called at all.
    if (tailored.empty()) return files;
    const TailorPrintFilesFn& tailor = *TailorSeam();
    const bool ok = tailor && tailor(tailored, kTailorInstructions, silent);
    // An empty list, meaning publish nothing, comes back only when the dialog was to be shown and
    // was cancelled or is not installed.
    if (!ok && !silent) return {};
    return files;
}

bool HasTAI(const std::string& path) {
    DebugTrace::TraceScope scope(kTraceLevel, Label("HasTAI"));
    const std::optional<std::string> text = win::ReadFileBytes(path);
    // The user is told, but the answer is just false, so SelectTAIOPTsForConvt leaves such a file
    // in its list.
    if (!text) {
        ui::ShowMessage("File not found    Number = 53   Source = WrdQuill.HasTAI", "", win::MB_OK);
        ui::SetPointer(ui::Pointer::Default);
        return false;
    }
    return text->find("<TAI OPT=") != std::string::npos;
}

bool IsWordRunning() {
    DebugTrace::TraceScope scope(kTraceLevel, Label("IsWordRunning"));
    std::string name = "winword.exe";
    return Lib::AppIsRunning(name) == 1;
}

std::string SetWordQuillTemplate() {
    DebugTrace::TraceScope scope(kTraceLevel, Label("SetWordQuillTemplate"));
    const std::string fixed = std::string(kFixedTemplateFolder) + kTemplateName;
    if (Lib::ExistsFile(fixed)) return fixed;
    // Used when the fixed folder lacks the template. This path is not checked, so a missing
    // template shows up only when it is attached.
    return Startup::Globals().sProgramFolder + "\\" + kTemplateName;
}

std::int16_t GetNumberOfPagesInLastWordDocument() {
    DebugTrace::TraceScope scope(kTraceLevel, Label("GetNumberOfPagesInLastWordDocument"));
    const std::optional<long> pages = ReadNumber(kLastPage, 10);
    // The range makes the narrowing below lossless; 0 is accepted as a page count.
    if (!pages || *pages < 0 || *pages > 32767)
        vb::Err().Raise(vb::vbObjectError + 11, "WrdQuill.GetNumberOfPagesInLastWordDocument",
                        std::string("Could not read Registry Setting (") + kLastPage + ")");
    return static_cast<std::int16_t>(*pages);
}

std::int16_t GetWasHeaderOrFooterTruncated() {
    DebugTrace::TraceScope scope(kTraceLevel, Label("GetWasHeaderOrFooterTruncated"));
    return FlagValue(kTruncated);
}

std::int16_t GetWasHeaderOrFooterShifted() {
    DebugTrace::TraceScope scope(kTraceLevel, Label("GetWasHeaderOrFooterShifted"));
    return FlagValue(kShifted);
}

bool WriteValue(const std::string& name, const std::string& value) {
    return Q::WriteRegistryString_ZZ(kApp, "", name, value) != 0;
}

bool ReadValue(const std::string& name, std::int32_t bufferChars, std::string& value) {
    // The buffer is sized beforehand for the library to fill, then trimmed. On failure the
    // caller's value stays as it was.
    std::string buffer(static_cast<std::size_t>(bufferChars), '\0');
    if (Q::ReadRegistryString_ZZ(kApp, "", name, buffer, bufferChars) == 0) return false;
    value = Print::MyTrim(buffer);
    return true;
}

// Opens a traced step; TraceExit with the same text and level closes it.
void TraceEnter(const std::string& text, std::int16_t level) {
    DebugTrace::TraceMsg(level, "WrdQuill : " + text, DebugTrace::BEG);
}

void TraceExit(const std::string& text, std::int16_t level) {
    DebugTrace::TraceMsg(level, "WrdQuill : " + text, DebugTrace::END);
}

void TraceNote(const std::string& text, std::int16_t level) { DebugTrace::TraceMsg(level, text, DebugTrace::DATA); }

}  // namespace WrdQuill
