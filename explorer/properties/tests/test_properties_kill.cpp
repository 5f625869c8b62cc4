// A save ended at each fault point of the atomic writer, in a process of its own: the job's
// three files, the cover file, a master's header, markers and pull table, and the location
// files of a moved job are each old or new and whole, and a new project is there whole or
// not at all, its name free again.
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "explorer/properties/tests/properties_fixture.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"

namespace properties_test {
namespace {

// Ends in a backslash so that a file name can be appended directly; the same holds for kMaster.
constexpr const char* kJob = "C:\\QM\\Jobs\\HOSP\\pulldata\\";
constexpr const char* kMaster = "C:\\QM\\Masters\\OFFICE\\";

// The parameter is the name of a fault point. The tests add a hit number to it and count upwards,
// so the save is ended a little later on each pass.
class PropertiesKill : public PropertiesTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs one operation in a child process, because a fault ends the whole process and would take
    // the test with it. A fault reads "point:hit:exit", such as "atomic.write:3:exit"; an empty
    // one leaves QM_FAULT unset and the operation runs to its end. The caller tells the two
    // outcomes apart by the exit code.
    testkit::RunResult Writer(const std::string& operation, const std::string& name, const std::string& fault) {
        std::map<std::string, std::string> env;
        if (!fault.empty()) env["QM_FAULT"] = fault;
        return testkit::RunProgram(testkit::TestProgramFolder() / "properties" / "properties_writer",
                                   {win::WindowsPath(testkit::BuiltProgramFolder()), operation, name}, {.env = env});
    }
    // Takes a snapshot that can be compared with ==. A file that cannot be read is held as
    // nullopt, so an absent file and an empty one count as different.
    std::map<std::string, std::optional<std::string>> Files(const std::string& folder,
                                                            const std::vector<std::string>& names) {
        std::map<std::string, std::optional<std::string>> files;
        for (const std::string& n : names) files[n] = win::ReadFileBytes(folder + n);
        return files;
    }
};

// Includes the cover file, which kJobSet further down leaves out.
const std::vector<std::string> kJobFiles = {"wjob.hdr", "wjob.drv", "wjob2.hdr", "cover.rtf", "wjob.dft"};
const std::vector<std::string> kMasterFiles = {"wmaster.hdr", "pull.tbl", "prntdata\\wmaster.dft"};

// Goes on to the next hit while the killed runs leave no job folder. Once a folder appears, its
// three headers must be readable and the loop stops, since the name is then taken.
TEST_P(PropertiesKill, NewJobIsWholeOrAbsent) {
    for (int n = 1; n <= 6; ++n) {
        const testkit::RunResult killed =
            Writer("newjob", "HOSP", std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        // Exit code 0 means the run finished before reaching hit n, so higher numbers would add
        // nothing.
        if (killed.exitCode == 0) break;
        if (Exists("C:\\QM\\Jobs\\HOSP")) {
            for (const char* file : {"wjob.hdr", "wjob.drv", "wjob2.hdr"})
                EXPECT_TRUE(win::ReadFileBytes(std::string(kJob) + file)) << n << " " << file;
        }
        if (Exists("C:\\QM\\Jobs\\HOSP")) break;
    }
    // A job made without a fault is the measure for the one that lived through the kills.
    EXPECT_EQ(0, Writer("newjob", "FRESH", "").exitCode);
    // With no folder left behind, the name must still be free for a normal new job.
    if (!Exists("C:\\QM\\Jobs\\HOSP")) {
        EXPECT_EQ(0, Writer("newjob", "HOSP", "").exitCode);
    }
    for (const char* file : {"wjob.hdr", "wjob.drv", "wjob2.hdr"}) {
        const auto made = win::ReadFileBytes(std::string(kJob) + file);
        const auto fresh = win::ReadFileBytes(std::string("C:\\QM\\Jobs\\FRESH\\pulldata\\") + file);
        ASSERT_TRUE(made && fresh) << file;
        // Only sizes are compared, as the two jobs have different names and come from separate
        // runs.
        EXPECT_EQ(fresh->size(), made->size()) << file;
    }
}

// Judges each file by itself: an old file beside a new one passes here. That the files change
// together is the business of JobFileSetKill below.
TEST_P(PropertiesKill, EditedJobFilesAreOldOrNew) {
    ASSERT_EQ(0, Writer("newjob", "HOSP", "").exitCode);
    const auto before = Files(kJob, kJobFiles);
    for (int n = 1; n <= 6; ++n) {
        // Read again on each pass, because the clean edit that ended the previous pass has already
        // written the files.
        const auto start = Files(kJob, kJobFiles);
        const testkit::RunResult killed =
            Writer("editjob", "HOSP", std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        const auto middle = Files(kJob, kJobFiles);
        // The clean edit supplies the new contents to compare with, and also shows that what a
        // killed run left behind does not block the next save.
        ASSERT_EQ(0, Writer("editjob", "HOSP", "").exitCode);
        const auto after = Files(kJob, kJobFiles);
        for (const std::string& file : kJobFiles)
            EXPECT_TRUE(middle.at(file) == start.at(file) || middle.at(file) == after.at(file))
                << n << " " << file << "\n"
                << testkit::Visible(middle.at(file).value_or("-")) << "\n"
                << testkit::Visible(start.at(file).value_or("-")) << "\n"
                << testkit::Visible(after.at(file).value_or("-"));
        // Tested after the comparisons, so the run that was not killed is checked as well.
        if (killed.exitCode == 0) break;
    }
    // Without a real change in the header, old and new would be the same and the loop would prove
    // nothing.
    EXPECT_NE(before.at("wjob.hdr"), Files(kJob, kJobFiles).at("wjob.hdr"));
}

// A master folder that exists after a kill must already hold its full pull table and a header of
// full length.
TEST_P(PropertiesKill, NewMasterIsWholeOrAbsent) {
    for (int n = 1; n <= 8; ++n) {
        const testkit::RunResult killed =
            Writer("newmaster", "OFFICE", std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        if (Exists("C:\\QM\\Masters\\OFFICE")) {
            EXPECT_EQ(std::optional<std::string>("*****"), win::ReadFileBytes(std::string(kMaster) + "pull.tbl")) << n;
            // value_or turns a missing header into size 0, so it fails the comparison instead of
            // throwing.
            EXPECT_EQ(2692u, win::ReadFileBytes(std::string(kMaster) + "wmaster.hdr").value_or("").size()) << n;
            break;
        }
        if (killed.exitCode == 0) break;
    }
    if (!Exists("C:\\QM\\Masters\\OFFICE")) {
        EXPECT_EQ(0, Writer("newmaster", "OFFICE", "").exitCode);
    }
    EXPECT_EQ(std::optional<std::string>("*****"), win::ReadFileBytes(std::string(kMaster) + "pull.tbl"));
}

TEST_P(PropertiesKill, EditedMasterHeaderAndMarkersAreOldOrNew) {
    ASSERT_EQ(0, Writer("newmaster", "OFFICE", "").exitCode);
    // Each marker file with the fixed start of its line; the rest of the line is not compared.
    const std::map<std::string, std::string> markers = {{"newsubfm.hdr", "Using unified submittal formatting - "},
                                                        {"mf2004.hdr", "MasterFormat 2010 - "}};
    for (int n = 1; n <= 6; ++n) {
        const auto start = Files(kMaster, {"wmaster.hdr"});
        const testkit::RunResult killed =
            Writer("editmaster", "OFFICE", std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        const auto middle = Files(kMaster, {"wmaster.hdr"});
        // A marker is there with its whole line, or not at all.
        for (const auto& [file, text] : markers) {
            const auto bytes = win::ReadFileBytes(std::string(kMaster) + file);
            // A marker may be absent after a kill; only one cut short is an error.
            if (!bytes) continue;
            EXPECT_EQ(0u, bytes->rfind(text, 0)) << n << " " << testkit::Visible(*bytes);
            // Takes the last two bytes, so a line cut before its end is caught. For 30 bytes the
            // start is 28; min keeps the subtraction from wrapping round when the file has fewer
            // than two.
            EXPECT_EQ("\r\n", bytes->substr(bytes->size() - std::min<std::size_t>(2, bytes->size()))) << n;
        }
        ASSERT_EQ(0, Writer("editmaster", "OFFICE", "").exitCode);
        const auto after = Files(kMaster, {"wmaster.hdr"});
        EXPECT_TRUE(middle.at("wmaster.hdr") == start.at("wmaster.hdr") ||
                    middle.at("wmaster.hdr") == after.at("wmaster.hdr"))
            << n;
        if (killed.exitCode == 0) break;
    }
    // The last pass ended with a clean edit, so both markers must be there now.
    for (const auto& [file, text] : markers) EXPECT_TRUE(Exists(std::string(kMaster) + file)) << file;
}

// The location file names a folder under the job's old path, and a move has to rewrite it to the
// new one.
TEST_P(PropertiesKill, AKilledMoveLeavesEachLocationFileOldOrNew) {
    const std::string oldPdf = "C:\\QM\\JOBS\\HOSP\\PRNTDATA\\PDF";
    const std::string newPdf = "C:\\QM2\\JOBS\\HOSP\\PRNTDATA\\PDF";
    bool moved = false;
    for (int n = 1; n <= 12; ++n) {
        // Both places are emptied on each pass, since a killed move can leave files in either; the
        // job is then made afresh and its location file written with the old path.
        std::filesystem::remove_all(Host("C:\\QM\\Jobs\\HOSP"));
        std::filesystem::remove_all(Host("C:\\QM2"));
        MakeFolder("C:\\QM2\\Jobs");
        ASSERT_EQ(0, Writer("newjob", "HOSP", "").exitCode);
        Write(std::string(kJob) + "QmPDFDir.hdr", oldPdf);
        const testkit::RunResult killed =
            Writer("movejob", "HOSP", std::string(GetParam()) + ":" + std::to_string(n) + ":exit");
        // Looks on both sides of the move, because the kill decides where the file is. A side
        // without it is passed over.
        for (const char* folder : {"C:\\QM\\Jobs\\HOSP\\pulldata\\", "C:\\QM2\\Jobs\\HOSP\\pulldata\\"}) {
            const auto text = win::ReadFileBytes(std::string(folder) + "QmPDFDir.hdr");
            if (!text) continue;
            // The old text must match in full, the new one only at its start.
            EXPECT_TRUE(*text == oldPdf || text->rfind(newPdf, 0) == 0) << n << " " << testkit::Visible(*text);
        }
        if (killed.exitCode == 0) {
            EXPECT_EQ(0u, Read("C:\\QM2\\Jobs\\HOSP\\pulldata\\QmPDFDir.hdr").rfind(newPdf, 0));
            EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSP"));
            // Reached only when a run survives its fault number, so the final check fails if 12
            // passes were not enough to get through a whole move.
            moved = true;
            break;
        }
    }
    EXPECT_TRUE(moved);
}

// The files of one OK of a job's properties.
const std::vector<std::string> kJobSet = {"wjob.hdr", "wjob.drv", "wjob2.hdr", "wjob.dft"};

struct SetKillCase {
    const char* name;
    const char* point;
};

// A suite of its own, so that it can also run with the jobset.rename point without giving that
// point to the tests of PropertiesKill.
class JobFileSetKill : public PropertiesKill {};

// An edit ended at each hit of a fault point leaves, once the job is opened again, its four
// files all as they were or all as the OK wrote them, and nothing staged beside them.
TEST_P(JobFileSetKill, AnEditEndedAnywhereLeavesTheOldSetOrTheNewOnceTheJobIsOpened) {
    const std::string point = PropertiesKill::GetParam();
    ASSERT_EQ(0, Writer("newjob", "HOSP", "").exitCode);
    const std::filesystem::path job = Host("C:\\QM\\Jobs\\HOSP");
    const std::filesystem::path kept = Host("C:\\QM\\KEPT");
    // An untouched copy of the new job, kept outside the Jobs folder, is the starting state for
    // each pass.
    std::filesystem::copy(job, kept, std::filesystem::copy_options::recursive);
    // The job folder is removed first: copy without an overwrite option fails on existing files,
    // and staged files from the last kill would otherwise stay.
    auto restore = [&] {
        std::filesystem::remove_all(job);
        std::filesystem::copy(kept, job, std::filesystem::copy_options::recursive);
    };
    const auto before = Files(kJob, kJobSet);
    ASSERT_EQ(0, Writer("editjob", "HOSP", "").exitCode);
    const auto after = Files(kJob, kJobSet);
    // These three must differ between the sets, or old could not be told from new. wjob.drv is not
    // held to that.
    for (const char* file : {"wjob.hdr", "wjob2.hdr", "wjob.dft"}) ASSERT_NE(before.at(file), after.at(file)) << file;
    int kills = 0;
    for (int n = 1; n <= 12; ++n) {
        restore();
        const testkit::RunResult killed = Writer("editjob", "HOSP", point + ":" + std::to_string(n) + ":exit");
        if (killed.exitCode == 0) break;
        ++kills;
        // The check comes after a clean open, because the promise is about the job once reopened
        // and not about the folder right after the kill.
        ASSERT_EQ(0, Writer("openjob", "HOSP", "").exitCode) << n;
        const auto reopened = Files(kJob, kJobSet);
        // Compares whole maps, so one old file among new ones fails; the message then shows which
        // file is which.
        EXPECT_TRUE(reopened == before || reopened == after)
            << point << ":" << n << " wjob.hdr " << (reopened.at("wjob.hdr") == after.at("wjob.hdr") ? "new" : "old")
            << ", wjob.drv " << (reopened.at("wjob.drv") == after.at("wjob.drv") ? "new" : "old") << ", wjob2.hdr "
            << (reopened.at("wjob2.hdr") == after.at("wjob2.hdr") ? "new" : "old") << ", wjob.dft "
            << (reopened.at("wjob.dft") == after.at("wjob.dft") ? "new" : "old");
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(job / "pulldata")) {
            const std::string leaf = entry.path().filename().string();
            // Names that begin with a dot are passed over. Otherwise ".new" anywhere in a name, or
            // the file WJOBSET.PND, counts as left behind.
            if (leaf[0] != '.' && (leaf.find(".new") != std::string::npos || leaf == "WJOBSET.PND"))
                left.push_back(leaf);
        }
        EXPECT_EQ(std::vector<std::string>{}, left) << point << ":" << n;
    }
    // A fault point that is never hit would end the loop on its first pass, so at least one kill
    // is required.
    EXPECT_LT(0, kills);
}

// The lambda supplies the test name suffixes, because GoogleTest does not accept the dot in
// "atomic.write" there. They must also differ from one another.
INSTANTIATE_TEST_SUITE_P(FaultPoints, JobFileSetKill,
                         ::testing::Values("atomic.write", "atomic.rename", "jobset.rename"), [](const auto& info) {
                             std::string name = info.param;
                             return name == "atomic.write" ? "Write" : name == "atomic.rename" ? "Commit" : "SetRename";
                         });

INSTANTIATE_TEST_SUITE_P(FaultPoints, PropertiesKill, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             return std::string(info.param) == "atomic.write" ? "Write" : "Rename";
                         });

}  // namespace
}  // namespace properties_test
