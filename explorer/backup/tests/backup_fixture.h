/*
 * Builds a fresh job on disk and in the global project lists before a test, and gives the tests
 * ways to read back the result. SetUp lets PrepTest prepare the sandbox first, then fills the
 * globals, then writes the job's files under kJob. A test takes a request from JobBackup, passes
 * it with session to the code under test, and inspects the outcome with Tree, Members and
 * UnzipTestPasses. TearDown empties the globals before the base class takes its own part down.
 */
#pragma once
// The backup tests' world: a working directory C:\QM with the job ABC (three sections,
// its tables and headers, a hidden file, processed files, PDF files two folders deep and
// Word files), a backup drive, and helpers that list what a backup or restore left.
#include <gtest/gtest.h>

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/backup/BackupProject.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/tests/prep_fixture.h"
#include "testkit/folder_tree.h"

namespace backup_test {

namespace fs = std::filesystem;

constexpr const char* kJob = "C:\\QM\\Jobs\\ABC";

inline std::map<std::string, std::string> Tree(const fs::path& folder) { return testkit::ReadTree(folder); }

// The member names of a zip archive, read with libzip.
inline std::vector<std::string> Members(const fs::path& archive) {
    // Names come back sorted by byte, so capitals precede small letters. An archive that cannot be
    // opened gives an empty list.
    std::vector<std::string> names;
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) return names;
    // Each name is copied into a string here because libzip's pointer dies with zip_close.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) names.push_back(zip_get_name(zip, i, 0));
    zip_close(zip);
    std::sort(names.begin(), names.end());
    return names;
}

// Debian's unzip checks the archive: true when it finds no error.
inline bool UnzipTestPasses(const fs::path& archive) {
    // The quotes keep a path with spaces one argument. A warning from unzip also gives a non-zero
    // status, and so false.
    const std::string command = "unzip -tqq '" + archive.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class BackupTest : public prep_fixture::PrepTest {
protected:
    void SetUp() override {
        PrepTest::SetUp();
        Projects::gWorkDirs() = {"C:\\QM"};
        // ABC stands at index 1, behind a blank record at index 0.
        Projects::gJobs() = {ProjRec{}, job};
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        MakeFolder("C:\\QM\\Masters");
        MakeFolder("C:\\bk");
        const char* sections[] = {"01 10 00", "01 20 00", "01 30 00"};
        for (const char* section : sections)
            Put(std::string(kJob) + "\\pulldata\\" + section + ".sec", SectionText(std::string("Title ") + section));
        // Each line repeats the number and title given to SectionText above, so table and sections
        // agree.
        Put(std::string(kJob) + "\\pulldata\\pull.tbl",
            "01 10 00 Title 01 10 00\r\n01 20 00 Title 01 20 00\r\n01 30 00 Title 01 30 00\r\n");
        Put(std::string(kJob) + "\\pulldata\\job.otl", "outline\r\n");
        JobHdrInfo header{};
        // The 13 characters are copied without a terminator; the zeroed header supplies it.
        std::memcpy(header.Title, "Hospital Wing", 13);
        // A failed ASSERT in SetUp keeps the test body from running on half a job.
        ASSERT_TRUE(FileIO::SetJobHdrInfo(job, header));
        JobOthInfo other;
        other.SubType = 0;
        ASSERT_TRUE(FileIO::SetJobOthInfo(job, other));
        Put(std::string(kJob) + "\\pulldata\\.notes", "hidden");
        Put(std::string(kJob) + "\\prntdata\\print.ps", "%!PS");
        Put(std::string(kJob) + "\\prntdata\\pdf\\top.pdf", "%PDF top");
        Put(std::string(kJob) + "\\prntdata\\pdf\\A\\a.pdf", "%PDF a");
        Put(std::string(kJob) + "\\prntdata\\pdf\\A\\B\\b.pdf", "%PDF b");
        Put(std::string(kJob) + "\\prntdata\\word\\01 10 00.doc", "doc");
    }
    void TearDown() override {
        Projects::gWorkDirs().clear();
        Projects::gJobs().clear();
        Projects::gCnMasters().reset();
        PrepTest::TearDown();
    }

    // Everything optional is switched on; tests that need less clear the flags in the returned
    // request. normal picks loose files over a zip.
    Backup::Request JobBackup(const std::string& destination, bool normal) const {
        Backup::Request request{.destination = destination, .normal = normal};
        request.selection = {
            .kind = Backup::Selection::Kind::Job, .project = job, .processed = true, .pdf = true, .word = true};
        return request;
    }
    fs::path Host(const std::string& winPath) const { return sandbox_.HostOf(winPath); }

    ProjRec job{.Name = "ABC", .PType = Projects::kJob, .path = kJob};
    Backup::Session session;
};

}  // namespace backup_test
