// The same 700 pages of 55 lines drawn through a device context on the PDF printer and
// through a raw loop of one pango layout per line on cairo's PDF surface, in one run:
// pages per second of each, their ratio (goal: at least 0.8) and the peak resident size.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gdi/bench/raw_pango.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"
#include "platform/paths.h"
#include "platform/printers.h"

namespace {

constexpr int kPages = 700;
constexpr int kLines = 55;
constexpr int kDpi = 600;

// Both runs draw this same text. The page and line numbers make each line differ, so neither run
// can gain from repeated lines.
std::string LineText(int page, int line) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%05d.%02d  The Contractor shall furnish all labour, materials and equipment (page %d).", page, line,
                  page);
    return text;
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// On Linux ru_maxrss is a high-water mark in kilobytes: it never falls during the process.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool ThroughDeviceContext(const std::filesystem::path& file) {
    const win::HDC dc = win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, nullptr);
    win::LOGFONTA lf{};
    // A negative height asks for the em size rather than the cell height: 10 points at 600 dpi are
    // 6000 / 72 = 83 units.
    lf.lfHeight = -(10 * kDpi / 72);
    std::strcpy(lf.lfFaceName, "Times New Roman");
    const win::HFONT font = win::CreateFontIndirect(&lf);
    win::SelectObject(dc, font);
    win::SetBkMode(dc, win::TRANSPARENT);
    const std::string output = win::WindowsPath(file);
    win::DOCINFOA doc{20, "Benchmark", output.c_str(), nullptr, 0};
    // `ok` chains the steps: after the first failure no further page is started and EndDoc is not
    // called.
    bool ok = win::StartDoc(dc, &doc) > 0;
    for (int page = 1; ok && page <= kPages; ++page) {
        ok = win::StartPage(dc) > 0;
        for (int line = 0; ok && line < kLines; ++line) {
            const std::string text = LineText(page, line);
            // One inch of margin, then 100 units a line, which at 600 dpi are the 12 points
            // RawPango uses; the last line starts at 600 + 54 * 100 = 6000, ten inches down.
            win::TextOut(dc, kDpi, kDpi + line * 100, text.c_str(), int(text.size()));
        }
        ok = ok && win::EndPage(dc) > 0;
    }
    ok = ok && win::EndDoc(dc) > 0;
    // The font is still selected into the context, so the context goes first.
    win::DeleteDC(dc);
    win::DeleteObject(font);
    return ok;
}

}  // namespace

int main() {
    // The process id keeps two runs at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("qm-bench-gdi-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto start = std::chrono::steady_clock::now();
    const bool dcOk = ThroughDeviceContext(folder / "dc.pdf");
    const double dcSeconds = Seconds(start);
    // Read before the raw run starts, or the peak would take in that run's memory too.
    const long dcPeak = PeakKilobytes();
    start = std::chrono::steady_clock::now();
    const bool rawOk = RawPango(folder / "raw.pdf", kPages, kLines, &LineText);
    const double rawSeconds = Seconds(start);
    const double dcRate = kPages / dcSeconds, rawRate = kPages / rawSeconds;
    std::printf("device context to PDF: %.1f pages/s (%s, %ld KB peak resident)\n", dcRate, dcOk ? "ok" : "FAILED",
                dcPeak);
    std::printf("raw pango on cairo PDF: %.1f pages/s (%s)\n", rawRate, rawOk ? "ok" : "FAILED");
    std::printf("ratio to raw: %.2f (goal 0.80)\n", dcRate / rawRate);
    std::printf("sizes: %ju and %ju bytes\n", std::uintmax_t(std::filesystem::file_size(folder / "dc.pdf")),
                std::uintmax_t(std::filesystem::file_size(folder / "raw.pdf")));
    std::filesystem::remove_all(folder);
    // Only a failed drawing fails the program; a ratio below the goal is just printed.
    return dcOk && rawOk ? 0 : 1;
}
