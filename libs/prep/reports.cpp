/*
 * Opens, fills and finishes the report files of a job or master run. InitReports opens the reports
 * whose option bits are set and writes their heads and title blocks; the check functions then
 * append findings for one section at a time and note in Findings() what they came across.
 * CloseReports reads those notes to choose the closing sentences, adds the trailers and commits
 * the files, so it has to run after the last check. The open files and the notes are shared by all
 * these functions, and InitReports starts both afresh.
 */
#include "libs/prep/reports.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "libs/abi/print_format_bits.h"
#include "libs/common/format.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/print_file.h"
#include "libs/prep/progress.h"
#include "libs/prep/references.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/report_strings.h"
#include "libs/prep/shared/sgml_line.h"
#include "libs/prep/submittal_register_report.h"
#include "libs/prep/submittals.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "libs/prep/text_search.h"
#include "platform/state.h"

namespace qmprep {
namespace {

using namespace print_bits;

constexpr int32_t kSeparator = 469;
constexpr int32_t kHint = 470;
constexpr int32_t kBlank = 549;
constexpr int32_t kTrailer = 813;
constexpr const char* kBreak = "\x14\n";

// Several options can call for the same report, so these masks are tested with Has, for which one
// set bit is enough.
constexpr uint32_t kAddressBits = kOptReconcileAddresses | kOptAddressVerification;
constexpr uint32_t kSubmittalVerifyBits = kOptReconcileSubmittals | kOptSubmittalVerification | kOptRegister;
constexpr uint32_t kReferenceBits = kOptReconcileReferences | kOptReferenceVerification;

// Title-block items: string numbers, with S the separator, H the hint and B the blank.
constexpr int32_t S = kSeparator;
constexpr int32_t H = kHint;
constexpr int32_t B = kBlank;
using Block = std::initializer_list<int32_t>;

// A Block does not own its numbers. It works as a member here because the arrays behind the braces
// of a static table live as long as the table; a ReportDef filled from a passing list would be
// left pointing at nothing.
struct ReportDef {
    const char* file;
    uint32_t bits;
    bool head;
    Block job;
    Block master;
};

// The reports in the order they are opened, with their title blocks for a job and for a
// master. REFVER2.RPT is a part of REFVER.RPT, without a head.
const ReportDef kReports[] = {
    {"TSTRQLST.RPT", kOptTestRequirementList, true, {491, S, 492, H, S, B}, {491, S, 492, H, S, B}},
    {"BRKTVER.RPT", kOptBracketVerification, true, {481, S, 482, H, S, B, 483}, {481, S, 485, 486, H, S, B, 487}},
    {"SECTVER.RPT", kOptSectionVerification, true, {501, S, 502, 503, H, S, B, 504}, {501, S, 502, 503, H, S, B, 504}},
    {"ADDRVER.RPT", kAddressBits, true, {441, S, 442, 443, 444, H, S, B, 445}, {441, S, 442, 443, 450, H, S, B, 445}},
    {"SUBMLIST.RPT", kOptSubmittalList, true, {415, S, 416, 417, 418, H, S}, {415, S, 416, 417, 418, H, S}},
    {"SUBMVER.RPT",
     kSubmittalVerifyBits,
     true,
     {390, S, 391, 392, S, B, 411, S, 396, 397, H, S, B, 393},
     {390, S, 391, 392, S, B, 411, S, 396, 397, H, S, B, 393}},
    {"SUBMRPRT.RPT", kOptSubmittalReport, true, {431, S, H, S, B, 432, 433, 434}, {431, S, H, S, B, 432, 433, 434}},
    {"REFKYLST.RPT", kOptReferenceLocationList, true, {420, S, 421, 422, H, S}, {420, S, 421, 422, H, S}},
    {"REFVER.RPT", kReferenceBits, true, {471, 472, S, 473, 474, H, S, B, 475}, {471, 472, S, 480, H, S, B, 475}},
    {"TTLDIFFS.RPT", kReferenceBits, true, {452, S, 453, 454, H, S, B, 456}, {452, S, 453, 454, H, S, B, 456}},
    {"DUPEREF.RPT",
     kReferenceBits,
     true,
     {461, 462, S, 463, 464, 465, H, S, B, 466},
     {461, 462, S, 463, 464, 465, H, S, B, 466}},
    {"REFVER2.RPT", kReferenceBits, false, {477, S, 478, H, S, B, 479}, {477, S, 478, H, S, B, 479}},
    {"SUBMREGS.RPT", kOptSubmittalRegisterReport, true, {}, {}},
};

// The reports open in this job, by file name.
std::map<std::string, std::unique_ptr<PrintFile>>& OpenReports() {
    static std::map<std::string, std::unique_ptr<PrintFile>> reports;
    static const win::ModuleState reset([] { reports.clear(); });
    return reports;
}

// A number without a text writes nothing and raises no error, so a mistyped number in a title
// block shows only as a gap in the report.
void WriteString(std::FILE* stream, int32_t id) {
    if (const char* text = ReportString(id)) WriteFormatted(stream, text, {});
}

void WriteStrings(std::FILE* stream, Block ids) {
    for (int32_t id : ids) WriteString(stream, id);
}

// Both forms leave the document and a "<TBL>" open, which is what the trailer 813 closes at the
// end.
void WriteHead(std::FILE* stream) {
    if (Flags().xmlForm != 0) WriteFormatted(stream, XmlHead("DOC", false, "") + kBreak + "<TBL>", {});
    else WriteString(stream, 812);
}

void AppendStrings(const char* fileName, Block ids) {
    AppendTo(fileName, [&](std::FILE* stream) { WriteStrings(stream, ids); });
}

// An open report read from its start; its stream is closed first, so it takes no more
// appends (a part copied into another report is dropped after).
std::FILE* ReadReport(const char* fileName) {
    const auto found = OpenReports().find(fileName);
    if (found == OpenReports().end() || found->second->TemporaryPath().empty()) return nullptr;
    found->second->CloseStream();
    return OpenFileAt("r", nullptr, found->second->TemporaryPath().c_str(), nullptr);
}

// Copies one open report line by line to the end of another.
void AppendReportTo(const char* sourceName, const char* targetName) {
    std::FILE* source = ReadReport(sourceName);
    if (source == nullptr) return;
    // The line goes in as an argument and not as the format, so a percent sign in the copied
    // report stays as it is.
    AppendTo(targetName, [&](std::FILE* target) {
        char line[255];
        while (ReadSgmlLine(line, sizeof line, source) != nullptr) WriteTagged(target, "%s", line);
    });
    std::fclose(source);
}

bool Has(uint32_t option, uint32_t bits) { return (option & bits) != 0; }

}  // namespace

// Works in the caller's buffer and returns a copy, so the buffer is changed as well; `size` is its
// full size. Tags go first, since a blank inside them only reaches the edge once they are gone:
// "<SRF> 01 33 00 </SRF>" loses its tags and then its outer blanks.
std::string Cleaned(char* text, std::size_t size) {
    StripTagsAndNormalize(text, static_cast<int32_t>(size), -1);
    TrimWS(text);
    return text;
}

// The checks only add to these notes while sections are read, and CloseReports turns them into
// sentences. InitReports clears them, or the findings of one run would choose the endings of the
// next.
ReportFlags& Findings() {
    static ReportFlags flags;
    static const win::ModuleState reset([] { flags = {}; });
    return flags;
}

namespace {

// A check's stream on a file kept open for the job: its writes go through to the file's
// own stream, and closing it leaves that stream open, so the checks of a section open no
// file.
ssize_t ViewWrite(void* kept, const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, static_cast<std::FILE*>(kept)) == size ? static_cast<ssize_t>(size) : -1;
}

int ViewClose(void*) { return 0; }

// A data file's view puts what it took on the disk as it closes, so the file is whole after
// each section, as if it had been opened and closed for it.
int FlushingClose(void* kept) { return std::fflush(static_cast<std::FILE*>(kept)); }

// A view has a buffer of its own, so its text reaches the kept file when that buffer fills or the
// view is closed. Close one view before writing to the same file by another way, or the parts come
// out in the wrong order. With no read or seek function it can only be written forward.
std::FILE* ViewOf(std::FILE* kept, bool flushes = false) {
    return fopencookie(kept, "w",
                       cookie_io_functions_t{nullptr, ViewWrite, nullptr, flushes ? FlushingClose : ViewClose});
}

struct CloseStream {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// The data files open in this job, by Windows path.
std::map<std::string, std::unique_ptr<std::FILE, CloseStream>>& OpenData() {
    static std::map<std::string, std::unique_ptr<std::FILE, CloseStream>> files;
    return files;
}

}  // namespace

// Null when the report was not asked for, could not be opened or has had its stream closed.
// Otherwise the caller closes the view it gets, which leaves the report itself open.
std::FILE* OpenReport(const char* fileName) {
    const auto found = OpenReports().find(fileName);
    if (found == OpenReports().end() || !found->second->IsOpen()) return nullptr;
    return ViewOf(found->second->Stream());
}

std::FILE* OpenJobData(const std::string& path) {
    auto found = OpenData().find(path);
    if (found == OpenData().end()) {
        // Append mode keeps what the file already holds and puts new text at its end.
        std::FILE* stream = OpenFileAt("a+", nullptr, path.c_str(), nullptr);
        if (stream == nullptr) return nullptr;
        // From here the map owns the stream and closes it when CloseReports or DiscardReports
        // clears the map.
        found = OpenData().emplace(path, stream).first;
    }
    return ViewOf(found->second.get(), true);
}

void InitReports(const char* printFolder, uint32_t option, bool isJob) {
    SetProgressText(kProgressAction, "Initializing Reports");
    // Reports still open from a run that did not reach CloseReports are dropped uncommitted.
    DiscardReports();
    Findings() = {};
    for (const ReportDef& report : kReports) {
        if (!Has(option, report.bits)) continue;
        auto file = std::make_unique<PrintFile>();
        // A report that cannot be opened is left out of the map and the run goes on; OpenReport
        // then gives null for it.
        if (!file->Open(qmcommon::Format("%s\\%s", printFolder, report.file))) continue;
        if (report.head) WriteHead(file->Stream());
        WriteStrings(file->Stream(), isJob ? report.job : report.master);
        OpenReports()[report.file] = std::move(file);
    }
    // With its bit set, the file of that name is removed from the print folder, so nothing from an
    // earlier run remains in it.
    for (const auto& [bit, name] : {std::pair{0x100000u, "DRET4710.TXT"}, std::pair{0x200000u, "BEXO4710.TXT"},
                                    std::pair{0x400000u, "VORA4710.TXT"}})
        if (Has(option, bit)) DeleteFileAt("%s\\%s", printFolder, name);
}

// The order inside each block matters: findings gathered over the whole run come first, then the
// sentence for an empty or clean result, then the trailer that closes the document. Nothing is
// committed until the blocks for all reports are through.
void CloseReports(uint32_t option, bool isJob) {
    SetProgressText(kProgressAction, "Close Reports");
    ReportFlags& found = Findings();
    if (Has(option, kOptSubmittalRegisterReport)) {
        AppendTo("SUBMREGS.RPT", [](std::FILE* stream) {
            FillRegisterPage(stream);
            WriteString(stream, kTrailer);
        });
    }
    if (Has(option, kOptReferenceLocationList)) {
        AppendTo("REFKYLST.RPT", [&](std::FILE* stream) {
            WriteReferenceLocations(stream);
            if (found.referenceStatus == 0) WriteString(stream, 447);
            WriteString(stream, kTrailer);
        });
    }
    if (Has(option, kReferenceBits)) {
        const int32_t status = found.referenceStatus;
        const bool reconcile = Has(option, kOptReconcileReferences);
        if (status == 0) {
            AppendStrings("REFVER.RPT", {447});
            AppendStrings("DUPEREF.RPT", {447});
        } else {
            // Status is a set of bits. In 1 and 5 bit 2 is clear and REFVER.RPT gets the sentence
            // that all is verified; 5 and 7 also carry bit 4, for which the part in REFVER2.RPT is
            // joined on. Status 7 gets the part without the sentence.
            if (status == 1) {
                AppendStrings("REFVER2.RPT", {449});
                AppendStrings("REFVER.RPT", {449});
            } else if (status == 5) {
                AppendStrings("REFVER.RPT", {449});
                if (reconcile) AppendReportTo("REFVER2.RPT", "REFVER.RPT");
            } else if (status == 7 && reconcile) {
                AppendReportTo("REFVER2.RPT", "REFVER.RPT");
            }
            if (!found.duplicateFound) AppendStrings("DUPEREF.RPT", {449});
        }
        // The other half of the choice above: without reconciliation bit 4 alone decides. As the
        // cases above ask for `reconcile` and this one for its absence, the part is copied at most
        // once.
        if (!reconcile && (status & 4) != 0) AppendReportTo("REFVER2.RPT", "REFVER.RPT");
        // The part is taken out before the commit loop below, so it does not become a report file
        // of its own.
        OpenReports().erase("REFVER2.RPT");
        bool differences = false;
        bool opened = false;
        AppendTo("TTLDIFFS.RPT", [&](std::FILE* stream) {
            opened = true;
            differences = WriteTitleDifferences(stream) != 0;
        });
        if (!opened || !differences) AppendStrings("TTLDIFFS.RPT", {449});
        for (const char* name : {"REFVER.RPT", "TTLDIFFS.RPT", "DUPEREF.RPT"}) AppendStrings(name, {kTrailer});
    }
    if (Has(option, kAddressBits)) {
        AppendStrings("ADDRVER.RPT", found.addressUnresolved ? Block{kTrailer} : Block{448, kTrailer});
    }
    if (Has(option, kOptSubmittalList)) {
        AppendTo("SUBMLIST.RPT", [](std::FILE* stream) {
            if (WriteSubmittalList(stream) == 0)
                WriteTagged(stream, "\x14\n<TXT>No Submittals Found in Text.</TXT>\x14\n");
            WriteTagged(stream, "</TBL>\x14\n</DOC>");
        });
    }
    if (Has(option, kSubmittalVerifyBits)) {
        AppendTo("SUBMVER.RPT", [&](std::FILE* stream) {
            // 409 closes the table of section discrepancies and opens a second one, so the trailer
            // further down closes only the second.
            WriteStrings(stream, {409, S, 398, 399, H, S, B, 394, 395});
            if (SubmittalSectionFound()) {
                const int32_t result = WriteNonstandardSubmittals(stream);
                // A result of 0 means "none found" only when the register option is set; without
                // it, 0 falls through to "all match". A result with bit 2 set gets neither
                // sentence, as the differences are already listed.
                if (result == 0 && Has(option, kOptRegister)) WriteString(stream, 407);
                else if ((result & 2) == 0) WriteString(stream, 408);
            } else {
                WriteStrings(stream, {405, 406});
            }
            WriteTagged(stream, "</TBL>\x14\n</DOC>");
        });
    }
    if (Has(option, kOptSubmittalReport)) AppendStrings("SUBMRPRT.RPT", {kTrailer});
    if (Has(option, kOptBracketVerification)) {
        // The two sentences fit the two title blocks: for a job the report lists brackets still in
        // the text, for a master it lists bracket errors.
        AppendStrings("BRKTVER.RPT", found.bracketErrorsFound ? Block{kTrailer}
                                     : isJob                  ? Block{484, kTrailer}
                                                              : Block{488, kTrailer});
    }
    if (Has(option, kOptSectionVerification)) {
        // Named so that the numbers behind each list live until the call below is done; choosing
        // between them copies only the reference to the numbers.
        const Block none{506, kTrailer};
        const Block all{507, kTrailer};
        const Block trailer{kTrailer};
        // Bit 1 says a reference was seen and bit 2 that one was not listed. 0 gives "none found",
        // 1 gives "all verified", and 3 adds only the trailer.
        const int32_t refs = found.sectionReferences;
        AppendStrings("SECTVER.RPT", (refs & 1) == 0 ? none : (refs & 2) == 0 ? all : trailer);
    }
    if (Has(option, kOptTestRequirementList))
        AppendStrings("TSTRQLST.RPT", found.testRequirementsFound ? Block{kTrailer} : Block{494, kTrailer});
    // The commit has to come before the map is cleared, because clearing destroys the files it
    // holds.
    for (auto& [name, file] : OpenReports()) file->Commit();
    OpenReports().clear();
    OpenData().clear();
}

// Lets go of the reports without a commit; the data files have been flushed as each of their views
// closed.
void DiscardReports() {
    OpenReports().clear();
    OpenData().clear();
}

void VerifySectionReferences(const char* name, IndexView index) {
    SetProgressText(kProgressReport, "Section Verification");
    AppendTo("SECTVER.RPT", [&](std::FILE* stream) {
        // A section cites a few sections many times: each is looked up in the pull table once.
        std::unordered_map<std::string, bool> listed;
        const auto isListed = [&](const std::string& cited) {
            const auto [known, added] = listed.try_emplace(cited, false);
            // Searched only when the number is new to the map; the false put in by try_emplace is
            // just a place for the answer.
            if (added) known->second = std::ranges::find(PullTableList(), cited) != PullTableList().end();
            return known->second;
        };
        WalkEntries(index, [&](char* at, const IndexEntryView& entry, const char* next) -> char* {
            char reference[81] = {};
            char* end = GetWord(at, reference, "<SRF>", "</SRF>", "</SEC>", 80, 1, 1);
            // A hit that ends beyond `next` lies outside this entry, and reporting it here would
            // put it under the wrong subpart label.
            if (end == nullptr || end > next) return end;
            const std::string cited = Cleaned(reference, sizeof reference);
            if (cited.empty()) return end;
            // Set before the lookup, so CloseReports can tell a run whose references were all
            // listed from one without references.
            Findings().sectionReferences |= 1;
            if (isListed(cited)) return end;
            WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ITM>%s<LST><ITM>%s</ITM></LST></ITM></LST></TXT>\x14\n", name,
                        entry.label, cited);
            Findings().sectionReferences |= 2;
            return end;
        });
    });
}

void ListTestRequirements(const char* name, IndexView index, uint32_t format) {
    SetProgressText(kProgressReport, "Test/Requirements List");
    AppendTo("TSTRQLST.RPT", [&](std::FILE* stream) {
        WalkEntries(index, [&](char* at, const IndexEntryView& entry, const char* next) -> char* {
            // One byte above the limit given to GetWord, for the closing NUL. The text is made
            // anew for each call, so nothing of a longer requirement is left behind a shorter one.
            std::string requirement(5002, '\0');
            char* end = GetWord(at, requirement.data(), "<TST>", "</TST>", "</SEC>", 5001, 0, 0);
            if (end == nullptr || end > next) return end;
            Findings().testRequirementsFound = true;
            // These work on the tags themselves and so have to run before Cleaned, which takes the
            // tags out.
            if ((format & 0x4) != 0) StripThisTag(requirement.data(), 1, "ENG>");
            if ((format & 0x2) != 0) StripThisTag(requirement.data(), 1, "MET>");
            std::string text = Cleaned(requirement.data(), requirement.size());
            WriteTagged(stream,
                        "<TXT><HL3>SECTION:</HL3><ITM><SRF>%s</SRF><LST><ITM><HL3>SUBPART:</HL3><ITM>%s</ITM></ITM>"
                        "</LST></ITM></TXT>\x14\n\x14\n",
                        name, entry.label);
            std::erase(text, '\r');
            WriteTagged(stream, "<TXT><TST>%s</TST></TXT>\x14\n\x14\n", text);
            return end;
        });
    });
}

void VerifyAddresses(char* text, const char* name) {
    SetProgressText(kProgressReport, "Address Verification");
    AppendTo("ADDRVER.RPT", [&](std::FILE* stream) {
        char organization[301] = {};
        // GetWord returns the place to go on from, so each pass starts behind the last
        // organization, and null ends the loop. The `continue` for an empty name is therefore no
        // risk of standing still.
        for (char* at = text; (at = GetWord(at, organization, "<ORG>", "</ORG>", "</SEC>", 300, 1, 0)) != nullptr;) {
            const std::string cited = Cleaned(organization, sizeof organization);
            if (cited.empty()) continue;
            bool known = false;
            // Taken by reference so that the mark lands in the table itself. Only the first
            // matching entry is marked, as the search stops there.
            for (AddressEntry& entry : AddressTable()) {
                if (CompareAlphanumeric(entry.name, cited.c_str()) != 0) continue;
                entry.used = 1;
                known = true;
                break;
            }
            if (known) continue;
            // Repeats are not filtered: an unknown organization cited twice in a section is listed
            // twice.
            WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ORG>%s</ORG></LST></TXT>\x14\n\x14\n", name, cited);
            Findings().addressUnresolved = true;
        }
    });
}

}  // namespace qmprep
