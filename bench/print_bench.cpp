// Printing a processed job of generated sections through the printing library's PrintJob
// on the built-in PDF printer (one combined file, section bookmarks with their numbers),
// against, in the same run: a raw loop drawing the same lines on the PDF surface (the lines
// recorded in an untimed layout pass), a pango layout per line on cairo's PDF surface, and
// soffice --headless --convert-to pdf of the same text as HTML when soffice is there.
//   print_bench [sections]   700 when not given
// Prints "pages:", "ours pages/s:", "raw pages/s:", "ratio to raw:", "LibreOffice pages/s:"
// and "ratio to LibreOffice:" (or "LibreOffice: skipped"), and "peak RSS MiB:" of the print
// run in a child process, at half the sections and at all of them.
#include <cairo-pdf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/xmllint_anchor.h"
#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmPrint32.h"
#include "libs/abi/print_format_bits.h"
#include "libs/print/header_footer.h"
#include "libs/print/tagged_layout.h"
#include "platform/cp1252.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/host_fonts.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

// After the platform headers: glib defines TRUE and FALSE as macros.
#include <pango/pangocairo.h>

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

// One drawn line as the layout gave it to the device.
struct DrawnRun {
    std::shared_ptr<const win::gdi::HostFont> font;
    win::POINT origin{};
    std::string text;
    win::COLORREF colour = 0;
    std::optional<win::RECT> opaque;
    win::COLORREF background = 0;
    std::optional<win::RECT> clip;
};
using DrawnPage = std::vector<DrawnRun>;

// A printer surface that keeps what is drawn, page by page, and draws nothing.
class TapSurface : public win::gdi::Surface {
public:
    explicit TapSurface(std::vector<DrawnPage>& pages) : pages_(pages) {}
    win::gdi::DeviceCaps Caps() const override { return win::gdi::PrinterCaps(win::gdi::PageSetup{}); }
    std::shared_ptr<const win::gdi::RealFont> Realise(const win::LOGFONTA& font, win::LONG height) override {
        std::shared_ptr<const win::gdi::HostFont> real = win::gdi::RealiseHostFont(font, height);
        fonts_[real.get()] = real;
        return real;
    }
    void SetClip(const std::optional<win::RECT>&) override {}
    void Text(const win::gdi::TextRun& run) override {
        pages_.back().push_back({fonts_.at(run.font), run.origin, std::string(run.text), run.colour, run.opaque,
                                 run.background, run.clip});
    }
    void Line(win::POINT, win::POINT, const win::gdi::PenSpec&) override {}
    void Fill(const win::RECT&, win::COLORREF) override {}
    void Frame(const win::RECT&, const win::gdi::PenSpec&, const win::gdi::BrushSpec&) override {}
    void Icon(win::POINT, const win::gdi::IconImage&) override {}
    int StartPage() override {
        pages_.emplace_back();
        return 1;
    }

private:
    std::vector<DrawnPage>& pages_;
    std::map<const win::gdi::RealFont*, std::shared_ptr<const win::gdi::HostFont>> fonts_;
};

// The untimed pass: each section's print file laid out as the job lays it out.
std::vector<DrawnPage> RecordLines(int sections) {
    std::vector<DrawnPage> pages;
    qmprint::LayoutJob job;
    job.dc = win::CreateSurfaceDC(std::make_shared<TapSurface>(pages));
    for (int s = 0; s < sections; ++s) {
        PrintFormat format = JobFormat();
        for (char* line : {format.Header1, format.Header2, format.Footer1, format.Footer2})
            qmprint::FillHeaderFooterVariables(format, line, false);
        job.fileBase = tools::SectionNumber(s);
        const std::string path = PrintFolder() + "\\" + job.fileBase + ".PRN";
        if (qmprint::PrintTaggedFile(job, 1, path.c_str(), format) <= 0) continue;
        int result = 1;
        for (int page = 1; result > 0 && qmprint::MorePages(page); ++page)
            result = qmprint::PrintTaggedPage(job, 1, page, format);
        qmprint::EndTaggedFile(job, result, true, format);
    }
    win::DeleteDC(job.dc);
    return pages;
}

double RawMs(const std::vector<DrawnPage>& pages) {
    const auto start = std::chrono::steady_clock::now();
    const std::shared_ptr<win::gdi::Surface> pdf = win::gdi::MakePdfSurface(win::gdi::PageSetup{});
    if (pdf->StartDoc({"raw", PrintFolder() + "\\raw.pdf"}) <= 0) return -1;
    for (const DrawnPage& page : pages) {
        pdf->StartPage();
        for (const DrawnRun& run : page) {
            win::gdi::TextRun drawn;
            drawn.origin = run.origin;
            drawn.text = run.text;
            drawn.font = run.font.get();
            drawn.colour = run.colour;
            drawn.opaque = run.opaque;
            drawn.background = run.background;
            drawn.clip = run.clip;
            pdf->Text(drawn);
        }
        pdf->EndPage();
    }
    const bool ended = pdf->EndDoc() > 0;
    return ended ? bench::Milliseconds(std::chrono::steady_clock::now() - start) : -1;
}

double PangoMs(const std::vector<DrawnPage>& pages) {
    const double scale = 72.0 / win::gdi::PageSetup{}.dpi;
    const auto start = std::chrono::steady_clock::now();
    const std::string file = win::HostPath(PrintFolder() + "\\pango.pdf").string();
    cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), 612, 792);
    cairo_t* cr = cairo_create(surface);
    for (const DrawnPage& page : pages) {
        for (const DrawnRun& run : page) {
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* desc = pango_font_description_from_string(run.font->face.c_str());
            pango_font_description_set_absolute_size(desc, run.font->em * scale * PANGO_SCALE);
            pango_layout_set_font_description(layout, desc);
            const std::string text = win::Cp1252ToUtf8(run.text);
            pango_layout_set_text(layout, text.c_str(), int(text.size()));
            cairo_move_to(cr, run.origin.x * scale, run.origin.y * scale);
            pango_cairo_show_layout(cr, layout);
            pango_font_description_free(desc);
            g_object_unref(layout);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bench::Milliseconds(std::chrono::steady_clock::now() - start) : -1;
}

std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// soffice over the recorded text as one HTML document, a page break between pages;
// -1 when soffice is not there or fails.
double LibreOfficeMs(const std::vector<DrawnPage>& pages) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return -1;
    const fs::path folder = win::HostPath(PrintFolder() + "\\office");
    fs::create_directories(folder);
    {
        std::ofstream html(folder / "job.html", std::ios::binary);
        html << "<html><head><meta charset=\"utf-8\"></head><body>\n";
        for (const DrawnPage& page : pages) {
            html << "<div style=\"page-break-after: always\">\n";
            for (const DrawnRun& run : page) html << "<p>" << Html(win::Cp1252ToUtf8(run.text)) << "</p>\n";
            html << "</div>\n";
        }
        html << "</body></html>\n";
    }
    const std::string command = "cd '" + folder.string() + "' && soffice --headless -env:UserInstallation=file://" +
                                (folder / "profile").string() + " --convert-to pdf job.html >/dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const bool ok = std::system(command.c_str()) == 0 && fs::exists(folder / "job.pdf");
    return ok ? bench::Milliseconds(std::chrono::steady_clock::now() - start) : -1;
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

int PdfPages(const std::string& winPath) {
    const std::string command = "pdfinfo '" + win::HostPath(winPath).string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512];
    int pages = -1;
    while (pipe && std::fgets(line, sizeof line, pipe.get()) != nullptr)
        if (std::strncmp(line, "Pages:", 6) == 0) pages = std::atoi(line + 6);
    return pages;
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
    const int pages = PdfPages(PrintFolder() + "\\pdf\\PUBLISH.pdf");
    const std::vector<DrawnPage> drawn = RecordLines(sections);
    const double raw = RawMs(drawn);
    const double pango = PangoMs(drawn);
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
    const double office = LibreOfficeMs(drawn);
    if (office < 0) {
        std::printf("LibreOffice: skipped\n");
    } else {
        std::printf("LibreOffice pages/s: %.1f\n", perSecond(drawn.size(), office));
        std::printf("ratio to LibreOffice: %.1f\n", ours / perSecond(drawn.size(), office));
    }
    std::printf("peak RSS MiB: %.1f (%d sections: %.1f, growth %+.0f%%)\n", whole.peakKiB / 1024.0, sections / 2,
                half.peakKiB / 1024.0, 100.0 * (whole.peakKiB - half.peakKiB) / double(half.peakKiB));
    return 0;
}
