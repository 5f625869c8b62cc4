// A table in the editor's view offscreen: characters typed into a middle cell of a table of
// 30 columns by 400 rows of tagged cells, each timed from its key to the finished repaint,
// against the same keys typed into the section's text in the same view and run.
//   editor_table_bench [file]   without a file, a generated section holding such a table;
//                               a file's largest table is typed into
// Last three lines: "cell keystroke to repaint: <m> ms median, <p> ms p95",
// "text keystroke to repaint: <m> ms median (anchor)" and "ratio <r>".
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/editor_bench.h"
#include "bench/goal.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/qt/grid_widget.h"
#include "editor/view/qt/editor_view_widget.h"

namespace {

constexpr int kColumns = 30;
constexpr int kRows = 400;
constexpr int kKeys = 200;
constexpr double kMedianGoalMs = 16;
constexpr double kOpenGoalMs = 16;  // a cell opens within one frame of its click
constexpr double kP95GoalMs = 33;

std::string Cell(int column, int row) {
    const std::string n = std::to_string(row + 1) + "." + std::to_string(column + 1);
    return "         <CEL>\r\n            <DTA TYPE=\"STRING\">Item " + n + " <ADD>two coats</ADD><DEL>one coat</DEL>" +
           "<BRK/><ENG>4 in.</ENG><MET>100 mm</MET></DTA>\r\n         </CEL>\r\n";
}

// A section of a few paragraphs around one table of tagged cells, in the SGML form.
std::string TableSection() {
    std::string table = "<TAB>\r\n<WBK>\r\n   <STS/>\r\n   <TDA COLUMNCOUNT=\"" + std::to_string(kColumns) +
                        "\" ROWCOUNT=\"" + std::to_string(kRows) + "\">\r\n";
    for (int row = 0; row < kRows; ++row) {
        table += "      <ROW>\r\n";
        for (int column = 0; column < kColumns; ++column) table += Cell(column, row);
        table += "      </ROW>\r\n";
    }
    table += "   </TDA>\r\n</WBK>\r\n" + std::string(2 * kRows + 1, '\x05') + "</TAB>\x14\r\n";
    std::string text = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><SCN>SECTION 09 91 00</SCN>\x14\r\n";
    for (int i = 0; i < 3; ++i) text += "<TXT>Apply the finish schedule below to every room.</TXT>\x14\r\n";
    text += table;
    for (int i = 0; i < 3; ++i) text += "<TXT>Protect adjacent surfaces.</TXT>\x14\r\n";
    return text + "<&END>\x14</SEC>\r\n";
}

// The table of most cells.
editor::table::QMCugGrid* LargestGrid(const editor::CQMEditorDoc& doc) {
    editor::table::QMCugGrid* largest = nullptr;
    for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next) {
        auto* grid = e->IsTable() && e->IsBegin() ? dynamic_cast<editor::table::QMCugGrid*>(doc.GridOf(e)) : nullptr;
        if (grid != nullptr && (largest == nullptr || grid->ColumnCount() * grid->RowCount() >
                                                          largest->ColumnCount() * largest->RowCount())) {
            largest = grid;
        }
    }
    return largest;
}

// Where the first TXT element's text starts; -1 without one.
int FirstTextOffset(const editor::CQMEditorDoc& doc) {
    for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next) {
        if (e->IsBegin() && e->GetTagName() == "TXT") return doc.MarkerPosition(e) + editor::kMarkerLength;
    }
    return -1;
}

// Sends `count` letter keys to the receiver, each timed to the widget's finished repaint.
std::vector<double> TypeKeys(QWidget& receiver, QWidget& repainted, int count) {
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const QString letter(QChar('a' + i % 26));
        const auto key = static_cast<Qt::Key>(Qt::Key_A + i % 26);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, letter);
        const auto start = std::chrono::steady_clock::now();
        QApplication::sendEvent(&receiver, &press);
        repainted.repaint();
        times.push_back(bench::Milliseconds(std::chrono::steady_clock::now() - start));
        QApplication::sendEvent(&receiver, &release);
    }
    return times;
}

int Fail(const char* message) {
    std::fprintf(stderr, "editor_table_bench: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::EditorWorld world("qm_table_bench");
    QApplication app(argc, argv);
    const fs::path file = argc > 1 ? fs::absolute(argv[1]) : world.Root() / "table.sec";
    if (argc <= 1) std::ofstream(file, std::ios::binary) << TableSection();
    editor::table::InstallGridMaker();
    editor::table::InstallGridWindowMaker();

    editor::CQMEditorDoc doc;
    if (doc.OpenFile(win::WindowsPath(file).c_str()) != 1) return Fail("the file does not open");
    editor::view::EditorViewWidget widget;
    widget.resize(1000, 760);
    widget.show();
    if (!widget.Show(doc)) return Fail("the view does not show the file");
    // Exposed before its first paint, the window's paint places the grids.
    QApplication::processEvents();
    widget.repaint();
    editor::table::QMCugGrid* grid = LargestGrid(doc);
    const int text = FirstTextOffset(doc);
    if (grid == nullptr || text < 0) return Fail("the file holds no table or no text paragraph");

    // A click into the middle cell opens its editor; a person first scrolls it into view.
    const int column = grid->ColumnCount() / 2;
    const int row = grid->RowCount() / 2;
    grid->EnsureCellVisible(column, row, 1);
    QApplication::processEvents();
    widget.repaint();
    const auto enter = std::chrono::steady_clock::now();
    if (!grid->EditCell(column, row)) return Fail("the middle cell does not open");
    widget.repaint();
    const double entered = bench::Milliseconds(std::chrono::steady_clock::now() - enter);
    auto* editor = widget.findChild<QPlainTextEdit*>(QStringLiteral("cellEdit%1").arg(grid->ControlId()));
    if (editor == nullptr) return Fail("the cell has no editor");
    const std::string before = grid->CellText(column, row);
    const std::vector<double> cell = TypeKeys(*editor, widget, kKeys);
    grid->FinishEdit(true);
    if (grid->CellText(column, row).size() != before.size() + kKeys) return Fail("the keys did not all reach the cell");

    editor::view::CQMEditorView& view = widget.View();
    view.SetCaretOffset(text);
    view.EnsureCaretVisible(true);
    widget.setFocus();
    widget.repaint();
    const int length = doc.Length();
    const std::vector<double> typed = TypeKeys(widget, widget, kKeys);
    if (doc.Length() != length + kKeys) return Fail("the keys did not all reach the text");

    const double median = bench::Percentile(cell, 0.5);
    const double p95 = bench::Percentile(cell, 0.95);
    const double anchor = bench::Percentile(typed, 0.5);
    std::printf("typed in: %s, a table of %d columns by %d rows, cell %d,%d\n", file.c_str(), grid->ColumnCount(),
                grid->RowCount(), column + 1, row + 1);
    std::printf("cell opened: %.1f ms\n", entered);
    bench::PrintGoal("cell open ms", entered, kOpenGoalMs);
    std::printf("cell open to anchor: ratio %.2f\n", anchor > 0 ? entered / anchor : 0.0);
    bench::PrintGoal("cell keystroke median ms", median, kMedianGoalMs);
    bench::PrintGoal("cell keystroke p95 ms", p95, kP95GoalMs);
    std::printf("cell keystroke to repaint: %.2f ms median, %.2f ms p95\n", median, p95);
    std::printf("text keystroke to repaint: %.2f ms median (anchor)\n", anchor);
    std::printf("ratio %.2f\n", anchor > 0 ? median / anchor : 0.0);
    return 0;
}
