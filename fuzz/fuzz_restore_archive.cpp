// Archives of any bytes restored over a scratch job, once overwriting it and once merged
// into it: nothing lands outside the job's folder, nothing of the restore stays beside it,
// and the job is unchanged unless the restore reports success.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "fuzz/restore_job.h"
#include "fuzz/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kJobFiles = {
    {"pulldata/01 10 00.sec", "<SEC><STL>One</STL><PRT>1</PRT></SEC>\r\n"},
    {"pulldata/pull.tbl", "01 10 00^One\r\n*****\r\n"},
    {"pulldata/job.otl", "01 10 00\r\n"},
    {"prntdata/print.ps", "%!PS"},
};

fs::path JobFolder() { return qmfuzz::DriveC() / "QM" / "Jobs" / "ABC"; }

void MakeJob() {
    qmfuzz::EmptyFolder(JobFolder());
    for (const auto& [name, bytes] : kJobFiles) qmfuzz::WriteHost(JobFolder() / name, bytes);
}

// The job's entries but folders, by their paths relative to it ("/" between folders), with their bytes.
std::map<std::string, std::string> JobNow() {
    std::map<std::string, std::string> files;
    const fs::path job = JobFolder();
    std::error_code ec;
    for (fs::recursive_directory_iterator it(job, ec), end; !ec && it != end; it.increment(ec))
        if (!it->is_directory(ec))
            files[it->path().lexically_relative(job).generic_string()] = qmfuzz::ReadHost(it->path());
    return files;
}

bool Below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Every entry below the host folder lies in the job, or is one of the folders and the
// archive laid out here; links are not followed, and one in the job must resolve inside it.
// The walk makes one text per entry, as it runs twice for every input.
void CheckBelow(const std::string& folder, const std::string& c, const std::string& job) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string laidOut[] = {c + "/QM", c + "/QM/Jobs", c + "/QM/Masters", c + "/bk", c + "/bk/ABC_J.zip"};
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        // The Windows folder is the platform's own, not walked.
        if (path == c + "/WINDOWS") continue;
        const bool laid = std::find(std::begin(laidOut), std::end(laidOut), path) != std::end(laidOut);
        const bool inJob = S_ISLNK(st.st_mode) ? qmfuzz::Inside(path, job) : path == job || Below(path, job);
        if (!laid && !inJob) qmfuzz::Finding("entry outside the job", path);
        if (S_ISDIR(st.st_mode)) CheckBelow(path, c, job);
    }
    ::closedir(dir);
}

void CheckDrive() { CheckBelow(qmfuzz::DriveC().native(), qmfuzz::DriveC().native(), JobFolder().native()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    Projects::gWorkDirs() = {"C:\\QM"};
    Projects::gJobs() = {ProjRec{}, ProjRec{.Name = "ABC", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\ABC"}};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    fs::create_directories(qmfuzz::DriveC() / "QM" / "Masters");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::WriteHost(qmfuzz::DriveC() / "bk" / "ABC_J.zip", std::string(reinterpret_cast<const char*>(data), size));
    // The job is laid out again only after a restore that changed it: one that reports a
    // failure has been checked to leave it as it was.
    static bool jobAsLaidOut = false;
    for (bool overwrite : {true, false}) {
        if (!jobAsLaidOut) MakeJob();
        const std::int16_t result = qmfuzz::RestoreJobAbc("ABC_J.zip", "Zip", overwrite);
        CheckDrive();
        jobAsLaidOut = result == Backup::kNotRestored;
        if (jobAsLaidOut && JobNow() != kJobFiles)
            qmfuzz::Finding("job changed by a failed restore", overwrite ? "overwrite" : "merge");
    }
    // The old jobs went to the Trash; it is emptied so that the run does not fill the disk.
    qmfuzz::EmptyFolder(qmfuzz::Root() / "data" / "Trash");
    return 0;
}
