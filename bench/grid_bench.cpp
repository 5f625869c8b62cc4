// The grid library on a generated table of 2,000 rows by 8 columns (tags, line breaks,
// merged cells, 2 header rows): the grid made from its markup, printed page by page through
// the exports on the PDF printer, and saved as a spreadsheet file. Anchors measured in the
// same run: the drawn lines drawn again by a raw loop, a pango layout per line on cairo's PDF
// surface, and xmllint --noout over the saved spreadsheet.
//   grid_bench [rows]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/pango_anchor.h"
#include "bench/raw_print.h"
#include "bench/xmllint_anchor.h"
#include "libs/abi/QmGrid.h"
#include "platform/cp1252.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/pdf_surface.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
using bench::DrawnPage;

// Block also writes this number out as COLUMNCOUNT="8" and in its test for the last column, so all
// three must change together.
constexpr int kColumns = 8;

std::string Block(int rows) {
    std::string block =
        "<WBK>\r\n   <STS/>\r\n   <TDA COLUMNCOUNT=\"8\" ROWCOUNT=\"" + std::to_string(rows) + "\">\r\n";
    for (int r = 1; r <= rows; ++r) {
        block += "      <ROW>\r\n";
        // Rows 40, 80, 120 and so on are merged, which makes 50 of them in 2,000 rows.
        const bool merged = r > 2 && r % 40 == 0;
        for (int c = 1; c <= kColumns; ++c) {
            // The cell in column 1 spans column 2 in a merged row, so no cell is written for
            // column 2, and the next one carries INDEX="3" to state its place.
            if (merged && c == 2) continue;
            std::string text = "R" + std::to_string(r) + "C" + std::to_string(c);
            // These two heading rows match the headerRows = 2 that Make passes. The test comes
            // first, so headings replace the tagged text in column 1 and the long text in column
            // 8.
            if (r <= 2) text = "Heading " + std::to_string(c);
            else if (c == 1) text = "<ADD>Item</ADD> " + std::to_string(r) + "<BRK/>second line";
            else if (c == 8) text += " with a longer text that wraps in its cell";
            block += std::string("         <CEL") + (merged && c == 1 ? " MERGEACROSS=\"1\"" : "") +
                     (merged && c == 3 ? " INDEX=\"3\"" : "") + ">\r\n            <DTA TYPE=\"STRING\">" + text +
                     "</DTA>\r\n         </CEL>\r\n";
        }
        block += "      </ROW>\r\n";
    }
    return block + "   </TDA>\r\n</WBK>";
}

// The library's exports, typed from the declarations in its header so that a changed signature
// shows up when compiling. main fills them by position, so the order of the fields must match the
// order of its ProcAs calls.
struct Grid {
    decltype(&CreateGridFromBuffer) create = nullptr;
    decltype(&PrintQMGrid) print = nullptr;
    decltype(&DestroyQMGrid) destroy = nullptr;
    decltype(&CreateGridsSaveSpreadSheets) save = nullptr;
};

// The caller owns the returned handle and has to pass it to grid.destroy. The state is zeroed
// first, so every field not set here is 0.
void* Make(const Grid& grid, win::HDC dc, const std::string& block) {
    GridTableState state{};
    state.headerRows = 2;
    state.borders = 3;
    return grid.create(0, 1, dc, block.c_str(), 0, 72, 72, 72, 72, 720, 72, 540, &state);
}

// Every page of a grid on the surface: the pages printed.
int PrintPages(const Grid& grid, const std::shared_ptr<win::gdi::Surface>& surface, win::HDC dc, void* handle) {
    int pages = 0;
    // Pages count from 1 and a nonzero result ends the loop. The page that returns it is still
    // counted, so results 0, 0, 1 give 3 pages; a negative result gives -1. EndPage comes before
    // the test so that each StartPage is matched on the last page too.
    for (int page = 1;; ++page) {
        surface->StartPage();
        int32_t flag = 0;
        const int32_t result = grid.print(handle, page, &flag);
        surface->EndPage();
        ++pages;
        if (result != 0) return result < 0 ? -1 : pages;
    }
}

double SetupMs(const Grid& grid, win::HDC dc, const std::string& block) {
    const auto start = std::chrono::steady_clock::now();
    void* handle = Make(grid, dc, block);
    // The clock stops before destroy, so only the making of the grid is measured.
    const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    grid.destroy(handle);
    return handle != nullptr ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 2000;
    // atoi gives 0 for text that isn't a number, so such an argument ends here as well.
    if (rows < 10) return 2;
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    const win::HMODULE library = win::LoadLibrary("QmGrid.dll");
    Grid grid{win::ProcAs<decltype(&CreateGridFromBuffer)>(library, "CreateGridFromBuffer"),
              win::ProcAs<decltype(&PrintQMGrid)>(library, "PrintQMGrid"),
              win::ProcAs<decltype(&DestroyQMGrid)>(library, "DestroyQMGrid"),
              win::ProcAs<decltype(&CreateGridsSaveSpreadSheets)>(library, "CreateGridsSaveSpreadSheets")};
    if (!grid.create || !grid.print || !grid.destroy || !grid.save) {
        std::fprintf(stderr, "grid_bench: the grid library is not there\n");
        return 1;
    }
    fs::create_directories(world.DriveC() / "out");
    const std::string block = Block(rows);
    // Half the rows show how setup grows: if the time is proportional to the rows, the whole table
    // takes about twice as long as this one.
    const std::string half = Block(rows / 2);

    std::vector<DrawnPage> drawn;
    // The tap records drawn lines into drawn, which the raw and pango anchors replay later, so
    // drawn has to outlive it.
    const win::HDC tap = win::CreateSurfaceDC(std::make_shared<bench::TapSurface>(drawn));
    const double setupHalf = SetupMs(grid, tap, half);
    const double setup = SetupMs(grid, tap, block);

    // Ours: made, every page printed into the PDF file, destroyed.
    const std::shared_ptr<win::gdi::Surface> pdf = win::gdi::MakePdfSurface(win::gdi::PageSetup{});
    if (pdf->StartDoc({"grid", "C:\\out\\grid.pdf"}) <= 0) return 1;
    const win::HDC dc = win::CreateSurfaceDC(pdf);
    // The timed span covers making the grid, printing, destroying it and EndDoc, so finishing the
    // PDF counts towards the pages per second.
    const auto start = std::chrono::steady_clock::now();
    void* handle = Make(grid, dc, block);
    const int pages = PrintPages(grid, pdf, dc, handle);
    grid.destroy(handle);
    pdf->EndDoc();
    const double ours = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    // The grid was made on this device context, so the context is deleted only after the grid is
    // destroyed.
    win::DeleteDC(dc);

    // The anchors: the same pages drawn on a tap (untimed), then again raw and through pango.
    void* tapped = Make(grid, tap, block);
    for (int page = 1;; ++page) {
        // A new page is added before each print so that its lines have a page to land in; the last
        // page, whose nonzero result ends the loop, is kept as well.
        drawn.emplace_back();
        int32_t flag = 0;
        if (grid.print(tapped, page, &flag) != 0) break;
    }
    grid.destroy(tapped);
    win::DeleteDC(tap);
    const double raw = bench::RawMs(drawn, "C:\\out\\raw.pdf");
    const double pango = bench::PangoMs(drawn, win::HostPath("C:\\out\\pango.pdf").string());

    // The spreadsheet file and xmllint over it.
    GridTableState state{};
    // Unlike in Make, headerRows stays 0 here.
    state.borders = 3;
    const auto saveStart = std::chrono::steady_clock::now();
    const int saved = grid.save(1, 1, &state, block.c_str(), "BENCH", "C:\\out");
    const double sheet = bench::Milliseconds(std::chrono::steady_clock::now() - saveStart);
    char name[64];
    // Has to match the name the library gives its file, or xmllint finds nothing to read. With
    // 2000 rows it is BENCH_T001_02000_00008.xml.
    std::snprintf(name, sizeof name, "BENCH_T001_%05d_%05d.xml", rows, kColumns);
    const double xmllint = bench::XmllintMs({win::HostPath(std::string("C:\\out\\") + name).string()});

    // A failed pango or xmllint run doesn't end the benchmark; its lines are just left out below.
    if (pages <= 0 || raw < 0 || saved != 1 || setup < 0) {
        std::fprintf(stderr, "grid_bench: a run failed\n");
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // For example, 50 pages in 250 ms are 50 * 1000 / 250 = 200 pages per second.
    const auto perSecond = [](std::size_t count, double ms) { return count * 1000.0 / ms; };
    const double oursRate = perSecond(std::size_t(pages), ours);
    const double rawRate = perSecond(drawn.size(), raw);
    std::printf("rows: %d\n", rows);
    std::printf("pages: %d\n", pages);
    std::printf("setup ms: %.1f (%d rows: %.1f)\n", setup, rows / 2, setupHalf);
    std::printf("ours pages/s: %.1f\n", oursRate);
    std::printf("raw pages/s: %.1f\n", rawRate);
    // This ratio compares rates, so above 1 means the grid library is faster than the raw loop.
    // The xmllint ratio further down compares times, so there a lower figure is the better one.
    std::printf("ratio to raw: %.2f\n", oursRate / rawRate);
    if (pango > 0) {
        std::printf("pango pages/s: %.1f\n", perSecond(drawn.size(), pango));
        std::printf("ratio to pango: %.2f\n", oursRate / perSecond(drawn.size(), pango));
    }
    std::printf("spreadsheet ms: %.1f\n", sheet);
    if (xmllint > 0) std::printf("ratio to xmllint: %.2f\n", sheet / xmllint);
    // Linux gives ru_maxrss in KiB. It is the peak of the whole process, so it includes the
    // recorded pages and the anchors drawn in-process.
    std::printf("peak RSS MiB: %.1f\n", usage.ru_maxrss / 1024.0);
    // The pointers in grid lead into this library, so it is freed only after their last use.
    win::FreeLibrary(library);
    return 0;
}
