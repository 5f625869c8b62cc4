// The exports of libQmGrid.so. No exception crosses them: a failure is a result.
#include <cstdio>
#include <cstring>
#include <string>

#include "libs/abi/QmGrid.h"
#include "libs/grid/grid_services.h"
#include "libs/grid/print_grid.h"
#include "platform/gdi/device_context.h"

namespace {

using qmgrid::QMPrintGrid;

// The library's module state lives as long as the library is loaded: the printing library
// loads it for one print job, the explorer for one export. (It registers no platform reset:
// a reset function of a library would be left dangling once the library is unloaded.)
struct LibraryState {
    // Handed to every grid made here, so the grids share one cache.
    qmgrid::TagFormatCache formats;
    QMPrintGrid* current = nullptr;  // the grid last printed or made for a spreadsheet
};

// Built at the first call, not when the library is loaded.
LibraryState& Library() {
    static LibraryState state;
    return state;
}

// Gives a reference to the pointer, so the exports set and clear it through this call. It owns
// nothing: whoever ends a grid must clear it first if it points there.
QMPrintGrid*& CurrentGrid() { return Library().current; }

// a * b / c with a 64-bit product, so the multiplication cannot overflow. For a positive c it
// rounds to nearest, halves away from zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 gives -4. A
// zero c gives -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

// Points to whole millimetres; 0 for a negative value.
int Millimetres(int points) { return points < 0 ? 0 : static_cast<int>(points * 25.4) / 72; }

// Prints or measures one page. On entry a nonzero flag turns drawing off; on return it tells
// whether the last printed row is above 0. The early returns of -1 leave the flag as it came.
// PrintQMGrid calls this between saving and restoring the device context, since the mapping mode
// and extents are changed here.
int32_t PrintPageOf(QMPrintGrid& grid, int32_t page, int32_t* flag) {
    tables::TablePrintEngine& engine = grid.Engine();
    const win::HDC dc = grid.Dc();
    grid.BindRecord(nullptr);
    engine.SetOption(tables::TablePrintEngine::kDraw, flag != nullptr && *flag != 0 ? 0 : 1);
    win::SetMapMode(dc, win::MM_ANISOTROPIC);
    win::SetWindowExtEx(dc, 1, 1, nullptr);
    win::SetViewportExtEx(dc, 1, 1, nullptr);
    if (page < 1) return -1;
    // Page 1 starts the job for the whole grid, from column 0 and row 0 to the last of each. Later
    // pages build on that, so page 1 has to be asked for first.
    if (page == 1 && engine.PrintInit(dc, 0, 0, grid.GetNumberCols() - 1, grid.GetNumberRows() - 1) <= 0) return -1;
    const int result = engine.PrintPage(dc, page);
    if (flag != nullptr) *flag = engine.LastPrintedRow() > 0 ? 1 : 0;
    // A result above 1 is a depth in ten-thousandths of the print area. With top 72, bottom 720
    // and result 5000 the return value is 72 + 648 * 0.5 = 396. A result of 1 becomes -1, and 0 or
    // less becomes 0.
    if (result > 1) {
        const int top = grid.GetPrintArea(tables::TableGrid::kPrintAreaTop);
        const int bottom = grid.GetPrintArea(tables::TableGrid::kPrintAreaBottom);
        return top + static_cast<int>((bottom - top) * result * 0.0001);
    }
    return result == 1 ? -1 : 0;
}

}  // namespace

// Carries the page's layout over to the grid and its print engine. Both create functions call it
// once the table is loaded. An error is swallowed here, so the settings made up to that point stay
// and the caller is not told.
QM_EXPORT void QMAPI SetUpGrid(uint32_t hdc, void* gridHandle, uint32_t format, int32_t columnTop, int32_t bottomDepth,
                               int32_t left, int32_t rightDepth, int32_t bottom, int32_t startY, int32_t right,
                               int32_t measureOnly) {
    auto* grid = static_cast<QMPrintGrid*>(gridHandle);
    if (grid == nullptr) return;
    try {
        tables::TablePrintEngine& engine = grid->Engine();
        grid->FitColsToWindow();
        grid->SetPrintArea(tables::TableGrid::kPrintAreaTop, columnTop);
        grid->SetPrintArea(tables::TableGrid::kPrintAreaBottom, bottom);
        // The page height in points: 6600 device units at 600 to the inch give 792. A resolution
        // of 0 makes MulDiv return -1, and the check below then leaves the first page's top unset.
        const int pageHeight =
            MulDiv(win::GetDeviceCaps(hdc, win::VERTRES), 72, win::GetDeviceCaps(hdc, win::LOGPIXELSY));
        // Scales startY from points to the millimetres of the page: 72 of 792 points on a page 279
        // mm high give 25.
        if (pageHeight > 0)
            engine.SetOption(tables::TablePrintEngine::kFirstTop,
                             MulDiv(startY, win::GetDeviceCaps(hdc, win::VERTSIZE), pageHeight));
        engine.SetOption(tables::TablePrintEngine::kTopMargin, Millimetres(columnTop));
        engine.SetOption(tables::TablePrintEngine::kBottomMargin, Millimetres(bottomDepth));
        engine.SetOption(tables::TablePrintEngine::kLeftMargin, Millimetres(left));
        engine.SetOption(tables::TablePrintEngine::kRightMargin, Millimetres(rightDepth));
        engine.SetOption(tables::TablePrintEngine::kFrame, 0);
        // Drawing is only ever turned off here; PrintPageOf sets the option anew for each page
        // from its flag.
        if (measureOnly != 0) engine.SetOption(tables::TablePrintEngine::kDraw, 0);
        engine.SetOption(tables::TablePrintEngine::kBorders, grid->Borders());
        engine.SetOption(tables::TablePrintEngine::kBorderStyle, grid->BorderStyle());
        engine.SetOption(tables::TablePrintEngine::kRepeatHeaders, 1);
        // The table's width in whole millimetres at 96 pixels to the inch.
        const int width = static_cast<int>(static_cast<int>((right - left) * 25.4 / 72) * 96 * 0.03937007874015748);
        grid->SetWindowSize(width, grid->WindowHeight());
        // Fitted again because the window's width has just changed.
        grid->FitColsToWindow();
        grid->CellType().SetShowTags((format & qmgrid::kHideTags) == 0);
    } catch (...) {
    }
}

QM_EXPORT void* QMAPI CreateGridFromBuffer(uint32_t, uint32_t hWnd, uint32_t hdc, const char* text, uint32_t format,
                                           int32_t columnTop, int32_t bottomDepth, int32_t left, int32_t rightDepth,
                                           int32_t bottom, int32_t startY, int32_t right, GridTableState* state) {
    try {
        auto* grid = new QMPrintGrid(Library().formats, hWnd, hdc, format, state);
        grid->BindRecord(state);
        // A grid whose windows could not be made is still returned, without its table. The handle
        // is therefore not null, and the caller still has to give it to DestroyQMGrid.
        if (!grid->CreateWindows()) return grid;
        // The block from its "<WBK", whatever the caller left before it (a TAB start tag and
        // its line end).
        const char* block = text != nullptr ? std::strstr(text, "<WBK") : nullptr;
        // Without a "<WBK" in it the text is loaded as it came.
        grid->LoadTableMarkup(block != nullptr ? block : text);
        SetUpGrid(hdc, grid, format, columnTop, bottomDepth, left, rightDepth, bottom, startY, right, 0);
        return grid;
    } catch (...) {
        return nullptr;
    }
}

// Takes bottom before bottomDepth, the other way round from CreateGridFromBuffer, and passes them
// on in SetUpGrid's order. No state record is bound, as the caller gives none.
QM_EXPORT void* QMAPI CreateGridFromFile(uint32_t, uint32_t hWnd, uint32_t hdc, const char* path, uint32_t format,
                                         int32_t columnTop, int32_t bottom, int32_t bottomDepth, int32_t left,
                                         int32_t rightDepth, int32_t startY, int32_t right) {
    try {
        auto* grid = new QMPrintGrid(Library().formats, hWnd, hdc, format, nullptr);
        if (!grid->CreateWindows()) return grid;
        if (path != nullptr) grid->LoadTableFile(path);
        SetUpGrid(hdc, grid, format, columnTop, bottomDepth, left, rightDepth, bottom, startY, right, 0);
        return grid;
    } catch (...) {
        return nullptr;
    }
}

QM_EXPORT int32_t QMAPI PrintQMGrid(void* gridHandle, int32_t page, int32_t* flag) {
    auto* grid = static_cast<QMPrintGrid*>(gridHandle);
    if (grid == nullptr) return -1;
    // Set before printing, and it stays set after the call until another grid takes its place or
    // this one is destroyed.
    CurrentGrid() = grid;
    const win::HDC dc = grid->Dc();
    // Saved and restored outside the try block, so the caller gets its device context back even
    // when printing throws.
    const int saved = win::SaveDC(dc);
    int32_t result = -1;
    try {
        result = PrintPageOf(*grid, page, flag);
    } catch (...) {
        result = -1;
    }
    win::RestoreDC(dc, saved);
    return result;
}

QM_EXPORT int32_t QMAPI DestroyQMGrid(void* gridHandle) {
    auto* grid = static_cast<QMPrintGrid*>(gridHandle);
    if (grid == nullptr) return -1;
    // Cleared before the delete, so that the module state does not keep a pointer to a destroyed
    // grid. Another current grid is left alone.
    if (CurrentGrid() == grid) CurrentGrid() = nullptr;
    delete grid;
    return 0;
}

// Makes a grid with no device context, loads one table and writes it to a file. The grid lives on
// the stack, so the current pointer must be cleared on every way out after it is set, including
// the catch block, where the grid is already gone.
QM_EXPORT int32_t QMAPI CreateGridsSaveSpreadSheets(uint32_t hWnd, int32_t table, GridTableState* state,
                                                    const char* text, const char* fileOnly, const char* folder) {
    try {
        QMPrintGrid grid(Library().formats, hWnd, 0, 0, state);
        if (!grid.CreateWindows()) return 0;
        CurrentGrid() = &grid;
        grid.LoadTableMarkup(text);
        grid.FitColsToWindow();
        char name[64];
        // Table 2 with 14 rows and 3 columns gives "_T002_00014_00003.xml". The numbers are padded
        // to a least width, not cut to it.
        std::snprintf(name, sizeof name, "_T%3.3d_%5.5d_%5.5d.xml", table, grid.GetNumberRows(), grid.GetNumberCols());
        const std::string path =
            std::string(folder != nullptr ? folder : "") + "\\" + (fileOnly != nullptr ? fileOnly : "") + name;
        const bool saved = grid.SaveSpreadsheetFile(path);
        CurrentGrid() = nullptr;
        return saved ? 1 : 0;
    } catch (...) {
        CurrentGrid() = nullptr;
        return 0;
    }
}

QM_EXPORT int32_t QMAPI SaveTablesToXMLSpreadSheet(uint32_t hWnd, const char* fileOnly, const char* path,
                                                   const char* folder) {
    try {
        // SaveTables splits the file and calls the lambda for each table block; the lambda adds
        // the window handle. The result counts tables found in the file, not files written.
        return qmgrid::SaveTables(
            fileOnly, path, folder,
            [hWnd](int table, GridTableState& state, const std::string& text, const char* file, const char* out) {
                return CreateGridsSaveSpreadSheets(hWnd, table, &state, text.c_str(), file, out);
            });
    } catch (...) {
        return 0;
    }
}

// The font enumeration gives untyped pointers here; they are cast and passed on with owner
// unchanged, and the result goes back as it is.
QM_EXPORT int32_t QMAPI EnumFontFamProc(const void* logFont, const void* metric, uint32_t fontType, intptr_t owner) {
    return tagformat::EnumFontFamProc(static_cast<const win::LOGFONTA*>(logFont),
                                      static_cast<const win::TEXTMETRICA*>(metric), fontType, owner);
}
