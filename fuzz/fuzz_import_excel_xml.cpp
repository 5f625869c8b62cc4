// A workbook of any bytes imported into a section's table as the editor's Import Excel XML
// command does it: the prescan, the read into a scratch copy of the grid's table, then the
// grid taking it over with its rows made the same height, its columns the same width and
// its reserved lines following the rows. A refused file leaves the table as it was; a table
// taken stays within what the file's size allows, and its block written reads back as the
// same table. One section stays open for the run; each input starts from its first table,
// and the grid goes back to it when the input is done, so that what an input allocates it
// also frees.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/core/table_grid.h"
#include "editor/table/qm_cug_grid.h"
#include "fuzz/editor_world.h"
#include "platform/modules.h"
#include "platform/ui_forwarding.h"
#include "tables/xml_parser.h"

namespace {

using editor::table::QMCugGrid;

constexpr const char* kSectionPath = "C:\\Fuzz\\tables.sec";
constexpr const char* kWorkbookPath = "C:\\Fuzz\\in.xml";
// The grid menu's "Import Excel &XML Spreadsheet".
constexpr int kImportCommand = 36046;
constexpr int kReservedLines = 5;
// The budget a file of n bytes gives a table: a unit a row or column, eight a byte.
constexpr long long kBaseUnits = 65536;
constexpr long long kUnitsPerByte = 8;
// Tables larger than this are read but not written out again: that only measures the machine.
constexpr long long kMaxWrittenCells = 100000;

constexpr const char* kSection =
    "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><SCN>SECTION 09910</SCN>\x14\r\n"
    "<TXT>A.   Coat the rails of the Tallowmere footbridge:</TXT>\x14\r\n<TAB>\r\n"
    "<WBK>\r\n   <STS/>\r\n   <TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\">\r\n"
    "      <ROW AUTOHEIGHT=\"0\" HEIGHT=\"23.25\">\r\n"
    "         <CEL><DTA TYPE=\"STRING\">Rail</DTA></CEL>\r\n"
    "         <CEL><DTA TYPE=\"STRING\">Coats</DTA></CEL>\r\n      </ROW>\r\n"
    "      <ROW AUTOHEIGHT=\"0\" HEIGHT=\"24.00\">\r\n"
    "         <CEL><DTA TYPE=\"STRING\">Upper</DTA></CEL>\r\n"
    "         <CEL><DTA TYPE=\"NUMBER\">2</DTA></CEL>\r\n      </ROW>\r\n"
    "   </TDA>\r\n</WBK>\r\n\x05\x05\x05\x05\x05</TAB>\x14\r\n<&END>\x14</SEC>\r\n";

// Yes to the import's warning, the fuzzed file from the open dialog, and the last box
// kept; nothing else is asked.
class Answers : public ui::ForwardingHandler {
public:
    int MessageBox(const ui::Prompt& prompt) override {
        if (prompt.title == "Import Excel XML Table") return win::IDYES;
        lastTitle = prompt.title;
        return ui::DefaultAnswer(prompt.type);
    }
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest&, bool) override {
        return ui::FileChoice{{kWorkbookPath}};
    }
    std::string lastTitle;
};

// The view a table grid is laid out in: twenty lines shown, every line laid out.
class StandInView : public editor::GridView {
public:
    int GridTopLine() const override { return 0; }
    int GridVisibleLines() const override { return 20; }
    int GridLaidOutLines() const override { return 1 << 20; }
    bool GridLayoutIncomplete() const override { return false; }
    void GridLayoutThrough(int) override {}
    void GridSetTopLine(int) override {}
    void GridSetCaretLine(int) override {}
    int GridCaretOffset() const override { return caret; }
    void GridSetCaretOffset(int offset) override { caret = offset; }
    void GridLinesChanged(int, int) override {}
    void GridRepaint() override {}
    void GridStatus(int, int) override {}
    win::HWND GridParentWindow() const override { return 0; }
    int caret = 0;
};

struct World {
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
    editor::CQMEditorDoc doc;
    StandInView view;
    QMCugGrid* grid = nullptr;
    tables::TableGrid table;  // the first table, as each input starts from it
    std::string tableCells;   // its Cells
    int elementStart = 0;
    int elementEnd = 0;
};

// The reserved lines the text holds after the table's begin tag.
int ReservedRun(const World& w) {
    const std::string_view text = w.doc.View();
    const std::size_t from = static_cast<std::size_t>(w.elementStart + editor::kMarkerLength);
    const std::size_t end = text.find_first_not_of(editor::kTableLine, from);
    return static_cast<int>((end == std::string_view::npos ? text.size() : end) - from);
}

// The grid back at the first table, its reserved lines and its place in the text.
void Restart(World& w) {
    w.grid->SetReservedLineCount(kReservedLines);
    w.grid->Grid() = w.table;
    w.grid->Grid().SetHost(w.grid);
    w.grid->SetLayout(&w.view, 10, 10 + kReservedLines - 1, w.elementStart, w.elementEnd);
    if (ReservedRun(w) != kReservedLines) qmfuzz::Finding("set-up", "the reserved lines are not restored");
    w.answers->lastTitle.clear();
}

// True when the cell lies under another's join, which shows its text.
bool Covered(const tables::TableGrid& grid, int col, int row) {
    int startCol = col, startRow = row;
    return grid.GetJoinStartCell(col, row, startCol, startRow) == tables::kGridSuccess &&
           (startCol != col || startRow != row);
}

// The size and the cells' texts; a cell under another's join shows none.
std::string Cells(const tables::TableGrid& grid) {
    std::string out = std::to_string(grid.GetNumberCols()) + "x" + std::to_string(grid.GetNumberRows());
    for (int row = 0; row < grid.GetNumberRows(); ++row)
        for (int col = 0; col < grid.GetNumberCols(); ++col)
            out += "|" + (Covered(grid, col, row) ? std::string("^") : grid.QuickGetText(col, row));
    return out;
}

QMCugGrid* FirstGrid(editor::CQMEditorDoc& doc) {
    for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next)
        if (e->IsTable() && e->IsBegin()) return dynamic_cast<QMCugGrid*>(doc.GridOf(e));
    return nullptr;
}

World& TheWorld() {
    static World& world = *[] {
        qmfuzz::EditorWorld();
        // The reader strips tags through the print-preparation library: kept loaded, as the
        // fuzzer reads the coverage counters of every library it has seen.
        qmfuzz::KeepTagLibraryLoaded();
        win::LoadLibrary("QmPrep32.dll");
        editor::table::InstallGridMaker();
        auto* w = new World;
        ui::SetHandler(w->answers);
        qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "tables.sec", kSection);
        if (w->doc.OpenFile(kSectionPath) != 1 || (w->grid = FirstGrid(w->doc)) == nullptr)
            qmfuzz::Finding("set-up", "the section with a table does not open");
        const int run = static_cast<int>(w->doc.View().find(editor::kTableLine));
        w->elementStart = run - editor::kMarkerLength;
        w->elementEnd = run + kReservedLines + editor::kMarkerLength;
        w->table = w->grid->Grid();
        w->tableCells = Cells(w->table);
        Restart(*w);
        return w;
    }();
    return world;
}

// The grid's block written and read into a grid of the same default sizes gives the same
// table: its cells' texts, row heights and column widths. (The editor reads a block into a
// grid of its own defaults, which an imported table does not have.)
std::string Shape(const tables::TableGrid& grid) {
    std::string out = Cells(grid);
    for (int row = 0; row < grid.GetNumberRows(); ++row) out += " r" + std::to_string(grid.GetRowHeight(row));
    for (int col = 0; col < grid.GetNumberCols(); ++col) out += " c" + std::to_string(grid.GetColWidth(col));
    return out;
}

// The two grids' Shapes are the same, compared cell by cell without being written out.
bool SameShape(const tables::TableGrid& a, const tables::TableGrid& b) {
    const int rows = a.GetNumberRows();
    const int cols = a.GetNumberCols();
    if (rows != b.GetNumberRows() || cols != b.GetNumberCols()) return false;
    for (int row = 0; row < rows; ++row)
        if (a.GetRowHeight(row) != b.GetRowHeight(row)) return false;
    for (int col = 0; col < cols; ++col)
        if (a.GetColWidth(col) != b.GetColWidth(col)) return false;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const bool covered = Covered(a, col, row);
            if (covered != Covered(b, col, row) || (!covered && a.QuickGetText(col, row) != b.QuickGetText(col, row)))
                return false;
        }
    return true;
}

void CheckBlock(tables::TableGrid& grid) {
    tables::QMCXMLParser writer;
    writer.SetGrid(&grid);
    const std::string block = writer.SaveTableMarkup(2);
    tables::TableGrid again;
    again.SetDefColWidth(grid.GetDefColWidth());
    again.SetDefRowHeight(grid.GetDefRowHeight());
    tables::QMCXMLParser reader;
    reader.SetGrid(&again);
    if (reader.LoadTableMarkup(block.c_str()) != 1) qmfuzz::Finding("an imported table's block does not read", block);
    // A table of rows without columns, or columns without rows, has no cells to keep: its
    // block may read back as no table at all.
    if (static_cast<long long>(grid.GetNumberCols()) * grid.GetNumberRows() == 0) {
        if (static_cast<long long>(again.GetNumberCols()) * again.GetNumberRows() != 0)
            qmfuzz::Finding("a table without cells reads back with cells", Shape(again));
        return;
    }
    if (!SameShape(again, grid))
        qmfuzz::Finding("an imported table's block reads back otherwise", Shape(grid) + "\n----\n" + Shape(again));
}

}  // namespace

// The import's open dialog makes the workbook's folder the current one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qmfuzz::AnchorArguments(argc, argv);
    return 0;
}

namespace {

// The import of the bytes into the first table, and what the table then holds checked.
void ImportAndCheck(World& w, std::string_view bytes) {
    qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "in.xml", bytes);
    w.grid->OnMenuCommand(0, 0, 1, kImportCommand);
    tables::TableGrid& grid = w.grid->Grid();
    if (w.answers->lastTitle == "Unable to Load Excel File") {
        if (Cells(grid) != w.tableCells) qmfuzz::Finding("a refused file changed the table", Cells(grid));
        return;
    }
    const long long rows = grid.GetNumberRows();
    const long long cols = grid.GetNumberCols();
    if (grid.GetNumberSheets() != 1) qmfuzz::Finding("an import left more than one sheet", Cells(grid));
    if (rows + cols > kBaseUnits + kUnitsPerByte * static_cast<long long>(bytes.size()))
        qmfuzz::Finding("a table larger than its file allows", std::to_string(cols) + "x" + std::to_string(rows));
    if (ReservedRun(w) != w.grid->ReservedLines())
        qmfuzz::Finding("the text's reserved lines are not the grid's", std::to_string(w.grid->ReservedLines()));
    if (rows * cols <= kMaxWrittenCells) CheckBlock(grid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    ImportAndCheck(w, std::string_view(reinterpret_cast<const char*>(data), size));
    Restart(w);
    return 0;
}
