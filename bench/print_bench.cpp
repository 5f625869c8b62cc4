// Printing a processed job of generated sections through the printing library's PrintJob
// on the built-in PDF printer (one combined file, section bookmarks with their numbers),
// against, in the same run: a raw loop drawing the same lines on the PDF surface (the lines
// recorded in an untimed layout pass), a pango layout per line on cairo's PDF surface, and
// soffice --headless --convert-to pdf of the same text as HTML when soffice is there.
//   print_bench [sections]   700 when not given
// Prints "pages:", "ours pages/s:", "raw pages/s:", "ratio to raw:", "LibreOffice pages/s:"
// and "ratio to LibreOffice:" (or "LibreOffice: skipped" without soffice, "LibreOffice:
// failed" when it fails), and "peak RSS MiB:" of the print run in a child process, at half
// the sections and at all of them.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/pango_anchor.h"
#include "bench/raw_print.h"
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

// The child: PrintJob over the first n sections; prints "<ms> <peak KiB>".
int PrintChild(int sections) {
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
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = printJob(1, &info, &format, list.c_str(), "\0", 1, nullptr);
    const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
    return result == 1 ? 0 : 1;
}

struct ChildRun {
    double ms = -1;
    long peakKiB = 0;
};

ChildRun RunChild(int sections) {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    const std::string command = "'" + std::string(self, std::size_t(length)) + "' --print " + std::to_string(sections);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ChildRun run;
    if (!pipe || std::fscanf(pipe.get(), "%lf %ld", &run.ms, &run.peakKiB) != 2) return {};
    return pclose(pipe.release()) == 0 ? run : ChildRun{};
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
    if (argc == 3 && std::strcmp(argv[1], "--print") == 0) return PrintChild(std::atoi(argv[2]));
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
    const ChildRun half = RunChild(sections / 2);
    const ChildRun whole = RunChild(sections);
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
    if (pango >= 0) std::printf("pango pages/s: %.0f, ratio to pango: %.2f\n", perSecond(drawn.size(), pango),
                                ours / perSecond(drawn.size(), pango));
    bench::PrintLibreOffice(bench::LibreOfficeMs(drawn, PrintFolder() + "\\office"), drawn.size(), ours);
    std::printf("peak RSS MiB: %.1f (%d sections: %.1f, growth %+.0f%%)\n", whole.peakKiB / 1024.0, sections / 2,
                half.peakKiB / 1024.0, 100.0 * (whole.peakKiB - half.peakKiB) / double(half.peakKiB));
    return 0;
}
