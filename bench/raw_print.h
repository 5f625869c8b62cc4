#pragma once
// The anchors of the printing benchmarks: the lines a print job draws, recorded in an untimed
// layout pass of the section print files, drawn again by a raw loop on the PDF surface, and
// soffice --headless --convert-to pdf of the same text as HTML when soffice is there.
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

#include "bench/xmllint_anchor.h"
#include "libs/abi/QmPrint32.h"
#include "libs/print/header_footer.h"
#include "libs/print/tagged_layout.h"
#include "platform/cp1252.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/host_fonts.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/paths.h"

namespace bench {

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
        pages_.back().push_back(
            {fonts_.at(run.font), run.origin, std::string(run.text), run.colour, run.opaque, run.background, run.clip});
    }
    void Line(win::POINT, win::POINT, const win::gdi::PenSpec&) override {}
    void Fill(const win::RECT&, win::COLORREF) override {}
    void Frame(const win::RECT&, const win::gdi::PenSpec&, const win::gdi::BrushSpec&) override {}
    void Picture(const win::RECT&, const win::RECT&, const win::gdi::Bitmap&) override {}
    int StartPage() override {
        pages_.emplace_back();
        return 1;
    }

private:
    std::vector<DrawnPage>& pages_;
    std::map<const win::gdi::RealFont*, std::shared_ptr<const win::gdi::HostFont>> fonts_;
};

// The untimed pass: each named print file of the folder laid out as the job lays it out.
inline std::vector<DrawnPage> RecordLines(const PrintFormat& jobFormat, const std::string& printFolder,
                                          const std::vector<std::string>& fileBases) {
    std::vector<DrawnPage> pages;
    qmprint::LayoutJob job;
    job.dc = win::CreateSurfaceDC(std::make_shared<TapSurface>(pages));
    for (const std::string& base : fileBases) {
        PrintFormat format = jobFormat;
        for (char* line : {format.Header1, format.Header2, format.Footer1, format.Footer2})
            qmprint::FillHeaderFooterVariables(format, line, false);
        job.fileBase = base;
        const std::string path = printFolder + "\\" + base + ".PRN";
        if (qmprint::PrintTaggedFile(job, 1, path.c_str(), format) <= 0) continue;
        int result = 1;
        for (int page = 1; result > 0 && qmprint::MorePages(page); ++page)
            result = qmprint::PrintTaggedPage(job, 1, page, format);
        qmprint::EndTaggedFile(job, result, true, format);
    }
    win::DeleteDC(job.dc);
    return pages;
}

// Milliseconds of drawing the recorded pages into the PDF file; -1 when it fails.
inline double RawMs(const std::vector<DrawnPage>& pages, const std::string& winPdfPath) {
    const auto start = std::chrono::steady_clock::now();
    const std::shared_ptr<win::gdi::Surface> pdf = win::gdi::MakePdfSurface(win::gdi::PageSetup{});
    if (pdf->StartDoc({"raw", winPdfPath}) <= 0) return -1;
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
    return ended ? Milliseconds(std::chrono::steady_clock::now() - start) : -1;
}

inline std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

inline constexpr double kOfficeAbsent = -1;
inline constexpr double kOfficeFailed = -2;

// soffice over the recorded text as one HTML document in the folder, a page break between
// pages; kOfficeAbsent when soffice is not there, kOfficeFailed when it fails.
inline double LibreOfficeMs(const std::vector<DrawnPage>& pages, const std::string& winFolder) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) return kOfficeAbsent;
    const std::filesystem::path folder = win::HostPath(winFolder);
    std::filesystem::create_directories(folder);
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
    const bool ok = std::system(command.c_str()) == 0 && std::filesystem::exists(folder / "job.pdf");
    return ok ? Milliseconds(std::chrono::steady_clock::now() - start) : kOfficeFailed;
}

// The soffice lines of a benchmark: its pages a second over the recorded pages and our rate's
// ratio to it, or why there is none.
inline void PrintLibreOffice(double officeMs, std::size_t pages, double oursPerSecond) {
    if (officeMs == kOfficeAbsent) {
        std::printf("LibreOffice: skipped\n");
    } else if (officeMs < 0) {
        std::printf("LibreOffice: failed\n");
    } else {
        const double office = pages * 1000.0 / officeMs;
        std::printf("LibreOffice pages/s: %.1f\n", office);
        std::printf("ratio to LibreOffice: %.1f\n", oursPerSecond / office);
    }
}

// The pages of a PDF file as pdfinfo counts them; -1 when it cannot.
inline int PdfPages(const std::string& winPath) {
    const std::string command = "pdfinfo '" + win::HostPath(winPath).string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512];
    int pages = -1;
    while (pipe && std::fgets(line, sizeof line, pipe.get()) != nullptr)
        if (std::strncmp(line, "Pages:", 6) == 0) pages = std::atoi(line + 6);
    return pages;
}

}  // namespace bench
