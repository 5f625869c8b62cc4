/*
 * Copies section files, other documents and PDF files into a job or master once the user has
 * agreed, and keeps the target's lists of sections in step with its folder. For sections,
 * MergeSections checks the target, asks and loads the pull table and a job's outline;
 * MrgCheckCopyAndUpdate then runs MergeOneSection for the sections in turn and writes both tables
 * once after the loop. Answers meant for the whole run are passed by reference from section to
 * section, and a negative count reports a run that stopped early. Documents and PDF files share
 * CopyDocuments, which takes the copy step as a function and touches no tables.
 */
#include "explorer/sections/FileIO_Merge.h"

#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/ConfirmOverwrite.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Messages.h"
#include "explorer/sections/FileIO_Rename.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;

constexpr std::int32_t kShellCopy = 2;
constexpr std::int32_t kQuietFlags = 20;
constexpr int kTailorHelpId = 3600;

std::string StripOneBackslash(std::string folder) {
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// The folder must come without a closing backslash: C:\A and 01100 give C:\A\01100.sec.
std::string SectionFile(const std::string& folder, const std::string& section) {
    return folder + "\\" + section + ".sec";
}

// Keeps just the first two characters of the folder, so C:\Specs\Old is shortened to its drive and
// \... after it. This text ends up as the source recorded in a job's outline.
std::string FolderLabel(const std::string& folder) { return win::FoldCase(folder.substr(0, 2)) + "\\..."; }

// MyErr is given only the phrase, so the error has to be put into vb::Err() before the call.
void Report(const vb::Error& error, const std::string& phrase) {
    vb::Err().SetFrom(error);
    Lib::MyErr(phrase);
}

// "Three sections", "One section", "No sections".
std::string CountWords(std::int32_t count, const std::string& noun) {
    std::int16_t capital = 1;
    const std::string number = count == 0 ? "No" : Lib::NumToWord(count, capital);
    // Zero is handled apart from NumToWord and takes the plural, like every count but 1.
    // MergeSections tests for a negative result first, so none reaches this point.
    return number + " " + noun + (count == 1 ? "" : "s");
}

// The conflicting number when the pull table holds another number of the same procedure
// section; "" otherwise.
std::string DuplicateSpecial(const std::string& section, SortCollection& pullTable, std::string& label) {
    // An empty alternate is passed over without a lookup. The label is filled for the caller as
    // well, which uses it in the message about the conflict.
    std::string alt1;
    std::string alt2;
    Lib::AlternateProcNbrs(section, alt1, alt2, label);
    if (!alt1.empty() && pullTable.Match(alt1, false) > 0) return alt1;
    if (!alt2.empty() && pullTable.Match(alt2, false) > 0) return alt2;
    return {};
}

// The outline is null when the target is not a job, and the result is then null, the same as for a
// section with no row. Positions count from 1, so 0 means not found.
std::shared_ptr<SOJobOutRec> OutlineRow(SortCollection* outline, const std::string& section) {
    if (outline == nullptr) return nullptr;
    const std::int16_t at = outline->Match(section, false);
    return at > 0 ? outline->ItemAs<SOJobOutRec>(std::int32_t{at}) : nullptr;
}

// The index is the section's place in the pull table as Match gave it, so nothing may be added or
// removed between that lookup and this call. The outline has its own order, which is why the row
// is looked up there again by section number.
void DropRecords(const std::string& section, std::int16_t index, SortCollection& pullTable, SortCollection* outline) {
    pullTable.Remove(std::int32_t{index});
    if (outline == nullptr) return;
    const std::int16_t row = outline->Match(section, false);
    if (row > 0) outline->Remove(std::int32_t{row});
}

// On an overwrite the old records must be dropped first, as this adds new ones and does not look
// for a match.
void AddRecords(const std::string& section, const std::string& title, const std::string& label,
                SortCollection& pullTable, SortCollection* outline) {
    // The 2 here and the 1 for the outline select the kind of record that Add makes; the casts
    // depend on these giving SOPullTblRec and SOJobOutRec.
    std::dynamic_pointer_cast<SOPullTblRec>(pullTable.Add(section, 2))->Title(title);
    if (outline == nullptr) return;
    auto row = std::dynamic_pointer_cast<SOJobOutRec>(outline->Add(section, 1));
    row->Source(label);
    row->Title(title);
    // An overwritten section also ends up as new, because its earlier row, with its status, is
    // gone by now.
    row->Status(kStatusNew);
}

// The overwrite decision for a section the pull table holds at index: true to go on.
bool MayOverwrite(const std::string& sourceFolder, const ProjRec& target, const std::string& label,
                  const std::string& section, std::int16_t index, SortCollection& pullTable, SortCollection* outline,
                  std::int16_t& overwriteAnswer) {
    // An answer for all, given at an earlier section, settles this one without a question. A plain
    // Yes or No does not last: the next section that is already there asks again and replaces it.
    if (overwriteAnswer == ConfirmOverwrite::kNoToAll) return false;
    if (overwriteAnswer == ConfirmOverwrite::kYesToAll) return true;
    // The same number is passed as the new and the old section because a merge keeps the number.
    overwriteAnswer = CheckOverWrite(sourceFolder, Lib::GetSectionsDir(target, false), label, section, section, index,
                                     pullTable, outline, false);
    // Any other answer counts as no for this section alone; the caller skips it and the run goes
    // on.
    return overwriteAnswer == ConfirmOverwrite::kYes || overwriteAnswer == ConfirmOverwrite::kYesToAll;
}

// The target's preferences refreshed from disk, with a job's JobOthInfo.
ProjRec Refreshed(const ProjRec& target, JobOthInfo& jobOth) {
    // Works on a copy, so the caller's record is left as it was. For a job the preferences come
    // out of jobOth, which the caller also needs later for the submittal type; for a master jobOth
    // is not filled.
    ProjRec fresh = target;
    if (target.PType == Projects::kJob) {
        GetJobOthInfo(target, jobOth, "");
        fresh.ViewPrefs = jobOth.ViewPrefs;
    } else {
        fresh.ViewPrefs = GetProjectViewPrefs(target, "");
    }
    return fresh;
}

// A result other than 0 from the copy is a failure, and no message is shown here. The time call
// names the new file first and the source second, the reverse of the copy, so that the copy takes
// on the source's time.
bool CopyIntoJob(const std::string& from, const std::string& to) {
    if (Q::ProcCopySection_ZZ(from, to) != 0) return false;
    Q::QMSetSameFileTime_ZZ(to, from);
    return true;
}

// Here 0 means success. The copy is made writable afterwards, since a copy of a read-only file
// would otherwise be read-only too. A failure shows its message at once, so callers need not add
// one.
bool ShellCopy(const std::string& from, const std::string& to) {
    std::int32_t flags = kQuietFlags;
    if (Tools::XFerFiles(from, to, kShellCopy, flags, "") == 0) {
        Q::MakeReadWrite_ZZ(to);
        return true;
    }
    Box("Error: Could not copy from " + from + " to " + to + ".", win::MB_OK | win::MB_ICONEXCLAMATION, "Copy Section");
    return false;
}

bool CopyIntoMaster(const std::string& from, const std::string& to) {
    if (!ShellCopy(from, to)) return false;
    const std::string cover = Print::FileNameMinusExt(from) + ".cvr";
    if (Lib::ExistsFile(cover)) ShellCopy(cover, Print::FileNameMinusExt(to) + ".cvr");
    return true;
}

// MergeOtherDocs passes this value and MergePDFFiles the next one, while section files go with
// kQuietFlags.
constexpr std::int32_t kShellAsking = 64;
constexpr std::int32_t kShellProgress = 68;

// The copies of the other files' one drop: refused onto the target's own folder (-1), asked
// about once (0 when not Yes); counts the files that copy returned true for.
template <class CopyOne>
std::int16_t CopyDocuments(const ProjRec& target, const std::string& sourceKey, const std::string& targetKey,
                           const std::string& description, const std::vector<std::string>& names, CopyOne copy) {
    // The keys are compared as plain text, so both must arrive in the same case and with the same
    // ending, or a folder would not be recognised as itself.
    if (sourceKey == targetKey) {
        Box("You cannot copy files onto themselves. Please choose a different target " + Lib::ProjType(target, false) +
                ".",
            win::MB_OK | win::MB_ICONINFORMATION);
        return -1;
    }
    if (Box("Are you sure you want to copy the selected files from " + description + " to " +
                (target.PType == Projects::kJob ? "Job " : "Master ") + target.Name + "?",
            win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return 0;
    ui::BusyCursor busy;
    // One file that fails or is refused does not end the loop. With three names and one refused
    // the result is 2.
    std::int16_t count = 0;
    for (const std::string& name : names)
        if (copy(name)) ++count;
    // This message also appears when each file was turned down for its type. It does not depend on
    // bConfirmFileOps, which governs only the report of a success.
    if (count < 1) {
        Box("Error copying documents.", win::MB_OK | win::MB_ICONEXCLAMATION);
    } else if (MainWindow::Settings().bConfirmFileOps) {
        std::int16_t capitalise = 1;
        Box(Lib::NumToWord(count, capitalise) + " file" + (count == 1 ? "" : "s") + " copied to " +
                ProjectWords(target),
            win::MB_OK | win::MB_ICONINFORMATION);
    }
    return count;
}

// One file copied by the shell with the flags; the copy made writable.
bool CopyFile(const std::string& from, const std::string& to, std::int32_t flags) {
    if (Tools::XFerFiles(from, to, kShellCopy, flags, "") != 0) return false;
    Q::MakeReadWrite_ZZ(to);
    return true;
}

}  // namespace

// An empty sourceFolder means the sections come from the source project; otherwise they come from
// that folder. The result is the number copied, 0 when nothing was done, or a negative number. A
// target equal to the source gives -1, and so does a run that stopped after one copied section, so
// -1 alone does not tell the two apart.
std::int16_t MergeSections(const ProjRec& source, const ProjRec& target, SortCollection& sections,
                           std::string sourceFolder) {
    TraceScope trace(3, "FileIO:Function MergeSections");
    ui::BusyCursor busy;
    std::int16_t result = 0;
    try {
        std::string description;
        std::string key;
        if (!sourceFolder.empty()) {
            sourceFolder = StripOneBackslash(sourceFolder);
            description = "folder '" + sourceFolder + "'";
            // Lower case and no closing backslash, to match the form in which the target's folder
            // is compared below.
            key = win::LowerCase(sourceFolder);
        } else {
            description = ProjectWords(source);
            key = win::LowerCase(Lib::GetSectionsDir(source, false));
        }
        // Stays false when the target is refused, the user does not say Yes or the tables cannot
        // be loaded. Each of these ends with the box that no sections were copied, after any
        // message of its own.
        bool tried = false;
        if (win::LowerCase(Lib::GetSectionsDir(target, false)) == key) {
            Box("You cannot copy sections onto themselves. Please choose a different target " +
                    Lib::ProjType(target, false) + ".",
                win::MB_OK | win::MB_ICONINFORMATION);
            result = -1;
        } else if (target.PType == Projects::kMaster &&
                   Lib::CMasterHasAttribute(target.Name, ConnectedMaster::kReadOnly)) {
            Box("Master " + target.Name + " is on a read-only device.  Please choose a different target master.",
                win::MB_OK | win::MB_ICONINFORMATION);
        } else if (Box("Are you sure you want to copy the selected section" +
                           std::string(sections.Count() == 1 ? "" : "s") + " from the " + description + " into the " +
                           ProjectWords(target) + "?",
                       win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES) {
            SortCollection pullTable;
            SortCollection outline;
            // Only a job has an outline. The null pointer tells the later steps to leave it alone,
            // so they need not look at the target type.
            SortCollection* jobOutline = target.PType == Projects::kJob ? &outline : nullptr;
            // A result of 0 means the tables were not loaded. No file is copied then, since the
            // lists could not be brought up to date.
            if (GetPullTableAndOutlineCollections(target, pullTable, jobOutline, true) != 0) {
                tried = true;
                result = MrgCheckCopyAndUpdate(sections, source, target, pullTable, jobOutline, sourceFolder);
                if (result < 0) {
                    // Reached when the run was stopped after at least one copy, and shown whatever
                    // bConfirmFileOps says. A stop at the first section gives 0 and goes the other
                    // way.
                    Box("Not all sections copied successfully.", win::MB_OK | win::MB_ICONEXCLAMATION);
                } else if (MainWindow::Settings().bConfirmFileOps) {
                    Box(CountWords(result, "section") + " copied to " + ProjectWords(target) + ".",
                        win::MB_OK | win::MB_ICONINFORMATION);
                }
            }
        }
        if (!tried) Box("No sections copied.", win::MB_OK | win::MB_ICONEXCLAMATION);
    } catch (const vb::Error& error) {
        // A number already put in the result before the error is still returned.
        Report(error, " while adding sections to " + ProjectWords(target));
    }
    return result;
}

// Returns the number of sections copied, made negative if a step asked to stop. Skipped sections
// are not counted, and they do not end the run.
std::int16_t MrgCheckCopyAndUpdate(SortCollection& sections, const ProjRec& source, const ProjRec& target,
                                   SortCollection& pullTable, SortCollection* outline,
                                   const std::string& sourceFolder) {
    TraceScope trace(3, "FileIO:Function MrgCheckCopyAndUpdate");
    std::int16_t count = 0;
    // The panel's text is replaced during the loop, so it is kept here and put back on the normal
    // path and after an error.
    const std::string remembered = MainWindowCalls::StatusPanelText("title");
    try {
        JobOthInfo jobOth;
        const ProjRec fresh = Refreshed(target, jobOth);
        const std::string from = sourceFolder.empty() ? Lib::GetSectionsDir(source, false) : sourceFolder;
        // The project's name or the shortened folder is shown in the overwrite question and stored
        // as the source in the outline.
        const std::string label = sourceFolder.empty() ? source.Name : FolderLabel(sourceFolder);
        // Both answers are declared outside the loop so that a choice made at one section still
        // holds for the next.
        std::int16_t submittalAnswer = 0;
        std::int16_t overwriteAnswer = 0;
        bool offerRename = false;
        for (const SortObjectRef& item : sections) {
            const std::string section = item->SValue();
            const std::int16_t step = MergeOneSection(submittalAnswer, fresh, jobOth, from, section, "copied", label,
                                                      pullTable, outline, overwriteAnswer);
            if (step == kMergeStop) {
                // Three copies before the stop give -3. If nothing had been copied yet, the count
                // stays 0.
                count = static_cast<std::int16_t>(-count);
                break;
            }
            if (step == kMergeCopied || step == kMergeCopiedOtherFormat) ++count;
            // Once one section of the other format has been copied, the offer to rename stands for
            // the rest of the run.
            offerRename = offerRename || step == kMergeCopiedOtherFormat;
            MainWindowCalls::SetStatusPanelText("title", "Copying Section " + section);
            // Lets waiting window messages through, so that the panel is repainted while a long
            // list is copied.
            ui::PumpEvents();
        }
        MainWindowCalls::SetStatusPanelText("title", remembered);
        // What was copied before a stop is listed too, so the tables match the folder.
        if (count != 0) WriteSectionTables(target, pullTable, outline);
        // Tailoring and renaming follow only a run that reached its end, as a stopped one has a
        // negative count. The tables are written before both.
        if (count > 0 && MainWindow::Settings().bTailorAddedSecs) TailorAddedSecs(sections, target);
        if (count > 0 && offerRename) PromptRenameSections(target, sections);
    } catch (const vb::Error& error) {
        // MergeOneSection deals with its own errors, so what arrives here comes from the steps
        // around it, such as reading the preferences or writing the tables. The count reached so
        // far is kept.
        MainWindowCalls::SetStatusPanelText("title", remembered);
        Report(error, " while adding sections to " + ProjectWords(target));
    }
    return count;
}

// Puts one section through the checks in turn, then copies the file, then changes the records in
// memory; writing the tables to disk is left to the caller. A refusal gives kMergeSkipped and lets
// the run continue, while a cancel, a failed copy or an error gives kMergeStop.
std::int16_t MergeOneSection(std::int16_t& submittalAnswer, const ProjRec& target, const JobOthInfo& jobOth,
                             std::string sourceFolder, const std::string& section, const std::string& verb,
                             const std::string& sourceLabel, SortCollection& pullTable, SortCollection* outline,
                             std::int16_t& overwriteAnswer) {
    TraceScope trace(3, "FileIO:Function MergeOneSection");
    try {
        sourceFolder = StripOneBackslash(sourceFolder);
        std::string label;
        // This cannot be left to the overwrite check, which looks for the same number: here the
        // pull table holds the same procedure section under a different one.
        const std::string conflict = DuplicateSpecial(section, pullTable, label);
        if (!conflict.empty()) {
            Box("Cannot add " + label + " " + section + ", because you already have a " + label + " " + conflict +
                    " in " + ProjectWords(target) + ". You cannot have two " + label + "s in the same " +
                    Lib::ProjType(target, false) + ".",
                win::MB_OK | win::MB_ICONEXCLAMATION, "Duplicate " + label);
            return kMergeSkipped;
        }
        const std::string from = SectionFile(sourceFolder, section);
        if (!Lib::MatchesJobSubmittalType(target.Name, target.PType, jobOth.SubType, section, from, verb,
                                          submittalAnswer))
            return kMergeSkipped;
        // IDNO skips this section and IDCANCEL ends the run. IDYES goes on and is remembered for
        // the return value, where it leads to the offer to rename; any other value goes on as an
        // ordinary copy.
        const std::int16_t format = Lib::CheckMasterFormat(target, section);
        if (format == win::IDNO) return kMergeSkipped;
        if (format == win::IDCANCEL) return kMergeStop;
        // Above 0 the section is already in the target. The index is used for the question and
        // again to drop the old record after the copy.
        const std::int16_t index = pullTable.Match(section, false);
        if (index > 0 &&
            !MayOverwrite(sourceFolder, target, sourceLabel, section, index, pullTable, outline, overwriteAnswer))
            return kMergeSkipped;
        // Read from the source file, so the new records carry the incoming title and not the one
        // being replaced.
        const std::string title = Lib::GetSecTitle(from, "", "");
        if (!CopySection(section, sourceFolder, target)) return kMergeStop;
        // The records change only once the file is there, so the tables list what was copied.
        if (index > 0) DropRecords(section, index, pullTable, outline);
        AddRecords(section, title, sourceLabel, pullTable, outline);
        return format == win::IDYES ? kMergeCopiedOtherFormat : kMergeCopied;
    } catch (const vb::Error& error) {
        Report(error, " while attempting to add Section " + section + " to " + ProjectWords(target));
        return kMergeStop;
    }
}

// Collects the titles and sources of both files for the question and returns the user's answer.
// The folders must come without a closing backslash.
std::int16_t CheckOverWrite(const std::string& newFolder, const std::string& oldFolder, const std::string& newSource,
                            const std::string& newSection, const std::string& oldSection, std::int16_t index,
                            SortCollection& pullTable, SortCollection* outline, bool noAll) {
    TraceScope trace(3, "FileIO:Function CheckOverWrite");
    // A section that is not in the pull table has nothing to overwrite, so the answer is yes
    // without a question.
    if (index < 1) return ConfirmOverwrite::kYes;
    // The source is kept only in the outline, so for a master, or a job section without a row
    // there, this word is shown.
    std::string oldSource = "Unknown";
    std::string oldTitle;
    if (const std::shared_ptr<SOJobOutRec> row = OutlineRow(outline, oldSection)) {
        oldSource = row->Source();
        oldTitle = row->Title();
    }
    const std::string oldPath = SectionFile(oldFolder, oldSection);
    const std::string newPath = SectionFile(newFolder, newSection);
    // The old title is looked for in the outline, then in the pull table and last in the old file
    // itself; each step runs only if the one before gave nothing.
    if (oldTitle.empty()) oldTitle = pullTable.ItemAs<SOPullTblRec>(std::int32_t{index})->Title();
    if (oldTitle.empty()) oldTitle = Lib::GetSecTitle(oldPath, "", "");
    const std::string newTitle = Lib::GetSecTitle(newPath, "", "");
    return ConfirmOverwrite::Confirmed(newSource, newSection, newTitle, oldSource, oldSection, oldTitle, newPath,
                                       oldPath, "Section", 0, noAll ? 1 : 0);
}

// Returns false for a missing source, a failed copy or an error, and MergeOneSection ends the run
// on it. The file keeps its name, with only the folder changing.
bool CopySection(const std::string& section, const std::string& sourceFolder, const ProjRec& target) {
    TraceScope trace(3, "FileIO:Function CopySection");
    const std::string from = SectionFile(sourceFolder, section);
    const std::string to = SectionFile(Lib::GetSectionsDir(target, false), section);
    try {
        // Tested first so that the user is told the file is missing, and neither kind of copy is
        // started.
        if (!Lib::ExistsFile(from)) {
            Box("Error: Could not find Section file " + from + ".", win::MB_OK | win::MB_ICONEXCLAMATION,
                "Copy Section");
            return false;
        }
        // The two copies differ: a job's file keeps the source's time, while a master's is made
        // writable and brings its cover file.
        return target.PType == Projects::kJob ? CopyIntoJob(from, to) : CopyIntoMaster(from, to);
    } catch (const vb::Error& error) {
        Report(error, " while copying Section file " + from + " to " + to);
        return false;
    }
}

// TailorProject is not told which project to work on, so the target is made the current one for
// the length of the call.
void TailorAddedSecs(SortCollection& sections, const ProjRec& proj) {
    TraceScope trace(3, "FileIO:Function TailorAddedSecs");
    // A copy and not a reference, as the assignment below would otherwise change the kept value
    // too.
    const ProjRec kept = Projects::CurProj();
    try {
        Projects::CurProj() = proj;
        MainWindowCalls::TailorProject(ListedNumbers(sections), kTailorHelpId, true);
        Projects::CurProj() = kept;
    } catch (const vb::Error& error) {
        // Put back before the message is shown, so the former project is current again while the
        // user reads it.
        Projects::CurProj() = kept;
        Report(error, " while attempting to tailor sections in " + ProjectWords(proj));
    }
}

// True when both tables were written, or just the pull table if there is no outline.
bool WriteSectionTables(const ProjRec& target, SortCollection& pullTable, SortCollection* outline) {
    // A result of 0 from SetPullTable counts as a failure unless the table is empty, when there
    // was nothing to write.
    const bool listed = SetPullTable(target, &pullTable, "") != 0 || pullTable.Count() == 0;
    if (outline == nullptr) return listed;
    std::vector<JobOtlEntry> none;
    std::string master;
    // The outline call stands on the left of the &&, so it runs even when the pull table could not
    // be written. Turning the two round would skip it.
    return SetJobOutline(target, none, outline, master, false) && listed;
}

// Keeps the collection's order and gives an empty list for an empty collection.
std::vector<std::string> ListedNumbers(SortCollection& sections) {
    std::vector<std::string> numbers;
    for (const SortObjectRef& item : sections) numbers.push_back(item->SValue());
    return numbers;
}

// Returns what CopyDocuments gives: the number copied, 0 when the user declines, or -1 for the
// target's own folder. Names are without a folder, as they are joined to the keys below.
std::int16_t MergeOtherDocs(const ProjRec& source, const ProjRec& target, const std::vector<std::string>& names,
                            std::string sourceFolder) {
    TraceScope trace(3, "FileIO:Function MergeOtherDocs");
    std::string description;
    std::string sourceKey;
    // A plain folder has no project type, so this value stands in for it in the check of file
    // types.
    std::int32_t sourceType = 1;
    if (!sourceFolder.empty()) {
        sourceFolder = StripOneBackslash(sourceFolder);
        description = "folder '" + sourceFolder + "'";
        // The closing backslash is put back because the key serves twice, for the comparison with
        // the target and as the front part of each path. Its lower case does no harm there, as
        // Windows does not tell file names apart by case.
        sourceKey = win::LowerCase(sourceFolder) + "\\";
    } else {
        description = ProjectWords(source);
        sourceKey = win::LowerCase(Lib::GetSectionsDir(source, true));
        sourceType = source.PType;
    }
    const std::string targetKey = win::LowerCase(Lib::GetSectionsDir(target, true));
    return CopyDocuments(target, sourceKey, targetKey, description, names, [&](const std::string& name) {
        // 0 refuses the file for this kind of target, and the return of false leaves it out of the
        // count while the others go on. With -1 the copy changes its extension, so notes.abc
        // arrives as notes.tpl; otherwise the name stays.
        const std::int16_t decision = Lib::IsSupportedFile(target.PType, sourceType, name);
        if (decision == 0) {
            Box(win::FoldCase(name) + " will not be copied because files of these types are not permitted in " +
                    (target.PType == Projects::kJob ? "Jobs." : "Masters."),
                win::MB_OK | win::MB_ICONINFORMATION);
            return false;
        }
        const std::string targetName = decision == -1 ? Print::FileNameMinusExt(name) + ".tpl" : name;
        return CopyFile(sourceKey + name, targetKey + targetName, kShellAsking);
    });
}

// The files go to pdfFolder, and that is also the folder compared with the source. The target
// record is used only for the wording of the messages.
std::int16_t MergePDFFiles(const ProjRec& target, const std::string& pdfFolder, const std::string& sourceFolder,
                           const std::vector<std::string>& names) {
    TraceScope trace(3, "FileIO:Function MergePDFFiles");
    // With no names there is nothing to ask about, so no box appears.
    if (names.empty()) return 0;
    const std::string source = StripOneBackslash(win::LowerCase(sourceFolder));
    const std::string sourceKey = Lib::WithTrailingBackslash(source);
    const std::string targetKey = Lib::WithTrailingBackslash(win::LowerCase(pdfFolder));
    return CopyDocuments(target, sourceKey, targetKey, "folder '" + source + "'", names, [&](const std::string& name) {
        // No check of the file type is made here and the name is kept as it is, unlike in
        // MergeOtherDocs.
        return CopyFile(sourceKey + name, targetKey + name, kShellProgress);
    });
}

}  // namespace FileIO
