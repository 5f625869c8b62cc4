// Generating reference articles through the library's export: the sections of a job
// rewritten in place for each Flag, their originals put back after a cancel or a failed
// write, and a master without its reference list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/abi/QmPrep32.h"
#include "libs/prep/prep_settings.h"
#include "platform/fault.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/section_check.h"

namespace {

namespace fs = std::filesystem;

fs::path Fixtures() { return testkit::SourcePath("libs/prep/tests/fixtures/jobs"); }

// Each test gets a fresh sandbox: PULLDATA holds copies of the reference sections, PRNTDATA is
// empty and SUPP.REF lies in the Windows folder. Original reads the fixture itself, so a changed
// copy can be compared with its source.
class PrepRefRecJob : public ::testing::Test {
protected:
    static constexpr const char* kJob = "C:\\JOBS\\REC";

    PrepRefRecJob() {
        pullData_ = sandbox_.HostOf("C:\\JOBS\\REC\\PULLDATA");
        fs::create_directories(pullData_);
        fs::create_directories(sandbox_.HostOf("C:\\JOBS\\REC\\PRNTDATA"));
        fs::copy(Fixtures() / "sources" / "references", pullData_, fs::copy_options::recursive);
        fs::copy_file(Fixtures() / "sources" / "SUPP.REF", sandbox_.HostOf("C:\\WINDOWS") / "SUPP.REF");
        QM_BIND(lib_, IsToken)("<SEC>");
    }
    // The fault is armed outside the fixture's members, so it is cleared here, even when an
    // assertion ended the test early.
    ~PrepRefRecJob() override { win::fault::Clear(); }

    // The names stand one after another, each with its own null, and the null that ends the
    // literal closes the list. The default is split into two literals because digits directly
    // behind \0 would join the escape: \005510 would read as the character 5 followed by 510.
    int32_t Run(int32_t flag, const char* list =
                                  "03310\0"
                                  "05510\0") {
        return QM_BIND(lib_, RefRecJob)(0, kJob, nullptr, list, 1, flag, "");
    }
    std::string Section(const char* name) const { return testkit::Sandbox::ReadHost(pullData_ / name); }
    std::string Original(const char* name) const {
        return testkit::Sandbox::ReadHost(Fixtures() / "sources" / "references" / name);
    }
    bool Exists(const char* name) const { return fs::exists(pullData_ / name); }

    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
    fs::path pullData_;
};

class PrepRefRecJobFlag : public PrepRefRecJob, public ::testing::WithParamInterface<int> {};

TEST_P(PrepRefRecJobFlag, TheSectionsAreRewrittenAndNoCopyIsLeft) {
    const int flag = GetParam();
    // Flags 2 and 3 ask before they remove references, and the answer has to be waiting before the
    // run starts.
    if (flag > 1) sandbox_.Ui().AnswerMessage(win::IDOK, "remove all References");
    EXPECT_EQ(1, Run(flag));
    const fs::path expected = Fixtures() / "ref_rec_job" / ("flag" + std::to_string(flag));
    for (const char* name : {"03310.SEC", "05510.SEC"}) {
        EXPECT_TRUE(testkit::MatchesGolden(expected / name, Section(name))) << name;
        // The first five characters name the copy too: 03310.SEC would leave 03310.REC.
        EXPECT_FALSE(Exists((std::string(name).substr(0, 5) + ".REC").c_str()));
    }
    // 05500 lies in the same folder but is not in the list, so it must stay as it was.
    EXPECT_EQ(Original("05500.SEC"), Section("05500.SEC"));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

INSTANTIATE_TEST_SUITE_P(Flags, PrepRefRecJobFlag, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Flag" + std::to_string(info.param); });

// The message names 03310, the first section in the list, and only one answer is queued. 05510
// must therefore come out unchanged, and neither section may leave a .REC copy behind.
TEST_F(PrepRefRecJob, AFailedWritePutsTheSectionsBackAndStops) {
    win::fault::Arm("atomic.write", 2);
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error writing section file C:\\JOBS\\REC\\PULLDATA\\03310.SEC.");
    EXPECT_EQ(0, Run(1));
    EXPECT_EQ(Original("03310.SEC"), Section("03310.SEC"));
    EXPECT_EQ(Original("05510.SEC"), Section("05510.SEC"));
    EXPECT_FALSE(Exists("03310.REC"));
    EXPECT_FALSE(Exists("05510.REC"));
}

// A cancelled run returns 0, as a failed write does, but expects no message. Both sections are
// compared, so the check holds however far the run had got.
TEST_F(PrepRefRecJob, ACancelPutsBackWhatWasDone) {
    sandbox_.Ui().CancelProgressAt(6);
    EXPECT_EQ(0, Run(1));
    EXPECT_EQ(Original("03310.SEC"), Section("03310.SEC"));
    EXPECT_EQ(Original("05510.SEC"), Section("05510.SEC"));
    EXPECT_FALSE(Exists("03310.REC"));
}

TEST_F(PrepRefRecJob, ACopyLeftByAnEarlierRunIsPutBackFirst) {
    testkit::Sandbox::WriteHost(pullData_ / "05510.REC", Original("05510.SEC"));
    testkit::Sandbox::WriteHost(pullData_ / "05510.SEC", "half written");
    EXPECT_EQ(1, Run(0, "05510\0"));
    // The torn text has no document type, so this beginning can only come from the copy.
    EXPECT_TRUE(Section("05510.SEC").starts_with("<!DOCTYPE SEC"));
    EXPECT_FALSE(Exists("05510.REC"));
}

TEST_F(PrepRefRecJob, AMasterWithoutItsListProcessesNothing) {
    const fs::path master = sandbox_.HostOf("C:\\MASTERS\\NOREF");
    fs::create_directories(master);
    fs::copy_file(Fixtures() / "sources" / "references" / "03310.SEC", master / "03310.SEC");
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Could not load Master reference list.  The Sections will not be processed.");
    // Run passes a job, a null and 1 where this call passes a master, a work folder and 0. The
    // result is 1 although no section was processed: only the message tells that the list was
    // missing.
    EXPECT_EQ(1, QM_BIND(lib_, RefRecJob)(0, "C:\\MASTERS\\NOREF", "C:\\WORK", "03310\0", 0, 1, ""));
    EXPECT_EQ(Original("03310.SEC"), testkit::Sandbox::ReadHost(master / "03310.SEC"));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

// The settings a first start writes (the XML switch off, and the break conversion with it)
// over the sixteen demonstration sections, some in each form: every section keeps all it
// had outside its reference articles, its last line end, and an XML-form one stays well-formed.
TEST_F(PrepRefRecJob, TheDemoSectionsKeepAllButTheirReferenceArticles) {
    for (const char* key : {"USEXMLFORMAT", "CONVERTHEX14FORXML"})
        ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", key, "0", qmprep::MainSettingsFile().c_str()));
    std::string list;
    const fs::path demo = testkit::BuiltProgramFolder() / "Masters" / "DEMO";
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        fs::copy_file(entry.path(), pullData_ / entry.path().filename(), fs::copy_options::overwrite_existing);
        list += entry.path().stem().string() + '\0';
    }
    // Sixteen names of five characters, each with its null, make 96. A missing section or a name
    // of another length ends the test before the run.
    ASSERT_EQ(16u * 6, list.size());
    list += '\0';
    EXPECT_EQ(1, Run(0, list.c_str()));
    const testkit::Unnamed articles = [](std::string_view text) {
        return testkit::WithoutBlocks(text, "<REF>", "</REF>");
    };
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        const std::string before = testkit::Sandbox::ReadHost(entry.path());
        const fs::path written = pullData_ / entry.path().filename();
        const std::string after = testkit::Sandbox::ReadHost(written);
        EXPECT_EQ("", testkit::SectionDifference(before, after, articles)) << entry.path().filename();
        // The form is judged by the text before the run, so a section that lost its XML form is
        // still checked as XML.
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(written)) << entry.path().filename();
        }
    }
}

}  // namespace
