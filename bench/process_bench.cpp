// The explorer's processing run headless on a job: the job's defaults plus All Sections, the
// project table of contents without scope, section bookmarks with their numbers and one
// combined publish.pdf on the built-in PDF printer, as Process and Print runs it; then its
// steps on their own: Process Only, the processed files printed again, and the same print
// files published to one combined .docx. Against, in the same run, the raw loop drawing the
// lines of the job's section print files on the PDF surface, and soffice converting their
// text when it is there.
//   process_bench [--master DIR] [--sections N] [--keep DIR] [--peak 1]
// --master takes the sections and pull.tbl of a master folder; without it N generated XML
// sections (700 when not given). --keep copies the job folder to DIR at the end. --peak 1
// runs the four steps only and prints "peak RSS MiB for N sections:".
// Prints "process and print s:", "process s:", "print s:", "print pages/s:" (pages of
// publish.pdf over the print step), "raw pages/s:", "ratio to raw:", the LibreOffice lines,
// "publish s:", "peak RSS MiB:", the system calls per section of each step run once more
// under strace, and the goals with their figures, among them the peak of the four steps
// (before the anchors run) and their peaks on half and on four times the generated
// sections, each in a process of its own.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/raw_print.h"
#include "bench/syscall_count.h"
#include "bench/xmllint_anchor.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/printing/DocxPublisher.h"
#include "explorer/printing/PrintDialogSession.h"
#include "explorer/printing/ProcessingRun.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/ui.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kJob = "C:\\QM\\Jobs\\BENCH";
// The owner window the printing library asks for; headless, any handle but 0 serves.
constexpr win::HWND kWindow = 7;
// The anchors' files, beside the job so that a kept job holds only what the run made.
constexpr const char* kAnchors = "C:\\ANCHORS";

// The peak a job's processing may reach, whatever its size.
constexpr double kPeakGoalMiB = 64;
// How much more the peak on four times the sections may be than on half of them.
constexpr double kPeakGrowthGoal = 1.25;

struct Options {
    fs::path master;
    int sections = 700;
    fs::path keep;
    bool peak = false;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--master") options.master = argv[i + 1];
        else if (name == "--sections") options.sections = std::atoi(argv[i + 1]);
        else if (name == "--keep") options.keep = argv[i + 1];
        else if (name == "--peak") options.peak = std::atoi(argv[i + 1]) != 0;
        else return false;
    }
    return argc % 2 == 1 && options.sections > 0;
}

double PeakMiB(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The peak of this bench's four steps on that many generated sections, run by the bench
// itself in a process of its own; -1 when it fails.
double PeakOfSize(int sections) {
    const std::string count = std::to_string(sections);
    char* argv[] = {
        const_cast<char*>("process_bench"), const_cast<char*>("--sections"), const_cast<char*>(count.c_str()),
        const_cast<char*>("--peak"),        const_cast<char*>("1"),          nullptr};
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss / 1024.0;
}

// The peaks on half and four times the sections. They are run before this process grows: a
// started program's peak counts the starting process's size at that moment.
struct SizePeaks {
    int fewer = 0, more = 0;  // 0: not measured
    double low = -1, high = -1;

    static SizePeaks Of(int sections) {
        SizePeaks peaks{sections / 2, sections * 4};
        peaks.low = PeakOfSize(peaks.fewer);
        peaks.high = PeakOfSize(peaks.more);
        return peaks;
    }

    void PrintGoals() const {
        if (fewer == 0) return;
        if (low < 0 || high < 0) {
            std::printf("peaks of %d and %d sections: failed\n", fewer, more);
            return;
        }
        bench::PrintGoal("peak RSS MiB for " + std::to_string(fewer) + " sections", low, kPeakGoalMiB);
        bench::PrintGoal("peak RSS MiB for " + std::to_string(more) + " sections", high, kPeakGoalMiB);
        bench::PrintGoal("peak RSS growth from " + std::to_string(fewer) + " to " + std::to_string(more) + " sections",
                         high / low, kPeakGrowthGoal);
    }
};

// The job's sections: the master's section files and pull table, or generated ones.
bool FillJob(const Options& options) {
    const fs::path pullData = win::HostPath(std::string(kJob) + "\\pulldata");
    fs::create_directories(pullData);
    fs::create_directories(win::HostPath(std::string(kJob) + "\\prntdata"));
    std::ofstream(pullData / "wjob.hdr", std::ios::binary) << std::string(16, '\0');
    if (options.master.empty()) {
        bench::WriteJob(pullData, options.sections);
        return true;
    }
    std::error_code ec;
    bool pull = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(options.master, ec)) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool section = entry.path().extension().string().size() == 4 && name.ends_with(".sec");
        if (section || name == "pull.tbl") fs::copy_file(entry.path(), pullData / entry.path().filename(), ec);
        pull = pull || name == "pull.tbl";
    }
    return pull && !ec;
}

// The explorer's globals for the job on C:\QM, printing to the built-in PDF printer; the
// generated sections are XML, a master's are read as the default settings say.
bool MakeCurrent(bool xmlSections) {
    fs::create_directories(win::HostPath("C:\\INI"));
    fs::create_directories(win::HostPath(kAnchors));
    Startup::Globals().sIniFolder = "C:\\INI";
    Startup::Globals().sProgramFolder = "C:\\Program Files\\Quillmark";
    Projects::gWorkDirs() = {"c:\\qm"};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Projects::CurProj() = ProjRec{.Name = "BENCH", .PType = Projects::kJob, .path = kJob};
    win::WriteProfileString("devices", win::kPdfPrinterName, "winspool,Ne02:");
    if (xmlSections) bench::UseXmlSettings();
    return Print::setPrintInfo(0, Print::ThePrinterInfo(), win::kPdfPrinterName);
}

class Members : public Printing::PrintDialog {
public:
    void Show() override {}
};

// The dialog's session with the bench's choices: Process and Print (print) or Process Only;
// milliseconds, -1 unless the run ends with `processed` files.
double SessionMs(bool print, int processed) {
    Members members;
    Print::ExplorerPrintHost host;
    Print::PrintDialogSession session(members, host);
    session.window = kWindow;
    session.Load();
    Print::PrintOptions& model = session.Model();
    for (const char* box : {"optAllSect", "chkPTOC", "chkBookmark", "chkSCNinSEC", "chkPublish"})
        model.Box(box).SetChecked(true);
    const auto start = std::chrono::steady_clock::now();
    const bool closed = session.Process(print);
    const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    return closed && members.ProcessedFiles == processed ? ms : -1;
}

double ProcessAndPrintMs() { return SessionMs(true, 4); }

// The processing step of the run alone.
double ProcessOnlyMs() { return SessionMs(false, 2); }

// A run over the processed files as they are; milliseconds, -1 unless it ends with
// `processed` files.
double ExistingFilesMs(Printing::RunChoices choices, int processed) {
    choices.prntExist = true;
    choices.window = kWindow;
    const auto start = std::chrono::steady_clock::now();
    const Printing::RunOutcome outcome = Printing::Process(choices, true);
    const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    return outcome.ProcessedFiles == processed ? ms : -1;
}

// The processed files printed again, as the run prints them: the printing step alone.
double PrintExistingMs() { return ExistingFilesMs({}, 4); }

// The same print files published with Combine all; -1 also when no document came.
double PublishMs() {
    Tools::WriteSetting(Printing::kCombineWarning, Printing::kCombineWarningDeclined);
    Docx::InstallPublisher();
    Printing::RunChoices choices;
    choices.word.publish = true;
    choices.word.combine = true;
    choices.word.unitsMacro = "QMCmdCnvtE";
    const double ms = ExistingFilesMs(choices, 5);
    const fs::path combined = win::HostPath(Lib::QmWQUILLDir(Projects::CurProj()) + "\\BENCHJF.docx");
    return ms >= 0 && fs::exists(combined) ? ms : -1;
}

// The print files of the run's sections, without their extension.
std::vector<std::string> FileBases() {
    std::vector<std::string> bases;
    for (const std::string& file : Printing::Lists().colPRNFiles) bases.push_back(fs::path(file).stem().string());
    return bases;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: process_bench [--master DIR] [--sections N] [--keep DIR]\n");
        return 2;
    }
    const SizePeaks sizePeaks = options.master.empty() && !options.peak ? SizePeaks::Of(options.sections) : SizePeaks{};
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    if (!FillJob(options) || !MakeCurrent(options.master.empty())) {
        std::fprintf(stderr, "process_bench: the job could not be made\n");
        return 1;
    }
    const double processAndPrint = ProcessAndPrintMs();
    const double process = ProcessOnlyMs();
    const double print = PrintExistingMs();
    const std::string pdfDir = Lib::QmPDFDir(Projects::CurProj());
    const int pages = bench::PdfPages(pdfDir + "\\PUBLISH.pdf");
    if (processAndPrint < 0 || process < 0 || print < 0 || pages <= 0) {
        std::fprintf(stderr, "process_bench: Process and Print failed\n");
        return 1;
    }
    const double publish = PublishMs();
    // The peak of the system's steps, before the anchors run in this process.
    const double peak = PeakMiB(RUSAGE_SELF);
    if (options.peak) {
        std::printf("peak RSS MiB for %d sections: %.1f\n", options.sections, peak);
        return publish < 0 ? 1 : 0;
    }
    const std::string printDir = Lib::QmPrintDir(Projects::CurProj(), false);
    const std::vector<bench::DrawnPage> drawn = bench::RecordLines(Print::ThePFormat(), printDir, FileBases());
    const double raw = bench::RawMs(drawn, std::string(kAnchors) + "\\raw.pdf");
    if (raw < 0 || drawn.empty()) {
        std::fprintf(stderr, "process_bench: the raw loop failed\n");
        return 1;
    }
    const auto perSecond = [](std::size_t count, double ms) { return count * 1000.0 / ms; };
    const double ours = perSecond(std::size_t(pages), print);
    const double rawRate = perSecond(drawn.size(), raw);
    const std::size_t sections = Printing::Lists().colPRNFiles.size();
    std::printf("sections: %zu, pages: %d, recorded section pages: %zu\n", sections, pages, drawn.size());
    std::printf("process and print s: %.2f\n", processAndPrint / 1000.0);
    std::printf("process s: %.2f\n", process / 1000.0);
    std::printf("print s: %.2f\n", print / 1000.0);
    std::printf("print pages/s: %.0f\n", ours);
    std::printf("raw pages/s: %.0f (%.0f ms)\n", rawRate, raw);
    std::printf("ratio to raw: %.2f\n", ours / rawRate);
    bench::PrintLibreOffice(bench::LibreOfficeMs(drawn, std::string(kAnchors) + "\\office"), drawn.size(), ours);
    if (publish < 0) std::printf("publish s: failed\n");
    else std::printf("publish s: %.2f\n", publish / 1000.0);
    std::printf("peak RSS MiB: %.1f\n", peak);
    // Each step once more under strace: what it costs on any machine.
    const auto perSection = [&](auto step) -> std::optional<bench::SyscallCounts> {
        const auto counts = bench::CountSyscalls(step);
        return counts ? std::optional(bench::Per(*counts, double(sections))) : std::nullopt;
    };
    const auto processCalls = perSection([] { ProcessOnlyMs(); });
    bench::PrintCounts("process", processCalls);
    bench::PrintCounts("print", perSection([] { PrintExistingMs(); }));
    if (publish >= 0) bench::PrintCounts("publish", perSection([] { PublishMs(); }));
    if (processCalls) {
        bench::PrintGoal("process stat-type calls per section", processCalls->stats, 10);
        bench::PrintGoal("process opens per section", processCalls->opens, 4);
    }
    bench::PrintGoal("process s for " + std::to_string(sections) + " sections", process / 1000.0, 1.5);
    if (publish >= 0) bench::PrintGoal("publish s to print s", publish / print, 1);
    bench::PrintGoal("peak RSS MiB", peak, kPeakGoalMiB);
    sizePeaks.PrintGoals();
    if (!options.keep.empty()) {
        std::error_code ec;
        fs::copy(win::HostPath(kJob), options.keep, fs::copy_options::recursive, ec);
        if (ec) std::fprintf(stderr, "process_bench: the job was not kept: %s\n", ec.message().c_str());
    }
    return publish < 0 ? 1 : 0;
}
