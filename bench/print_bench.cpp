// Printing a processed job of generated sections through the printing library's PrintJob
// on the built-in PDF printer (one combined file, section bookmarks with their numbers),
// against, in the same run: a raw loop drawing the same lines on the PDF surface (the lines
// recorded in an untimed layout pass), a pango layout per line on cairo's PDF surface, and
// soffice --headless --convert-to pdf of the same text as HTML when soffice is there.
//   print_bench [sections]   700 when not given
// Prints "pages:", "ours pages/s:", "raw pages/s:", "ratio to raw:", "LibreOffice pages/s:"
// and "ratio to LibreOffice:" (or "LibreOffice: skipped" without soffice, "LibreOffice:
// failed" when it fails), "peak RSS MiB:" of the print run in a child process, at half
// the sections and at all of them, the system calls per section of one more print run
// under strace, and the goal against pango with its figure.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/pango_anchor.h"
#include "bench/raw_print.h"
#include "bench/syscall_count.h"
#include "bench/xmllint_anchor.h"
#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmPrint32.h"
#include "libs/abi/print_format_bits.h"
#include "platform/cp1252.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;
using namespace print_bits;

constexpr uint32_t kFormat = kFmtNoTags | kFmtBookmarkSections | kFmtCombinePdf | kFmtNumberSectionBookmark;

PrintFormat JobFormat() {
    PrintFormat format{};
    format.SizeOf = sizeof format;
    format.Type = 1;
    format.Option = kOptSections;
    format.Format = kFormat;
    std::strcpy(format.path, bench::kJobPath);
    std::strcpy(format.Name, "BENCH");
    std::strcpy(format.Title, "Generated Job");
    std::strcpy(format.Footer1, "|SECTION {section} Page {page}");
    format.PgStart = 1;
    format.AllPages = 1;
    format.To = 9999;
    format.HdrLine = 4;
    format.FtrLine = 62;
    return format;
}

std::string PrintFolder() { return std::string(bench::kJobPath) + "\\PRNTDATA"; }

using bench::DrawnPage;
using bench::DrawnRun;

// The print files of the first n sections.
std::vector<std::string> FileBases(int sections) {
    std::vector<std::string> bases;
    for (int s = 0; s < sections; ++s) bases.push_back(tools::SectionNumber(s));
    return bases;
}

// The child: PrintJob over the first n sections; prints "<ms> <peak KiB>", or with `count`
// the run's system calls instead: "<stat-type> <opens> <all>" (nothing when not counted).
int PrintChild(int sections, bool count) {
    ui::SetHandler(ui::MakeBatchHandler());
    auto* printJob = win::ProcAs<decltype(&PrintJob)>(win::LoadLibrary("QmPrint32.dll"), "PrintJob");
    if (printJob == nullptr) return 1;
    PrinterInfo info{};
    std::strcpy(info.Device, win::kPdfPrinterName);
    std::strcpy(info.Driver, "winspool");
    std::strcpy(info.Port, win::kPdfPrinterPort);
    info.Status = -2;
    PrintFormat format = JobFormat();
    const std::string list = bench::SectionList(sections);
    int32_t result = 0;
    const auto print = [&] { result = printJob(1, &info, &format, list.c_str(), "\0", 1, nullptr); };
    if (count) {
        if (const auto counts = bench::CountSyscalls(print))
            std::printf("%.0f %.0f %.0f\n", counts->stats, counts->opens, counts->all);
        return result == 1 ? 0 : 1;
    }
    const auto start = std::chrono::steady_clock::now();
    print();
    const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return result == 1 ? 0 : 1;
}

// The output of a child run; empty when it failed.
std::string RunChild(int sections, bool count) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string command = "'" + std::string(self, std::size_t(length)) + "' " + (count ? "--count" : "--print") +
                                " " + std::to_string(sections);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe.get()) != nullptr) output += chunk;
    return pclose(pipe.release()) == 0 ? output : std::string();
}

struct ChildRun {
    double ms = -1;
    long peakKiB = 0;
};

ChildRun TimedChild(int sections) {
    ChildRun run;
    if (std::sscanf(RunChild(sections, false).c_str(), "%lf %ld", &run.ms, &run.peakKiB) != 2) return {};
    return run;
}

// The calls of the child's print run per section; nothing when they were not counted.
std::optional<bench::SyscallCounts> CountedChild(int sections) {
    bench::SyscallCounts counts;
    if (std::sscanf(RunChild(sections, true).c_str(), "%lf %lf %lf", &counts.stats, &counts.opens, &counts.all) != 3)
        return std::nullopt;
    return bench::Per(counts, sections);
}

// The sections processed into print files by the preparation library.
bool ProcessSections(int sections) {
    auto* processJob = win::ProcAs<decltype(&ProcessJob)>(win::LoadLibrary("QmPrep32.dll"), "ProcessJob");
    if (processJob == nullptr) return false;
    bench::UseXmlSettings();
    PrintFormat record = JobFormat();
    record.Format = 0;
    const std::string list = bench::SectionList(sections);
    return processJob(0, &record, nullptr, list.c_str(), "\0") == 1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    for (const char* mode : {"--print", "--count"})
        if (argc == 3 && std::strcmp(argv[1], mode) == 0) return PrintChild(std::atoi(argv[2]), mode[2] == 'c');
    const int sections = argc > 1 ? std::atoi(argv[1]) : 700;
    if (sections < 2) return 2;
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    bench::WriteJob(world.DriveC() / "JOBS" / "BENCH" / "PULLDATA", sections);
    fs::create_directories(world.DriveC() / "JOBS" / "BENCH" / "PRNTDATA");
    if (!ProcessSections(sections)) {
        std::fprintf(stderr, "print_bench: ProcessJob failed\n");
        return 1;
    }
    const ChildRun half = TimedChild(sections / 2);
    const ChildRun whole = TimedChild(sections);
    const int pages = bench::PdfPages(PrintFolder() + "\\pdf\\PUBLISH.pdf");
    const std::vector<DrawnPage> drawn = bench::RecordLines(JobFormat(), PrintFolder(), FileBases(sections));
    const double raw = bench::RawMs(drawn, PrintFolder() + "\\raw.pdf");
    const double pango = bench::PangoMs(drawn, win::HostPath(PrintFolder() + "\\pango.pdf").string());
    if (half.ms < 0 || whole.ms < 0 || pages <= 0 || raw < 0) {
        std::fprintf(stderr, "print_bench: a print run failed\n");
        return 1;
    }
    const auto perSecond = [](std::size_t count, double ms) { return count * 1000.0 / ms; };
    const double ours = perSecond(std::size_t(pages), whole.ms);
    const double rawRate = perSecond(drawn.size(), raw);
    std::printf("sections: %d, recorded pages: %zu\n", sections, drawn.size());
    std::printf("pages: %d\n", pages);
    std::printf("ours pages/s: %.0f (%.0f ms)\n", ours, whole.ms);
    std::printf("raw pages/s: %.0f (%.0f ms)\n", rawRate, raw);
    std::printf("ratio to raw: %.2f\n", ours / rawRate);
    const double pangoRate = pango > 0 ? perSecond(drawn.size(), pango) : 0;
    if (pango > 0) std::printf("pango pages/s: %.0f, ratio to pango: %.2f\n", pangoRate, ours / pangoRate);
    bench::PrintLibreOffice(bench::LibreOfficeMs(drawn, PrintFolder() + "\\office"), drawn.size(), ours);
    std::printf("peak RSS MiB: %.1f (%d sections: %.1f, growth %+.0f%%)\n", whole.peakKiB / 1024.0, sections / 2,
                half.peakKiB / 1024.0, 100.0 * (whole.peakKiB - half.peakKiB) / double(half.peakKiB));
    bench::PrintCounts("print", CountedChild(sections));
    if (pango > 0) bench::PrintGoal("print rate to pango", ours / pangoRate, 0.9, bench::Bound::AtLeast);
    return 0;
}
