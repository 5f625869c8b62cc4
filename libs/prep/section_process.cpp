/*
 * Runs one section from its source file to its print file, with SectionRun carrying the text, its
 * numbering and the half-written output between the steps. Run loads the text, masks the regions
 * the analysis must not see, builds the index, lets Analyse and WriteTables read it, then unmasks
 * and saves. The order matters because edits move text the index points into, and because masks
 * must be lifted before saving. Cancellation is asked for again before the optional steps, while
 * the index and the text are freed in either case.
 */
#include "libs/prep/section_process.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "libs/abi/print_format_bits.h"
#include "libs/common/cp1252_text.h"
#include "libs/common/format.h"
#include "libs/prep/print_file.h"
#include "libs/prep/print_paths.h"
#include "libs/prep/progress.h"
#include "libs/prep/references.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/submittals.h"
#include "libs/prep/subpart_index.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_pool.h"
#include "libs/prep/toc.h"
#include "platform/file_io.h"

namespace qmprep {
namespace {

constexpr uint32_t kReferenceMask = 0x2220;
constexpr uint32_t kSubmittalMask = 0x71C140;
constexpr uint32_t kAddressMask = print_bits::kOptReconcileAddresses | print_bits::kOptAddressVerification;
// Both opening forms, <&INC FILE= and <INC FILE=" with its quote, are 11 characters long, so one
// length finds the start of either name.
constexpr std::size_t kIncludeTagLength = 11;
constexpr std::size_t kIncludeNameLimit = 99;
constexpr int32_t kMasterIncludeLength = 260;

// A name that stays inside its folder: no folder separators, drive or parent step.
bool IsBareFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// The name comes from the document text, so it is tested before it becomes part of a path. The
// source is read whole before the target is opened, and the copy is committed only when every byte
// was written; a failure is silent and the section goes on.
void CopyInclude(const char* sourceFolder, const char* printFolder, std::string_view name) {
    if (!IsBareFileName(name)) return;
    const std::string file(name);
    const std::optional<std::string> bytes = win::ReadFileBytes(PathAt("%s\\%s", sourceFolder, file.c_str()));
    if (!bytes) return;
    PrintFile copy;
    if (!copy.Open(PathAt("%s\\%s", printFolder, file.c_str()), true)) return;
    if (std::fwrite(bytes->data(), 1, bytes->size(), copy.Stream()) == bytes->size()) copy.Commit();
}

// A master copies every file its text includes, deleted text too.
void CopyMasterIncludes(char* text, const char* sourceFolder, const char* printFolder) {
    char name[kMasterIncludeLength + 1] = {};
    for (char* at = text; at != nullptr;) {
        char* next = GetWord(at, name, "<&INC FILE=", ">", "</SEC>", kMasterIncludeLength, false, false);
        if (next == nullptr)
            next = GetWord(at, name, "<INC FILE=\"", "\"/>", "</SEC>", kMasterIncludeLength, false, false);
        if (next != nullptr) CopyInclude(sourceFolder, printFolder, name);
        at = next;
    }
}

bool IsNamed(const char* name, std::initializer_list<const char*> names) {
    if (name == nullptr) return false;
    std::string tested(name);
    // Only an extension that begins with a letter is cut: 01330.SEC is compared as 01330, while
    // 01330.10 stays whole and matches nothing. For a dot at the very end the character read is
    // the string's terminator, which is no letter.
    if (const std::size_t dot = tested.rfind('.');
        dot != std::string::npos && std::isalpha(static_cast<unsigned char>(tested[dot + 1])) != 0)
        tested.resize(dot);
    for (const char* candidate : names)
        if (qmcommon::Stricmp(tested.c_str(), candidate) == 0) return true;
    return false;
}

// One section's run through the pipeline.
class SectionRun {
public:
    SectionRun(const char* name, PrintFormat& record, const SectionFolders& folders, bool removeUnused)
        : name_(name),
          record_(record),
          folders_(folders),
          option_(record.Option),
          format_(record.Format),
          isJob_(record.Type == kProjectJob),
          removeUnused_(removeUnused) {}

    int32_t Run(const char* sourceFormat, const char* printFormat);

private:
    bool Cancelled() { return CheckCancel(); }
    bool Has(uint32_t bits) const { return (option_ & bits) != 0; }
    void Analyse();
    void RunReferenceSteps();
    void WriteTables();
    int32_t WritePrintFile();
    void RebuildIndex() {
        FreeIndex();
        BuildIndex(section_);
    }
    SectionOutline Outline() const { return {numbering_.automatic, numbering_.mode, CurrentIndex()}; }
    void WriteTocFile(bool withScope, bool intoPrintFile);

    const char* name_;
    PrintFormat& record_;
    SectionFolders folders_;
    // A copy taken at construction: Has keeps answering from it while RunReferenceSteps changes
    // the Option word of the record.
    uint32_t option_;
    uint32_t format_;
    bool isJob_;
    bool removeUnused_;
    SectionBuffer section_;
    SectionNumbering numbering_;
    // Stays null when both systems of units remain visible, and then there is nothing to unmask
    // either.
    const char* unitTag_ = nullptr;
    const char* unitClose_ = nullptr;
    bool combined_ = false;
    bool textChanged_ = false;
    std::string printPath_;
    // Open from WriteTables to WritePrintFile: a temporary path in it tells the latter that a
    // table already stands at the front of the print file.
    PrintFile combinedFile_;
};

int32_t SectionRun::Run(const char* sourceFormat, const char* printFormat) {
    SetProgressText(kProgressFile, name_);
    section_.size = kQuarterSlack;
    section_.text = LoadTextFile(sourceFormat, folders_.source, name_, &section_.size, true);
    if (section_.text == nullptr) return 0;
    printPath_ = PathAt(printFormat, folders_.print, name_);
    // Has to come before the first mask, since a master also copies files named in deleted text.
    if (!isJob_) CopyMasterIncludes(section_.text, folders_.source, folders_.print);
    numbering_ = BeginSectionNumbering(section_.text, option_);
    ResetPool(Pools().section);
    ClearRegionMasks();
    // Deleted text is masked before the include scan, so its files are not copied by it; units and
    // notes are masked only afterwards, so theirs are.
    MaskRegion(section_.text, "<DEL>", "</DEL>");
    CopyIncludeFiles(section_.text, folders_.source, folders_.print);
    // The English bit wins over the job type: a job with it hides <MET>, a job without it hides
    // <ENG>, and a master with neither bit hides no units.
    if ((format_ & print_bits::kFmtEnglishOnly) != 0) {
        unitTag_ = "<MET>";
        unitClose_ = "</MET>";
    } else if (isJob_ || (format_ & print_bits::kFmtMetricOnly) != 0) {
        unitTag_ = "<ENG>";
        unitClose_ = "</ENG>";
    }
    if (unitTag_ != nullptr) MaskRegion(section_.text, unitTag_, unitClose_);
    MaskRegion(section_.text, "<NTE>", "</NTE>");
    // Renumbering edits the text, so it must be done before the index takes positions in it.
    if (!Cancelled() && Has(print_bits::kOptRenumber)) RenumberParagraphs(section_);
    BuildIndex(section_);
    Analyse();
    WriteTables();
    FreeIndex();
    // WriteTables has lifted the mask of the notes on each of its paths; units and deletions
    // follow here, so that the saved text is complete.
    if (unitTag_ != nullptr) UnmaskRegion(section_.text, unitTag_, unitClose_);
    UnmaskRegion(section_.text, "<DEL>", "</DEL>");
    SetProgressText(kProgressReport, "");
    const int32_t result = WritePrintFile();
    FreeGlobalBuffer(section_.text);
    return result;
}

void SectionRun::Analyse() {
    if (!Cancelled() && Has(print_bits::kOptSectionVerification)) {
        // In a master the notes are shown for this one check, so references inside them are
        // verified too, and hidden again for the checks that follow. In a job they stay hidden.
        if (!isJob_) UnmaskRegion(section_.text, "<NTE>", "</NTE>");
        VerifySectionReferences(name_, CurrentIndex());
        if (!isJob_) MaskRegion(section_.text, "<NTE>", "</NTE>");
    }
    if (!Cancelled() && Has(print_bits::kOptTestRequirementList)) ListTestRequirements(name_, CurrentIndex(), format_);
    if (!Cancelled() && Has(print_bits::kOptBracketVerification))
        VerifyBrackets(section_.text, name_, isJob_, CurrentIndex());
    if (Cancelled()) return;
    RunReferenceSteps();
}

void SectionRun::RunReferenceSteps() {
    const bool referenceSources = IsReferenceSourcesSection(name_);
    const bool submittalProcedures = IsSubmittalProceduresSection(name_);
    ClearOrganizationMarks();
    if (!Cancelled() && !referenceSources && Has(kReferenceMask)) {
        const bool reconcile = Has(print_bits::kOptReconcileReferences);
        LoadReferenceArticles(section_.text, reconcile ? ReferenceTarget::Section : ReferenceTarget::SectionWithTitles,
                              name_);
        if (reconcile) {
            // Reconciling takes two passes. The location list bit is taken out of the record for
            // the first, so that only the second sees it, and is put back by OR, which leaves it
            // clear if it was clear before. Between the passes the index is rebuilt if the text
            // changed, and the articles are loaded again, now with titles.
            const uint32_t locations = record_.Option & print_bits::kOptReferenceLocationList;
            record_.Option &= ~print_bits::kOptReferenceLocationList;
            textChanged_ = ProcessReferences(section_, name_, CurrentIndex(), Index(), record_, true, removeUnused_);
            record_.Option |= locations;
            if (textChanged_) RebuildIndex();
            LoadReferenceArticles(section_.text, ReferenceTarget::SectionWithTitles, name_);
        }
        // The call stands left of the || on purpose: with textChanged_ first, a change in the
        // first pass would skip the second altogether.
        textChanged_ =
            ProcessReferences(section_, name_, CurrentIndex(), Index(), record_, false, removeUnused_) || textChanged_;
    }
    if (!Cancelled() && Has(kSubmittalMask)) {
        // Submittals are located through the index, whose positions no longer hold once the
        // reference steps have edited the text.
        if (textChanged_) RebuildIndex();
        ProcessSubmittals(section_.text, name_, CurrentIndex(), Index(), record_, submittalProcedures, folders_.print);
    }
    if (!Cancelled() && !referenceSources && Has(kAddressMask)) VerifyAddresses(section_.text, name_);
}

void SectionRun::WriteTocFile(bool withScope, bool intoPrintFile) {
    if (intoPrintFile) {
        if (!combinedFile_.Open(printPath_)) return;
        WriteSectionToc(combinedFile_.Stream(), section_.text, name_, withScope, true, format_, Outline());
        // Closes the stream without committing, because WritePrintFile still has to add the
        // section text to the same temporary file.
        combinedFile_.CloseStream();
        return;
    }
    PrintFile file;
    if (!file.Open(PathAt(withScope ? "%s\\%s.SCP" : "%s\\%s.TOC", folders_.print, name_))) return;
    WriteSectionToc(file.Stream(), section_.text, name_, withScope, false, format_, Outline());
    file.Commit();
}

void SectionRun::WriteTables() {
    if (Cancelled() || !Has(print_bits::kOptSectionToc | print_bits::kOptSectionTocScope)) {
        // The notes must be unmasked on this early way out too, as Run does not do it.
        UnmaskRegion(section_.text, "<NTE>", "</NTE>");
        return;
    }
    combined_ = Has(print_bits::kOptSections) && Has(print_bits::kOptCombineSectionToc);
    if (!Cancelled() && Has(print_bits::kOptSectionToc)) WriteTocFile(false, combined_);
    UnmaskRegion(section_.text, "<NTE>", "</NTE>");
    // Only one table can lead the print file. If both are asked for, the plain contents take that
    // place and the scope table goes to its own .SCP file; alone, the scope table leads. It is
    // written with the notes visible, the plain contents with them hidden.
    if (!Cancelled() && Has(print_bits::kOptSectionTocScope))
        WriteTocFile(true, combined_ && !Has(print_bits::kOptSectionToc));
}

int32_t SectionRun::WritePrintFile() {
    // A cancelled run also gives 1, so the result alone does not tell a caller that a print file
    // exists.
    if (Cancelled() || !Has(print_bits::kOptSections | print_bits::kOptOtherDocuments)) return 1;
    if (!combinedFile_.TemporaryPath().empty()) {
        if (SaveTextFile(section_.text, nullptr, combinedFile_.TemporaryPath().c_str(), nullptr, true) == 0) return 0;
        return combinedFile_.Commit() ? 1 : 0;
    }
    if (folders_.userFile) return SaveTextFile(section_.text, nullptr, printPath_.c_str(), nullptr, false);
    return SavePrintFile(section_.text, printPath_);
}

}  // namespace

int32_t ProcessSection(const char* name, PrintFormat& record, const char* sourceFormat, const char* printFormat,
                       const SectionFolders& folders, bool removeUnused) {
    return SectionRun(name, record, folders, removeUnused).Run(sourceFormat, printFormat);
}

void CopyIncludeFiles(const char* text, const char* sourceFolder, const char* printFolder) {
    if (text == nullptr) return;
    const char* at = text;
    while (true) {
        const char* tag = std::strstr(at, "<&INC FILE=");
        if (tag == nullptr) tag = std::strstr(at, "<INC FILE=\"");
        if (tag == nullptr) return;
        const char* close = std::strchr(tag, '>');
        if (close != nullptr) {
            const char* end = close;
            // Trims the end of the quoted form: for <INC FILE="a.txt"/> the end steps back over
            // the slash and then the quote, leaving a.txt. An empty name or one over 99 characters
            // is passed over.
            if (end > tag && end[-1] == '/') --end;
            if (end > tag && end[-1] == '"') --end;
            const char* start = tag + kIncludeTagLength;
            if (end > start && static_cast<std::size_t>(end - start) <= kIncludeNameLimit)
                CopyInclude(sourceFolder, printFolder, std::string_view(start, static_cast<std::size_t>(end - start)));
        }
        // Goes on just behind the opening, not behind the closing bracket, so a tag that is never
        // closed does not end the scan.
        at = tag + kIncludeTagLength;
    }
}

bool IsSubmittalProceduresSection(const char* name) { return IsNamed(name, {"01300", "01330", "01 33 00"}); }

bool IsReferenceSourcesSection(const char* name) { return IsNamed(name, {"01090", "01420", "01 42 00"}); }

}  // namespace qmprep
