// Backing up a job of 700 generated sections (or the job folder given) as one archive with
// BackupData, and restoring it under a new name with RestoreJMData, against zip -r -9 -q and
// unzip -q over the same files in the same run; medians of five runs. Prints "backup: N ms",
// "zip: N ms", "restore: N ms", "unzip: N ms", "ratio: X" (backup over zip) and "restore
// ratio: X" (restore over unzip).
//   backup_bench [--job <host folder>] [--keep <host folder>]
// --keep leaves the last archive in that folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/xmllint_anchor.h"
#include "explorer/backup/BackupProject.h"
#include "explorer/backup/RestoreProject.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSections = 700;
constexpr int kRuns = 5;

struct Options {
    fs::path job;   // empty: a generated job
    fs::path keep;  // empty: the archive goes with the world
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--job") == 0) options.job = fs::absolute(argv[i + 1]);
        else if (std::strcmp(argv[i], "--keep") == 0) options.keep = fs::absolute(argv[i + 1]);
        else return false;
    }
    return argc % 2 == 1;
}

// Runs a program in a folder with its output thrown away; true when it exits with 0.
bool Run(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started) waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The median of five timed runs of a step, each after its preparation; -1 when a run fails.
double MedianMs(const std::function<void()>& prepare, const std::function<bool()>& step) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        const auto start = Clock::now();
        if (!step()) return -1;
        times.push_back(bench::Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

void Remove(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: backup_bench [--job <host folder>] [--keep <host folder>]\n");
        return 2;
    }
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = win::WindowsPath(QM_BUILT_PROGRAM_DIR);
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    const fs::path c = world.DriveC();
    fs::create_directories(c / "QM" / "Masters");
    fs::create_directories(c / "bk");
    fs::path jobHost = options.job;
    if (jobHost.empty()) {
        jobHost = c / "QM" / "Jobs" / "BENCH";
        bench::WriteJob(jobHost / "pulldata", kSections);
    }
    const ProjRec job{.Name = jobHost.filename().string(), .PType = Projects::kJob, .path = win::WindowsPath(jobHost)};
    Projects::gWorkDirs() = {"C:\\QM"};
    Projects::gJobs() = {ProjRec{}, job};
    Projects::gCnMasters() = std::make_shared<CnMasters>();

    Backup::Request request{.destination = "C:\\bk", .normal = false};
    request.selection = {.kind = Backup::Selection::Kind::Job, .project = job, .processed = true, .pdf = true};
    const std::int64_t size = Backup::GetBackSize(request.selection);
    Backup::Session session;
    std::string archive;
    const double backup = MedianMs(
        [&] {
            Remove(c / "bk");
            fs::create_directories(c / "bk");
        },
        [&] { return Backup::BackupData(session, request, size, archive); });
    const fs::path anchorZip = c / "anchor.zip";
    const double zip = MedianMs([&] { Remove(anchorZip); },
                                [&] {
                                    return Run({"zip", "-r", "-9", "-q", anchorZip.string(), "."}, jobHost);
                                });

    const Backup::RestoreRequest restoreRequest{.name = "RESTORED",
                                                .backupName = job.Name,
                                                .kind = "Job",
                                                .workDir = "C:\\QM",
                                                .folder = "C:\\bk",
                                                .file = archive,
                                                .format = "Zip"};
    const double restore =
        MedianMs([&] { Remove(c / "QM" / "Jobs" / "RESTORED"); },
                 [&] {
                     bool overwrite = true;
                     return Backup::RestoreJMData(session, restoreRequest, overwrite) == Backup::kRestored;
                 });
    const fs::path unzipped = c / "unzipped";
    const double unzip = MedianMs(
        [&] {
            Remove(unzipped);
            fs::create_directories(unzipped);
        },
        [&] {
            return Run({"unzip", "-q", (c / "bk" / archive).string()}, unzipped);
        });
    if (!options.keep.empty() && !archive.empty()) {
        fs::create_directories(options.keep);
        fs::copy_file(c / "bk" / archive, options.keep / archive, fs::copy_options::overwrite_existing);
    }
    std::printf("backup: %.0f ms\n", backup);
    std::printf("zip: %.0f ms\n", zip);
    std::printf("restore: %.0f ms\n", restore);
    std::printf("unzip: %.0f ms\n", unzip);
    const double ratio = zip > 0 ? backup / zip : 0.0;
    const double restoreRatio = unzip > 0 ? restore / unzip : 0.0;
    std::printf("ratio: %.2f\n", ratio);
    std::printf("restore ratio: %.2f\n", restoreRatio);
    bench::PrintGoal("ratio", ratio, 1.3);
    bench::PrintGoal("restore ratio", restoreRatio, 2.0);
    return backup >= 0 && zip >= 0 && restore >= 0 && unzip >= 0 ? 0 : 1;
}
