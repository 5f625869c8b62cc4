// The add-sections wizard offscreen filling a new job from a master of 700 generated
// sections (or the master folder given by --master <host folder>): Select All of the
// divisions and of the sections, then the last Next (the transfer) and OK timed; in the same
// run the same files copied plainly and copied with each file synced. Medians of five fresh
// jobs; --keep <host folder> keeps the last job there. Prints "transfer: N ms", "ok: N ms",
// "copy: N ms", "copy+sync: N ms" and "ratio to copy+sync: X"; any prompt fails the run.
#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/goal.h"
#include "explorer/addsections/forms/frmAdd.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Odd, so that Median lands on a true middle sample: five times give index 5 / 2 = 2, the third
// smallest.
constexpr int kRuns = 5;
constexpr int kSections = 700;
// The size asked of the generator for each section; 700 of them come to about 5.6 million bytes.
constexpr std::size_t kSectionBytes = 8000;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Takes its own copy, so sorting leaves the caller's run order alone. Needs at least one time; an
// even count would give the upper of the two middle ones.
double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The batch answers, counting every prompt: a run that prompts measures something else.
class CountingHandler : public ui::Handler {
public:
    // Read by main after the last run; above zero it turns the exit code to 1.
    int prompts = 0;
    int MessageBox(const ui::Prompt& prompt) override {
        ++prompts;
        std::fprintf(stderr, "prompt: %s\n", ui::LogLine(prompt).c_str());
        return batch_->MessageBox(prompt);
    }
    std::optional<std::string> InputBox(const ui::Prompt& prompt) override {
        ++prompts;
        return batch_->InputBox(prompt);
    }
    void Beep() override {}
    int ShowModal(ui::ModalForm& form) override {
        ++prompts;
        std::fprintf(stderr, "form: %s\n", form.FormName().c_str());
        return batch_->ShowModal(form);
    }
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest& r, bool save) override {
        ++prompts;
        return batch_->FileDialog(r, save);
    }
    std::optional<std::string> FolderDialog(const ui::FolderRequest& r) override {
        ++prompts;
        return batch_->FolderDialog(r);
    }
    std::optional<ui::FontChoice> FontDialog(const ui::FontRequest& r) override { return batch_->FontDialog(r); }
    std::optional<ui::ColorChoice> ColorDialog(const ui::ColorRequest& r) override { return batch_->ColorDialog(r); }
    std::optional<ui::PrintSetup> PrintDialog(const ui::PrintRequest& r, const std::vector<std::string>& p) override {
        return batch_->PrintDialog(r, p);
    }
    // A progress window asks nothing, so opening one is not counted as a prompt.
    std::unique_ptr<ui::ProgressView> OpenProgress(const ui::ProgressLayout& layout, const std::string& caption,
                                                   win::HWND owner) override {
        return batch_->OpenProgress(layout, caption, owner);
    }
    // Real Qt events are processed here, so when a timed click pumps events, their cost is part of
    // its time.
    void PumpEvents() override { QCoreApplication::processEvents(); }
    void ShowPointer(ui::Pointer) override {}

private:
    std::shared_ptr<ui::Handler> batch_ = ui::MakeBatchHandler();
};

// The extension is matched exactly, case included, and subfolders are not entered. The number of
// files found is also the number of sections main expects in the finished job.
std::vector<fs::path> SectionFiles(const fs::path& master) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(master))
        if (entry.path().extension() == ".sec") files.push_back(entry.path());
    return files;
}

// The anchors: each file read and written to a fresh folder, with or without an fsync.
double CopyMs(const std::vector<fs::path>& files, const fs::path& to, bool sync) {
    // Emptying the folder first makes each copy create new files instead of overwriting old ones.
    // It happens before the clock starts, so the clearing is not timed.
    fs::remove_all(to);
    fs::create_directories(to);
    const auto start = Clock::now();
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int fd = ::open((to / file.filename()).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A short write ends the program just as an error does, since the time of a partial copy
        // would be a false anchor.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
        // Synced file by file while still open, so 700 files cost 700 waits, not one at the end.
        if (sync) ::fsync(fd);
        ::close(fd);
    }
    return Ms(start);
}

// The record's Windows path and the host folders must name the same place: run 1 makes
// qm/Jobs/JOB1 under drive C and records C:\qm\Jobs\JOB1.
ProjRec NewJob(const fs::path& driveC, int run) {
    const std::string name = "JOB" + std::to_string(run);
    fs::create_directories(driveC / "qm" / "Jobs" / name / "pulldata");
    fs::create_directories(driveC / "qm" / "Jobs" / name / "prntdata");
    ProjRec job{.Name = name, .PType = Projects::kJob, .path = "C:\\qm\\Jobs\\" + name};
    JobDrvInfo drv{};
    // Copies the four characters without a terminator. The name must be that of the master main
    // registers.
    std::memcpy(drv.DefMaster, "M001", 4);
    FileIO::SetJobDrvInfo(job, drv);
    JobOthInfo oth;
    oth.SubType = 1;
    oth.ViewPrefs = Lib::kMasterFormat2010;
    FileIO::SetJobOthInfo(job, oth);
    return job;
}

struct Times {
    double transfer = 0;
    double ok = 0;
};

// The wizard on the job: every division and section of the primary master chosen.
Times FillJob(const ProjRec& job) {
    // The form is handed no job, so the current project has to be set before it loads.
    Projects::CurProj() = job;
    frmAdd form;
    form.AddingSections = true;
    form.Form_Load();
    // These four clicks stay outside the timing: leave the first page, select all divisions, move
    // on to the sections, select them all.
    form.btnNext->click();
    form.btnSelect->click();
    form.btnNext->click();
    form.btnSelect->click();
    Times times;
    auto start = Clock::now();
    // click() returns after the button's directly connected slots have run, so the clock covers
    // the whole transfer.
    form.btnNext->click();
    times.transfer = Ms(start);
    start = Clock::now();
    form.btnAdd->click();
    times.ok = Ms(start);
    // Only reported here; the times are still used.
    if (!form.OK) std::fprintf(stderr, "OK did not end the wizard\n");
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    std::string masterArg, keepArg;
    // Stops one short of the end, so an option given last without a value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--master") == 0) masterArg = argv[i + 1];
        if (std::strcmp(argv[i], "--keep") == 0) keepArg = argv[i + 1];
    }
    // The final 0 keeps a value already in the environment. Qt picks its platform when
    // QApplication is built, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    // Declared before the application, so it is destroyed after it, and its folders outlast
    // everything that uses them.
    bench::World world;
    QApplication app(argc, argv);
    auto handler = std::make_shared<CountingHandler>();
    ui::SetHandler(handler);
    Startup::Globals().sProgramFolder = win::WindowsPath(QM_BUILT_PROGRAM_DIR);
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    MainWindow::Settings().bTailorAddedSecs = false;
    const fs::path driveC = world.DriveC();
    const fs::path master = driveC / "qm" / "Masters" / "M001";
    if (masterArg.empty()) {
        tools::MakeMasters(driveC / "qm", 1, kSections);
        // Each file is opened truncating, so a section of the same name already there is replaced
        // by one of the size set above.
        for (int s = 0; s < kSections; ++s)
            std::ofstream(master / (tools::SectionNumber(s) + ".sec"), std::ios::binary)
                << tools::GeneratedXmlSection("GENERATED SECTION " + std::to_string(s), kSectionBytes);
    } else {
        // Only the parent is needed; the recursive copy creates the master folder itself.
        fs::create_directories(master.parent_path());
        fs::copy(masterArg, master, fs::copy_options::recursive);
    }
    // The master's sections use the unified submittals and 2004 numbers, as the job does.
    for (const char* marker : {"newsubfm.hdr", "mf2004.hdr"}) std::ofstream(master / marker, std::ios::binary) << "";
    Projects::gWorkDirs() = {"C:\\qm"};
    // Stored before ReadMasters runs, so that the entry is there to be read.
    Tools::QMSaveSetting(Tools::kAppName, "Masters", "M001", "C:\\qm\\Masters\\M001,n,n,n");
    LoadData::ReadMasters();
    const std::vector<fs::path> files = SectionFiles(master);

    std::vector<double> transfer, ok, copy, synced;
    fs::path lastJob;
    for (int run = 1; run <= kRuns; ++run) {
        const ProjRec job = NewJob(driveC, run);
        const Times times = FillJob(job);
        transfer.push_back(times.transfer);
        ok.push_back(times.ok);
        // Both anchors run beside each wizard run, so a slow spell of the machine tends to affect
        // all the figures. They can share one folder because CopyMs empties it.
        copy.push_back(CopyMs(files, world.DriveC() / "anchor", false));
        synced.push_back(CopyMs(files, world.DriveC() / "anchor", true));
        lastJob = driveC / "qm" / "Jobs" / job.Name;
    }
    // Counts the last job only, JOB5; each comparison adds 0 or 1.
    std::size_t added = 0;
    for (const auto& entry : fs::directory_iterator(lastJob / "pulldata")) added += entry.path().extension() == ".sec";
    // Has to happen before main returns, when the temporary world is deleted with the job in it.
    if (!keepArg.empty())
        fs::copy(lastJob, keepArg, fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // The floor avoids dividing by zero. With medians of 900 ms for OK and 600 ms for the synced
    // copy the ratio is 1.50.
    const double ratio = Median(ok) / std::max(Median(synced), 0.001);
    std::printf("sections: %zu of %zu added\n", added, files.size());
    std::printf("transfer: %.0f ms\n", Median(transfer));
    std::printf("ok: %.0f ms\n", Median(ok));
    std::printf("copy: %.0f ms\n", Median(copy));
    std::printf("copy+sync: %.0f ms\n", Median(synced));
    std::printf("ratio to copy+sync: %.2f\n", ratio);
    bench::PrintGoal("ratio to copy+sync", ratio, 2);
    bench::PrintGoal("transfer ms", Median(transfer), 1000);
    if (handler->prompts > 0) std::printf("failed: %d prompts\n", handler->prompts);
    // Success needs no prompts and every section added: 699 of 700 gives 1. The goals printed
    // above do not change the exit code.
    return handler->prompts == 0 && added == files.size() ? 0 : 1;
}
