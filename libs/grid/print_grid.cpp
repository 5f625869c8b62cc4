/*
 * Sets up one table grid from print format flags and an optional record, and shares tag format
 * tables between grids through a cache. The constructor takes the kind from the first format on
 * the record's stack, fetches the table for that kind's style file, and builds the cell type and
 * print engine on it. CreateWindows must follow construction, because OnSetup turns the borders
 * and default font settled there into the grid's default cell. The cache has one current table for
 * all its grids, so BindRecord switches it back to this grid's own.
 */
#include "libs/grid/print_grid.h"

#include "tagformat/tag_format.h"

namespace qmgrid {
namespace {

// The colour names the tag definition files use; the library keeps its own copy, since no
// string table crosses libraries by handle.
constexpr qmcommon::StringResource kStrings[] = {
    {320,
     "BLACK,BLUE,GREEN,RED,ORANGE,CYAN,MAGENTA,YELLOW,GRAY,LIGHTGRAY,LIGHTBLUE,LIGHTRED,LIGHTCYAN,"
     "LIGHTMAGENTA,LIGHTYELLOW,WHITE"},
};

// The scale is part of the cache key, so a grid made with a record and one made without never
// share a table.
constexpr double kRecordScale = 1.21;
constexpr double kFileScale = 1.8;
constexpr int kCellPercentage = 121;
constexpr win::COLORREF kBorderPen = 0x808080;

const char* StyleFileOf(const std::string& kind) {
    if (kind == "OTH") return "OTHER.INI";
    if (kind == "DOC") return "DOCUMENT.INI";
    return "SECTION.INI";
}

// A value out of range becomes the fallback, not the nearest bound: 12 header rows give 0, and
// borders of 7 give 3.
int Clamp(int value, int low, int high, int fallback) { return value < low || value > high ? fallback : value; }

}  // namespace

tagformat::TagFormatTable& TagFormatCache::For(const std::string& file, uint32_t options, double scale) {
    // A missing key makes an empty slot here, and the empty slot is what triggers the one load.
    // The scale is compared exactly.
    auto& slot = loaded_[{file, options, scale}];
    if (!slot) {
        slot = std::make_unique<tagformat::TagFormatTable>();
        tagformat::LoadTagFormats(kStrings, file, options, scale, *slot);
    }
    current_ = slot.get();
    return *slot;
}

QMPrintGrid::QMPrintGrid(TagFormatCache& formats, win::HWND parent, win::HDC dc, uint32_t formatFlags,
                         GridTableState* record)
    : cache_(formats),
      parent_(parent),
      dc_(dc),
      formatFlags_(formatFlags),
      scale_(record != nullptr ? kRecordScale : kFileScale) {
    const auto* stack = record != nullptr ? static_cast<const tagformat::FormatStack*>(record->stack) : nullptr;
    // Entry 0 sets the kind, cut to three characters; with no stack or no format there, it stays
    // "SEC".
    if (stack != nullptr && stack->depth > 0 && stack->entries[0].format != nullptr)
        kind_ = std::string(stack->entries[0].format->name).substr(0, 3);
    if (tagformat::LoadedFontCount() == 0) tagformat::LoadFontNames(parent);
    formats_ = &cache_.For(StyleFileOf(kind_), formatFlags, scale_);
    if (const tagformat::TagFormat* root = tagformat::FindTagFormat(kind_, *formats_)) defaultFont_ = root->font;
    else defaultFont_ = tagformat::FindLoadedFont("Arial");
    // Needs the font and the tag formats, so it is built after both are settled.
    cellType_ = std::make_unique<tables::QMCUGMultiFontType>(this, defaultFont_, (formatFlags & kBlackAndWhite) == 0,
                                                             formats_, kCellPercentage, kind_);
    // Cells start inside the elements that enclose the table.
    if (stack != nullptr)
        for (int i = 1; i < stack->depth; ++i)
            if (const tagformat::TagFormat* f = stack->entries[i].format)
                cellType_->PushTagFormat(f->name, nullptr, false);
    SetBorderPen(kBorderPen);
    parser_.SetGrid(this);
    int headerRows = 1, borders = 3, borderStyle = 0;
    if (record != nullptr) {
        headerRows = record->headerRows;
        borders = record->borders;
        borderStyle = record->borderStyle;
        // With both flags set, no lines wins. It clears only the borders and leaves the record's
        // style, while thin lines override both.
        if (formatFlags & kNoTableLines) {
            borders = 0;
        } else if (formatFlags & kThinTableLines) {
            borderStyle = 0;
            borders = 3;
        }
    }
    SetHeaderRows(Clamp(headerRows, 0, kMaxHeaderRows, 0));
    SetBorders(Clamp(borders, 0, 3, 3));
    SetBorderStyle(Clamp(borderStyle, 0, 2, 0));
    // The engine is the class's last member, so it is destroyed before the cell type it was given.
    engine_ = std::make_unique<tables::TablePrintEngine>(*this, *cellType_);
    if (record != nullptr) engine_->SetDivisorAdjustment(record->tableFontStep);
}

bool QMPrintGrid::CreateWindows() {
    // A parent of 0 cannot hold the hidden frame.
    if (parent_ == 0) return false;
    SetWindowSize(kWindowWidth, kWindowHeight);
    OnSetup();
    return true;
}

void QMPrintGrid::OnSetup() {
    tables::GridCell defaults;
    GetGridDefault(defaults);
    // Borders of 2 and 3 have this bit; 0 and 1 leave the default cell's border as it came.
    if (Borders() & 0x2) {
        defaults.SetBorder(tables::BorderBitsOf(BorderStyle()).leftTop);
        defaults.SetBorderColour(BorderPen());
    }
    defaults.SetCellType(1);
    defaults.SetTextColour(0x000000);
    defaults.SetBackColour(0xFFFFFF);
    defaults.SetFont(defaultFont_);
    SetGridDefault(defaults);
    SetTH_Height(0);
    SetSH_Width(0);
}

bool QMPrintGrid::SaveSpreadsheetFile(const std::string& path) {
    parser_.SetVocabulary(0);
    // The result is held so that the vocabulary goes back to 1 after a failed save too.
    const bool saved = parser_.SaveSpreadsheet(path, 0);
    parser_.SetVocabulary(1);
    return saved;
}

void QMPrintGrid::BindRecord(GridTableState* record) {
    cache_.MakeCurrent(formats_);
    cellType_->BindFormats(formats_);
    if (record == nullptr) return;
    record->formats = formats_->formats;
    record->count = formats_->count;
    record->add = tagformat::FindTagFormat("ADD", *formats_);
    record->del = tagformat::FindTagFormat("DEL", *formats_);
    record->srf = tagformat::FindTagFormat("SRF", *formats_);
    record->rid = tagformat::FindTagFormat("RID", *formats_);
}

}  // namespace qmgrid
