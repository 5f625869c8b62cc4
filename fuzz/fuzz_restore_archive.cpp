// Archives of any bytes restored over a scratch job, overwriting it or merged into it as the
// first byte picks, the rest being the archive: nothing lands outside the job's folder,
// nothing of the restore stays beside it, and the job is unchanged unless the restore
// reports success.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "fuzz/restore_job.h"
#include "fuzz/scratch.h"
#include "platform/folder_cache.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::string> kJobFiles = {
    {"pulldata/01 10 00.sec", "<SEC><STL>One</STL><PRT>1</PRT></SEC>\r\n"},
    {"pulldata/pull.tbl", "01 10 00^One\r\n*****\r\n"},
    {"pulldata/job.otl", "01 10 00\r\n"},
    {"prntdata/print.ps", "%!PS"},
};

// The host folders the checks compare against, named once for the run.
struct Layout {
    std::string c = qmfuzz::DriveC().native();
    std::string job = c + "/QM/Jobs/ABC";
    std::string windows = c + "/WINDOWS";
    std::string laidOut[5] = {c + "/QM", c + "/QM/Jobs", c + "/QM/Masters", c + "/bk", c + "/bk/ABC_J.zip"};
};

const Layout& Drive() {
    static const Layout layout;
    return layout;
}

const fs::path& JobFolder() {
    static const fs::path job = Drive().job;
    return job;
}

void MakeJob() {
    qmfuzz::EmptyFolder(JobFolder());
    for (const auto& [name, bytes] : kJobFiles) qmfuzz::WriteHost(JobFolder() / name, bytes);
}

// The entries below the host folder but folders (a link to a folder counts as one and is not
// entered), by their paths relative to it after the prefix ("/" between folders), with their bytes.
void FilesBelow(const std::string& folder, const std::string& prefix, std::map<std::string, std::string>& files) {
    qmfuzz::ForEachEntry(folder, [&](const std::string& path, std::string_view name, const struct stat& st) {
        struct stat target {};
        if (S_ISDIR(st.st_mode)) FilesBelow(path, prefix + std::string(name) + "/", files);
        else if (!S_ISLNK(st.st_mode) || ::stat(path.c_str(), &target) != 0 || !S_ISDIR(target.st_mode))
            files[prefix + std::string(name)] = qmfuzz::ReadHost(path);
    });
}

// The job's entries but folders, by their paths relative to it ("/" between folders), with their bytes.
std::map<std::string, std::string> JobNow() {
    std::map<std::string, std::string> files;
    FilesBelow(Drive().job, "", files);
    return files;
}

bool Below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Every entry below the host folder lies in the job, or is one of the folders and the
// archive laid out here; links are not followed, and one in the job must resolve inside it.
// The walk makes one text per entry, as it runs twice for every input.
void CheckBelow(const std::string& folder, const Layout& layout) {
    qmfuzz::ForEachEntry(folder, [&](const std::string& path, std::string_view, const struct stat& st) {
        // The Windows folder is the platform's own, not walked.
        if (path == layout.windows) return;
        const bool laid =
            std::find(std::begin(layout.laidOut), std::end(layout.laidOut), path) != std::end(layout.laidOut);
        const bool inJob =
            S_ISLNK(st.st_mode) ? qmfuzz::Inside(path, layout.job) : path == layout.job || Below(path, layout.job);
        if (!laid && !inJob) qmfuzz::Finding("entry outside the job", path);
        if (S_ISDIR(st.st_mode)) CheckBelow(path, layout);
    });
}

void CheckDrive() { CheckBelow(Drive().c, Drive()); }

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
    static const fs::path archive = qmfuzz::DriveC() / "bk" / "ABC_J.zip";
    static const fs::path trash = qmfuzz::Root() / "data" / "Trash";
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const bool overwrite = (input->pick & 1) != 0;
    qmfuzz::WriteHost(archive, input->rest);
    // The job is laid out again only after a restore that changed it: one that reports a
    // failure has been checked to leave it as it was.
    static bool jobAsLaidOut = false;
    if (!jobAsLaidOut) MakeJob();
    const std::int16_t result = qmfuzz::RestoreJobAbc("ABC_J.zip", "Zip", overwrite);
    CheckDrive();
    jobAsLaidOut = result == Backup::kNotRestored;
    if (jobAsLaidOut && JobNow() != kJobFiles)
        qmfuzz::Finding("job changed by a failed restore", overwrite ? "overwrite" : "merge");
    // The old job went to the Trash; it is emptied so that the run does not fill the disk.
    if (!jobAsLaidOut) qmfuzz::EmptyFolder(trash);
    // The folder listings this input's lookups kept go with it: an input that ends holding
    // more than it began with is run once more to look for a leak.
    win::ForgetFolders();
    return 0;
}
