#pragma once
// Copying sections from a project or a folder into a job or master: the merge of a
// dropped or pasted list with its questions, the step of one section (also the merge
// restore of backups), the overwrite question and the copy of one section file.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"
#include "libs/abi/records.h"

namespace FileIO {

// Results of one section's step.
constexpr std::int16_t kMergeStop = -1;
constexpr std::int16_t kMergeSkipped = 0;
constexpr std::int16_t kMergeCopied = 1;
constexpr std::int16_t kMergeCopiedOtherFormat = 2;

// Asks once and copies the listed sections (SOString records) from the source project, or
// from sourceFolder when it is given, into the target; -1 when the source is the target's
// own sections folder, else MrgCheckCopyAndUpdate's result, 0 when nothing was tried.
std::int16_t MergeSections(const ProjRec& source, const ProjRec& target, SortCollection& sections,
                           std::string sourceFolder);

// Copies each listed section through MergeOneSection and writes the pull table and job
// outline of what was copied; the count copied, negated when the merge stopped early.
std::int16_t MrgCheckCopyAndUpdate(SortCollection& sections, const ProjRec& source, const ProjRec& target,
                                   SortCollection& pullTable, SortCollection* outline, const std::string& sourceFolder);

// Checks and copies one section, keeping the pull table and outline in memory in step:
// kMergeStop, kMergeSkipped, kMergeCopied or kMergeCopiedOtherFormat.
std::int16_t MergeOneSection(std::int16_t& submittalAnswer, const ProjRec& target, const JobOthInfo& jobOth,
                             std::string sourceFolder, const std::string& section, const std::string& verb,
                             const std::string& sourceLabel, SortCollection& pullTable, SortCollection* outline,
                             std::int16_t& overwriteAnswer);

// The overwrite question for a section already at index (from 1) of the pull table: the
// ConfirmOverwrite answer, 1 without a question for an index below 1.
std::int16_t CheckOverWrite(const std::string& newFolder, const std::string& oldFolder, const std::string& newSource,
                            const std::string& newSection, const std::string& oldSection, std::int16_t index,
                            SortCollection& pullTable, SortCollection* outline, bool noAll);

// Copies the section file of the number from the folder into the target's sections
// folder: a job through ProcCopySection with the source's file times, a master by the
// shell with its ".cvr" companion. False, after its message, when it was not copied.
bool CopySection(const std::string& section, const std::string& sourceFolder, const ProjRec& target);

// Copies the other files of a drop (templates and Word documents, as the target takes
// them) from the source project or sourceFolder into the target's folder; the number
// copied, -1 for the target's own folder.
std::int16_t MergeOtherDocs(const ProjRec& source, const ProjRec& target, const std::vector<std::string>& names,
                            std::string sourceFolder);

// Copies the PDF files of a drop from the source folder into the target's PDF folder; the
// number copied, -1 when the folders are one.
std::int16_t MergePDFFiles(const ProjRec& target, const std::string& pdfFolder, const std::string& sourceFolder,
                           const std::vector<std::string>& names);

// Writes the pull table and, for a job (outline not null), the outline from the
// collections; false when either was not written.
bool WriteSectionTables(const ProjRec& target, SortCollection& pullTable, SortCollection* outline);

// The numbers (SValue) of the listed sections, in list order.
std::vector<std::string> ListedNumbers(SortCollection& sections);

// Opens the tailoring dialog over the new sections with the project made current.
void TailorAddedSecs(SortCollection& sections, const ProjRec& proj);

}  // namespace FileIO
