// Job processing through the library's export: small jobs and a master processed into
// their print folders, compared file by file and byte by byte with the expected folders
// (QM_UPDATE_GOLDEN=1 rewrites them); cancelling in the third section; the editor's saved
// tailoring blocks carried into the print file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/print_format_bits.h"
#include "libs/prep/prep_settings.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

fs::path JobsFolder() { return testkit::SourcePath("libs/prep/tests/fixtures/jobs"); }

// Empty parts are dropped, so an empty text gives an empty list and "a,,b" gives just a and b.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// A run as its case file describes it.
struct JobCase {
    std::map<std::string, std::string> values;

    // Each line is cut at its first equals sign, so "settings=USEXMLFORMAT=1" keeps
    // "USEXMLFORMAT=1" as its value. Lines without the sign are skipped, and a repeated key keeps
    // its last value. A file that cannot be opened leaves the case empty.
    static JobCase Read(const fs::path& file) {
        JobCase c;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (const std::size_t eq = line.find('='); eq != std::string::npos)
                c.values[line.substr(0, eq)] = line.substr(eq + 1);
        return c;
    }
    // A key that is absent reads as an empty string, which lets a case file leave out optional
    // entries such as supp or settings.
    std::string Get(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    }
    // Base 0 accepts decimal and 0x forms, and reads a leading zero as octal. A missing key makes
    // stoul throw, so type, option and format must be present in each case.
    uint32_t Number(const std::string& key) const { return static_cast<uint32_t>(std::stoul(Get(key), nullptr, 0)); }
};

// Names each ended by a NUL, the list by one more.
std::string NameList(const std::string& names) {
    // "01330,02200" becomes 01330, NUL, 02200, NUL, NUL. An empty list is a single NUL.
    std::string list;
    for (const std::string& name : Split(names, ',')) list += name + '\0';
    return list + '\0';
}

// Prepare has to come before Run and Produced, because it lays out the source files and sets
// printFolder_.
class PrepJobs : public ::testing::Test {
protected:
    static constexpr const char* kJobPath = "C:\\JOBS\\SAMPLE";
    static constexpr const char* kMasterPath = "C:\\MASTERS\\SAMPLE";
    static constexpr const char* kWorkDir = "C:\\WORK";

    // Puts the case's sources in place and returns the record of the run.
    PrintFormat Prepare(const JobCase& c) {
        // Type 1 is a job, with sources in PULLDATA and output in PRNTDATA, both under the job
        // path. For a master the sources lie directly in its folder and the output goes under the
        // work directory.
        const bool job = c.Number("type") == 1;
        const fs::path source = sandbox_.HostOf(job ? std::string(kJobPath) + "\\PULLDATA" : kMasterPath);
        fs::create_directories(source);
        // Sets are copied in the order given and overwrite one another, so a later set can replace
        // single files of an earlier one.
        for (const std::string& set : Split(c.Get("sources"), ','))
            fs::copy(JobsFolder() / "sources" / set, source,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        printFolder_ =
            sandbox_.HostOf(job ? std::string(kJobPath) + "\\PRNTDATA" : std::string(kWorkDir) + "\\PRNTDATA");
        fs::create_directories(printFolder_);
        if (const std::string supp = c.Get("supp"); !supp.empty())
            fs::copy_file(JobsFolder() / "sources" / supp, sandbox_.HostOf("C:\\WINDOWS") / "SUPP.REF");
        // STALE.RPT stands for a report of an earlier run and has to be gone afterwards, while
        // KEEP.BAK has to survive. Both show up in the comparison of the folder, so neither needs
        // a check of its own.
        testkit::Sandbox::WriteHost(printFolder_ / "STALE.RPT", "old report");
        testkit::Sandbox::WriteHost(printFolder_ / "KEEP.BAK", "kept");
        // The settings are comma separated, so a value cannot contain a comma itself. They must be
        // in the settings file before the library runs.
        for (const std::string& setting : Split(c.Get("settings"), ',')) {
            const std::size_t eq = setting.find('=');
            win::WritePrivateProfileString("QMEditor", setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(),
                                           qmprep::MainSettingsFile().c_str());
        }
        PrintFormat record{};
        record.SizeOf = sizeof record;
        record.Type = static_cast<int16_t>(c.Number("type"));
        record.Option = c.Number("option");
        record.Format = c.Number("format");
        std::strcpy(record.path, job ? kJobPath : kMasterPath);
        std::strcpy(record.Name, "SAMPLE");
        return record;
    }

    // The two lists are held in locals so that their buffers outlive the call. Passing c_str()
    // keeps the NULs inside them, since the library gets the address of the whole buffer.
    int32_t Run(const JobCase& c, PrintFormat& record) {
        const std::string sections = NameList(c.Get("sections"));
        const std::string templates = NameList(c.Get("templates"));
        // A job gets no work directory because its output folder follows from its own path. A
        // master gets the one that Prepare used to work out printFolder_.
        return QM_BIND(lib_, ProcessJob)(0, &record, record.Type == 1 ? nullptr : kWorkDir, sections.c_str(),
                                         templates.c_str());
    }

    // A set makes the comparison independent of the order in which the file system returns its
    // entries.
    std::set<std::string> Produced() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(printFolder_)) names.insert(entry.path().filename().string());
        return names;
    }

    testkit::Sandbox sandbox_;
    // Declared after the sandbox, so it is destroyed before it.
    testkit::Library lib_{"QmPrep32"};
    fs::path printFolder_;
};

class PrepJobGolden : public PrepJobs, public ::testing::WithParamInterface<std::string> {};

// The comparison goes both ways: each file in the print folder must match its golden file, and
// each golden file must have been produced. An extra file therefore counts as much as a missing
// one.
TEST_P(PrepJobGolden, LeavesExactlyTheExpectedPrintFiles) {
    const fs::path folder = JobsFolder() / "cases" / GetParam();
    const JobCase c = JobCase::Read(folder / "input" / "case.txt");
    PrintFormat record = Prepare(c);
    // The library receives a pointer to a writable record, so a copy is kept to show that the run
    // leaves every byte as it was.
    const PrintFormat before = record;
    EXPECT_EQ(1, Run(c, record));
    EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record)) << "the record changed";
    const fs::path expected = folder / "expected";
    std::set<std::string> wanted;
    // A case without an expected folder starts with an empty set instead of letting the iterator
    // throw.
    if (fs::exists(expected))
        for (const auto& entry : fs::directory_iterator(expected)) wanted.insert(entry.path().filename().string());
    for (const std::string& name : Produced()) {
        EXPECT_TRUE(testkit::MatchesGolden(expected / name, testkit::Sandbox::ReadHost(printFolder_ / name)));
        // Names found are struck off, so what remains after the loop is exactly what the run
        // failed to produce.
        wanted.erase(name);
    }
    for (const std::string& name : wanted) ADD_FAILURE() << "not produced: " << name;
}

// Each string is both a folder under cases and the suffix of the test name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrepJobGolden,
                         ::testing::Values("prn_only", "section_tocs", "project_scope", "combined_toc",
                                           "combined_scope", "combined_both", "templates", "checks", "report_heads",
                                           "master", "xml_form", "renumbered", "alphanumeric", "master_title_brackets",
                                           "deep_brackets", "references", "addresses", "reconciled", "reconciled_xml",
                                           "article_removed", "article_kept", "generated_checks", "generated_reports"),
                         [](const auto& info) { return info.param; });

// Submittals in each register edition, outside and in the unified format, and in the XML form.
INSTANTIATE_TEST_SUITE_P(Submittals, PrepJobGolden,
                         ::testing::Values("submittals_dret", "submittals_dret_unified", "submittals_bexo",
                                           "submittals_bexo_unified", "submittals_vora", "submittals_vora_unified",
                                           "submittals_xml"),
                         [](const auto& info) { return info.param; });

// The job runs twice with the same record. The first run goes to the end and records the progress
// texts, which give the position at which the second run is cancelled and the sequence it must
// match up to there.
TEST_F(PrepJobs, CancelInTheThirdSectionStopsBeforeTheFourthAndClosesTheReports) {
    const JobCase c = JobCase::Read(JobsFolder() / "cases" / "checks" / "input" / "case.txt");
    PrintFormat record = Prepare(c);
    // These bits are added to the options from the case file and stay set for both runs, so that
    // the two progress sequences can be compared.
    record.Option |= 0x1000011;
    ASSERT_EQ(1, Run(c, record));
    const auto& progresses = sandbox_.Ui().Progresses();
    // Taken as a copy, because the second run adds its own entry to the same list and back() then
    // means that one.
    const std::vector<std::pair<int, std::string>> full = progresses.back().fields;
    const auto third = std::find(full.begin(), full.end(), std::pair<int, std::string>{103, "03300"});
    ASSERT_NE(full.end(), third);
    // The index counts from 0 and the cancel position from 1, so adding 2 cancels one text after
    // the section name. If 03300 is at index 10, it is the 11th text and the cancel comes with the
    // 12th.
    const int cancelAt = static_cast<int>(third - full.begin()) + 2;

    sandbox_.Ui().CancelProgressAt(cancelAt);
    EXPECT_EQ(0, Run(c, record));
    const auto& cancelled = progresses.back();
    EXPECT_TRUE(cancelled.cancelPressed);
    EXPECT_TRUE(cancelled.closed);
    EXPECT_EQ("Job Name: SAMPLE", cancelled.caption);
    ASSERT_GE(cancelled.fields.size(), static_cast<std::size_t>(cancelAt));
    // Up to the cancel both runs must show the same texts. After that point the cancelled run is
    // free to differ.
    EXPECT_TRUE(std::equal(full.begin(), full.begin() + cancelAt, cancelled.fields.begin()));
    for (const auto& field : cancelled.fields) EXPECT_NE(std::make_pair(103, std::string("16050")), field);
    // The run still announces its end after a cancel, as the last text but one. The size check
    // above ensures that there are at least two.
    EXPECT_EQ(std::make_pair(102, std::string("Complete")), cancelled.fields[cancelled.fields.size() - 2]);

    // Only the two sections finished before the cancel have print files; 03300 was interrupted and
    // leaves none. The second run works in the folder the first one used, so files left over from
    // that run would show here too.
    const std::set<std::string> expected{"01330.PRN", "01420.PRN", "ADDRVER.RPT", "BRKTVER.RPT",
                                         "KEEP.BAK",  "PIC.BMP",   "SECTVER.RPT", "TSTRQLST.RPT"};
    EXPECT_EQ(expected, Produced());
    // A report cut short by the cancel must still have its table and document closed, or it could
    // not be read as a complete document.
    for (const char* report : {"ADDRVER.RPT", "BRKTVER.RPT", "SECTVER.RPT", "TSTRQLST.RPT"}) {
        const std::string text = testkit::Sandbox::ReadHost(printFolder_ / report);
        EXPECT_TRUE(text.ends_with("</TBL>\x14\r\n</DOC>")) << report;
    }
}

}  // namespace

namespace {

// The tailoring blocks of a text, each from "<TAI " through its "</TAI>", in text order.
std::vector<std::string> TailoringBlocks(const std::string& text) {
    // The 6 is the length of the closing tag, so the block includes it. A block without a closing
    // tag runs to the end of the text, which makes a lost tag visible in a comparison. The search
    // resumes one character after each opening tag, so a nested block would be listed again by
    // itself.
    std::vector<std::string> blocks;
    for (std::size_t at = text.find("<TAI "); at != std::string::npos; at = text.find("<TAI ", at + 1)) {
        const std::size_t end = text.find("</TAI>", at);
        blocks.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end + 6 - at));
    }
    return blocks;
}

struct TailoringCase {
    const char* name;
    const char* editorCase;  // the editor's saved section, golden output of its round trip
    const char* settings;
    uint32_t option;
    uint32_t format;
};

class PrepJobTailoring : public PrepJobs, public ::testing::WithParamInterface<TailoringCase> {};

// The editor's saved tailoring lists, option names with blanks and commas, go through the
// masking, numbering, checks and tables of contents that the options ask for and reach the
// print file whole, with every block's tailored text: printing shows every tailoring block.
TEST_P(PrepJobTailoring, TheEditorsTailoringBlocksReachThePrintFileWhole) {
    const TailoringCase& row = GetParam();
    JobCase c;
    // The bit sets pass through decimal text because Prepare reads them back with Number, just as
    // it does for a case file.
    c.values = {{"type", "1"},      {"option", std::to_string(row.option)}, {"format", std::to_string(row.format)},
                {"sources", "job"}, {"sections", "01330,02200,03300"},      {"settings", row.settings}};
    PrintFormat record = Prepare(c);
    const std::string saved = testkit::Sandbox::ReadHost(
        testkit::SourcePath("editor/core/tests/cases/" + std::string(row.editorCase) + "/expected/tai.sec"));
    // This has to follow Prepare, whose copying of the job set could otherwise put another
    // 02200.SEC over the editor's section.
    testkit::Sandbox::WriteHost(sandbox_.HostOf(std::string(kJobPath) + "\\PULLDATA\\02200.SEC"), saved);
    ASSERT_EQ(1, Run(c, record));

    const std::vector<std::string> editorBlocks{"<TAI OPT=\"ZETA,FIRST OPTION,ZETA\"><TXT>Cast in place.</TXT></TAI>",
                                                "<TAI OPT=\"SECOND, THIRD OPTION\">seven</TAI>"};
    // Checking the input first separates a change in the editor's golden file from a fault in
    // printing.
    EXPECT_EQ(editorBlocks, TailoringBlocks(saved));
    const std::string printed = testkit::Sandbox::ReadHost(printFolder_ / "02200.PRN");
    EXPECT_EQ(editorBlocks, TailoringBlocks(printed)) << printed;
    // The words on both sides of the second block are checked too, so that the block is seen to
    // stay in its place inside the sentence.
    EXPECT_NE(std::string::npos, printed.find("<TXT>Cure <TAI")) << printed;
    EXPECT_NE(std::string::npos, printed.find("</TAI> days.</TXT>")) << printed;
}

constexpr uint32_t kChecks = print_bits::kOptBracketVerification | print_bits::kOptSectionVerification |
                             print_bits::kOptTestRequirementList | print_bits::kOptReferenceVerification;
constexpr uint32_t kTables = print_bits::kOptSectionToc | print_bits::kOptSectionTocScope;

// The SGML rows pass empty settings, so nothing is written to the settings file. The XML rows use
// another saved section and switch the XML form on, yet must give the same two blocks.
INSTANTIATE_TEST_SUITE_P(
    Forms, PrepJobTailoring,
    ::testing::Values(TailoringCase{"SgmlPrintFilesOnly", "tailoring_sgml", "", print_bits::kOptSections, 0},
                      TailoringCase{"SgmlChecksAndTables", "tailoring_sgml", "",
                                    print_bits::kOptSections | kChecks | kTables, 0},
                      TailoringCase{"SgmlCombinedRenumbered", "tailoring_sgml", "",
                                    print_bits::kOptSections | print_bits::kOptSectionToc |
                                        print_bits::kOptCombineSectionToc | print_bits::kOptRenumber,
                                    print_bits::kFmtEnglishOnly},
                      TailoringCase{"XmlPrintFilesOnly", "tailoring_to_xml", "USEXMLFORMAT=1,CONVERTHEX14FORXML=1",
                                    print_bits::kOptSections, 0},
                      TailoringCase{"XmlChecksAndTables", "tailoring_to_xml", "USEXMLFORMAT=1,CONVERTHEX14FORXML=1",
                                    print_bits::kOptSections | kChecks | kTables, print_bits::kFmtNoNotes},
                      TailoringCase{"XmlCombinedRenumbered", "tailoring_to_xml", "USEXMLFORMAT=1,CONVERTHEX14FORXML=1",
                                    print_bits::kOptSections | print_bits::kOptSectionToc |
                                        print_bits::kOptCombineSectionToc | print_bits::kOptRenumber,
                                    print_bits::kFmtMetricOnly}),
    testkit::RowName());

}  // namespace
