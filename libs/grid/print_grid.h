#pragma once
// The grid library's table grid: one table read from markup or a spreadsheet file, set
// up from the print format, printed page by page or saved as a spreadsheet; never shown.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "libs/abi/QmGrid.h"
#include "tables/multi_font_cell.h"
#include "tables/table_grid.h"
#include "tables/table_print_engine.h"
#include "tables/xml_parser.h"

namespace qmgrid {

// Format flags of the print format that the grid reads.
constexpr uint32_t kHideTags = 0x20;
constexpr uint32_t kBlackAndWhite = 0x100000;
constexpr uint32_t kNoTableLines = 0x20000000;
constexpr uint32_t kThinTableLines = 0x40000000;

// The tag format tables of the library's lifetime: one per tag definition file, load
// options and scale, each loaded once; the table last used is the current one.
class TagFormatCache {
public:
    tagformat::TagFormatTable& For(const std::string& file, uint32_t options, double scale);
    void MakeCurrent(tagformat::TagFormatTable* table) { current_ = table; }
    tagformat::TagFormatTable* GetTagFormatTable() const { return current_; }
    int GetTagFormatCount() const { return current_ != nullptr ? current_->count : 0; }

private:
    std::map<std::tuple<std::string, uint32_t, double>, std::unique_ptr<tagformat::TagFormatTable>> loaded_;
    tagformat::TagFormatTable* current_ = nullptr;
};

class QMPrintGrid : public tables::TableGrid {
public:
    QMPrintGrid(TagFormatCache& formats, win::HWND parent, win::HDC dc, uint32_t formatFlags, GridTableState* record);

    // The hidden frame the grid lays itself out in; false for a parent that cannot hold it.
    bool CreateWindows();
    void OnSetup();
    bool LoadTableMarkup(const char* text) { return parser_.LoadTableMarkup(text) == 1; }
    bool LoadTableFile(const std::string& path) { return parser_.LoadSpreadsheet(path); }
    bool SaveSpreadsheetFile(const std::string& path);
    // Makes the grid's table the library's current one and points a record's tag format
    // fields at it (none: only the table). The grid keeps no record: its creator's may be
    // gone by the time a page prints.
    void BindRecord(GridTableState* record);

    tables::QMCUGMultiFontType& CellType() { return *cellType_; }
    tables::TablePrintEngine& Engine() { return *engine_; }
    win::HDC Dc() const { return dc_; }
    const std::string& Kind() const { return kind_; }
    double Scale() const { return scale_; }
    tagformat::TagFormatTable& Formats() const { return *formats_; }

private:
    TagFormatCache& cache_;
    win::HWND parent_;
    win::HDC dc_;
    uint32_t formatFlags_;
    double scale_;
    std::string kind_ = "SEC";
    tagformat::TagFormatTable* formats_;
    win::LOGFONTA defaultFont_{};
    std::unique_ptr<tables::QMCUGMultiFontType> cellType_;
    tables::QMCXMLParser parser_;
    std::unique_ptr<tables::TablePrintEngine> engine_;
};

}  // namespace qmgrid
