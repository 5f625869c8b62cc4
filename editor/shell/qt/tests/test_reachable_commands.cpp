// The editor's Edit, View, File and tag commands as a writer reaches them on a job's copy
// of a demonstration section: through the menu bar with the mouse, the pop-up menu, the
// accelerators and the tags bar, with the prompts the message pane shows on the way.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/shell/commands.h"
#include "editor/shell/qt/child_frame.h"
#include "editor/shell/qt/cust_tool.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/qt/tests/editor_window.h"
#include "editor/shell/qt/tests/menu_hand.h"
#include "editor/shell/qt/tests/table_hand.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/clipboard.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_menu.h"
#include "testkit/ipp_printer.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using editor_sweep::ChooseFromBar;

constexpr const char* kReachedSection = "C:\\QMSGML\\Jobs\\REACH\\pulldata\\09900.sec";

class ReachableCommands : public ::testing::Test {
protected:
    void SetUp() override {
        editor_shell_test::PrepareEditorStart(box);
        fs::create_directories(box.HostOf(kReachedSection).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(kReachedSection),
                                    testkit::Sandbox::ReadHost(testkit::SourcePath("data/Masters/DEMO/09900.sec")));
        previousClipboard = win::SetClipboardStore(clipboard);
        previousMenus = ui::SetMenuHandler(&ui::QtPopupMenu);
        app = std::make_unique<editor::shell::CQMEditorApp>();
        frame = std::make_unique<editor::shell::CMainFrame>(*app);
        ASSERT_TRUE(app->InitInstance(*frame, std::string(kReachedSection) + " /nu"));
        frame->resize(2400, 800);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        auto* child = dynamic_cast<editor::shell::CChildFrame*>(frame->MdiArea()->activeSubWindow());
        ASSERT_NE(nullptr, child);
        widget = child->View();
        doc = &child->Document();
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == widget; }, 3000));
    }
    void TearDown() override {
        editor_shell_test::CloseEditor(app, frame);
        ui::SetMenuHandler(previousMenus);
        win::SetClipboardStore(previousClipboard);
        EXPECT_TRUE(box.Ui().Done());
    }

    editor::view::CQMEditorView& View() { return widget->View(); }
    std::string Text() const { return std::string(doc->View()); }
    std::string Clipboard() const { return clipboard->Read().text.value_or(""); }
    void Press(const char* keys) {
        const QKeySequence sequence(QString::fromLatin1(keys));
        // The frame stays the active window once a menu has closed, as on the desktop.
        if (QApplication::focusWidget() == nullptr) {
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        }
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(nullptr, focused) << keys;
        QTest::keyClick(focused, sequence[0].key(), sequence[0].keyboardModifiers());
        QCoreApplication::processEvents();
    }
    bool Checked(int command) const { return frame->Action(command)->isChecked(); }
    // Opens the View menu by a click and reads its checks as the menu shows them.
    std::string ViewChecks() {
        QMenu* menu = editor_sweep::OpenBarMenu(*frame->menuBar(), "&View");
        std::string checks;
        for (int command : {34383, 34384, 34385, 34386, 34387, 34394}) checks += Checked(command) ? "1" : "0";
        if (menu != nullptr) menu->close();
        return checks;
    }
    int Count(const char* tag) const {
        int n = 0;
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next)
            if (e->tagDef != nullptr && e->IsBegin() && e->GetTagName() == tag) ++n;
        return n;
    }
    // The pop-up menu at the caret: the item with that command is chosen once it shows.
    void ChooseFromPopUp(int command) {
        QTimer::singleShot(0, [command] {
            (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 3000);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(nullptr, menu);
            for (QAction* a : menu->actions())
                if (a->data().toInt() == command) return editor_sweep::Choose(*menu, a);
            ADD_FAILURE() << "no item " << command;
            menu->close();
        });
        const QRect caret = widget->CaretRect();
        QTest::mouseClick(widget, Qt::RightButton, {}, caret.center());
        QCoreApplication::processEvents();
    }

    testkit::Sandbox box;
    const editor_sweep::GridWindows gridWindows;
    std::shared_ptr<win::MemoryClipboard> clipboard = std::make_shared<win::MemoryClipboard>();
    std::shared_ptr<win::ClipboardStore> previousClipboard;
    ui::MenuHandler previousMenus;
    std::unique_ptr<editor::shell::CQMEditorApp> app;
    std::unique_ptr<editor::shell::CMainFrame> frame;
    editor::view::EditorViewWidget* widget = nullptr;
    editor::CQMEditorDoc* doc = nullptr;
    editor::QMCug* grid = nullptr;
};

// The selection runs from a reference's title over its end tag and the next identifier's
// begin tag: the plain copy holds the words alone, the tagged one the tags too.
TEST_F(ReachableCommands, CopyWithoutTagsAndDeleteFromTheEditMenuThePopUpAndTheirKeys) {
    const int start = static_cast<int>(Text().find("Approved Coatings List"));
    const int end = static_cast<int>(Text().find("CCQA 22")) + 7;
    View().SetSelection(start, end);
    View().UpdateSelection(editor::view::CQMEditorView::kKeepScroll, false);
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&Edit", "Copy &Without Tags"}));
    const std::string plain = Clipboard();
    EXPECT_EQ("Approved Coatings List\r\n\r\nCCQA 22", plain);
    clipboard->Write({});
    Press("Ctrl+E");
    EXPECT_EQ(plain, Clipboard());

    // Delete: the menu item, then the key after an undo, then the pop-up's item.
    ASSERT_TRUE(View().PlaceAtText("select:covers the painting"));
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&Edit", "&Delete"}));
    EXPECT_EQ(std::string::npos, Text().find("covers the painting"));
    EXPECT_NE(std::string::npos, Text().find("This section  of interior walls"));
    Press("Ctrl+Z");
    ASSERT_NE(std::string::npos, Text().find("covers the painting"));
    ASSERT_TRUE(View().PlaceAtText("select:covers the painting"));
    Press("Ctrl+D");
    EXPECT_EQ(std::string::npos, Text().find("covers the painting"));
    Press("Ctrl+Z");
    ASSERT_TRUE(View().PlaceAtText("select:covers the painting"));
    ChooseFromPopUp(34101);
    EXPECT_EQ(std::string::npos, Text().find("covers the painting"));
    // Without a selection both are greyed, in the menu as in the pop-up.
    QMenu* edit = editor_sweep::OpenBarMenu(*frame->menuBar(), "&Edit");
    ASSERT_NE(nullptr, edit);
    EXPECT_FALSE(frame->Action(34101)->isEnabled());
    EXPECT_FALSE(frame->Action(34102)->isEnabled());
    edit->close();
}

// Find leaves "semi-gloss" in a cell of the section's table as the grid's highlight; the
// Edit commands then work on it, through the Edit menu and their keys.
TEST_F(ReachableCommands, CutCopyAndDeleteWorkOnAGridsHighlightFromTheMenusAndTheirKeys) {
    constexpr const char* kCell = "Two coats of semi-gloss enamel";
    constexpr const char* kCut = "Two coats of  enamel";
    const auto highlight = [this] {
        ASSERT_TRUE(View().PlaceAtText("caret:Apply these systems"));
        ASSERT_TRUE(editor_sweep::FindIntoGrid(*widget, "semi-gloss"));
    };
    highlight();
    grid = View().HighlightedGrid();
    ASSERT_EQ(kCell, grid->CellText(2, 2));
    QMenu* edit = editor_sweep::OpenBarMenu(*frame->menuBar(), "&Edit");
    ASSERT_NE(nullptr, edit);
    for (int command : {57635, 57634, 34102, 34101})
        EXPECT_TRUE(frame->Action(command)->isEnabled()) << command << " on the highlight";
    editor_sweep::CloseMenus();

    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&Edit", "&Copy"}));
    EXPECT_EQ("semi-gloss", Clipboard());
    EXPECT_EQ(kCell, grid->CellText(2, 2)) << "a copy leaves the cell as it was";
    clipboard->Write({});
    Press("Ctrl+E");
    EXPECT_EQ("semi-gloss", Clipboard());
    clipboard->Write({});
    Press("Ctrl+C");
    EXPECT_EQ("semi-gloss", Clipboard());

    clipboard->Write({});
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&Edit", "Cu&t"}));
    EXPECT_EQ("semi-gloss", Clipboard());
    EXPECT_EQ(kCut, grid->CellText(2, 2));
    EXPECT_EQ(nullptr, View().HighlightedGrid()) << "the cut text's highlight goes with it";
    EXPECT_TRUE(doc->IsModified());
    Press("Ctrl+Z");
    EXPECT_EQ(kCell, grid->CellText(2, 2));

    for (const char* keys : {"Ctrl+X", "Ctrl+D", "Del"}) {
        SCOPED_TRACE(keys);
        highlight();
        Press(keys);
        EXPECT_EQ(kCut, grid->CellText(2, 2));
        Press("Ctrl+Z");
        EXPECT_EQ(kCell, grid->CellText(2, 2));
    }
    highlight();
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&Edit", "&Delete"}));
    EXPECT_EQ(kCut, grid->CellText(2, 2));
    // The text outside the table is as it was throughout.
    EXPECT_NE(std::string::npos, Text().find("covers the painting"));
}

// The section's table as its grid holds it.
editor::table::QMCugGrid* TableGrid(const editor::CQMEditorDoc& doc) {
    for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next)
        if (e->IsTable() && e->IsBegin()) return dynamic_cast<editor::table::QMCugGrid*>(doc.GridOf(e));
    return nullptr;
}

// Every cell's text, row by row.
std::string CellTexts(const tables::TableGrid& cells) {
    std::string texts;
    for (int row = 0; row < cells.GetNumberRows(); ++row)
        for (int col = 0; col < cells.GetNumberCols(); ++col) texts += cells.QuickGetText(col, row) + "|";
    return texts;
}

// With a cell being edited, Unmerge All Cells and Clear Background Color for the table,
// chosen from the Table menu, end the edit and then work on the whole table; the cells'
// texts stay as they were.
TEST_F(ReachableCommands, UnmergeAllAndClearBackgroundColorWorkFromACellBeingEdited) {
    ASSERT_TRUE(View().PlaceAtText("caret:" + std::string(editor_sweep::kBeforeTable)));
    QCoreApplication::processEvents();
    editor::table::QMCugGrid* table = TableGrid(*doc);
    ASSERT_NE(nullptr, table);
    tables::TableGrid& cells = table->Grid();
    // The table as a writer left it: two cells of the second row merged, a cell coloured.
    ASSERT_EQ(tables::kGridSuccess, cells.MergeRange(0, 1, 1, 1, false));
    ASSERT_EQ(1, cells.IsCellJoined(1, 1));
    tables::GridCell coloured;
    cells.GetCell(0, 2, coloured);
    coloured.SetBackColour(0x00C0FF);
    cells.SetCell(0, 2, coloured);
    const std::string texts = CellTexts(cells);

    ASSERT_TRUE(editor_sweep::ClickIntoCell(*widget, editor_sweep::kBeforeTable, 1, 2));
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"T&able", "U&nmerge All Cells"}));
    EXPECT_FALSE(table->Editing());
    EXPECT_EQ(0, cells.IsCellJoined(0, 1));
    EXPECT_EQ(0, cells.IsCellJoined(1, 1));

    ASSERT_TRUE(editor_sweep::ClickIntoCell(*widget, editor_sweep::kBeforeTable, 1, 2));
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"T&able", "&Clear Background Color for", "&Table"}));
    EXPECT_FALSE(table->Editing());
    tables::GridCell cleared;
    cells.GetCell(0, 2, cleared);
    EXPECT_EQ(0u, cleared.properties & tables::kCellBackColour);
    EXPECT_EQ(0u, cleared.backColour);
    EXPECT_EQ(texts, CellTexts(cells));
}

TEST_F(ReachableCommands, UnitsColorsMarksAndNumberingFromTheViewMenuAndTheirKeys) {
    ASSERT_TRUE(View().PlaceAtText("caret:covers the painting"));
    const int style = doc->NumberingStyle();
    const int colors = View().Options().colors;
    const int marks = View().Options().marks;
    // English, Metric, Both, then Marks, Colors and Numeric Paragraphs as the View menu checks them.
    auto checks = [&](const char* units, int marked, int coloured, int numbering) {
        return std::string(units) + (marked != 0 ? "1" : "0") + (coloured != 0 ? "1" : "0") +
               (numbering < 4 ? "1" : "0");
    };
    Press("Alt+M");
    EXPECT_EQ(2, View().Options().units);
    EXPECT_EQ(checks("010", marks, colors, style), ViewChecks());
    Press("Alt+B");
    EXPECT_EQ(3, View().Options().units);
    EXPECT_EQ(checks("001", marks, colors, style), ViewChecks());
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&View", "En&glish"}));
    EXPECT_EQ(1, View().Options().units);
    Press("Alt+M");
    Press("Alt+G");
    EXPECT_EQ(1, View().Options().units);
    Press("Alt+L");
    EXPECT_NE(colors != 0, View().Options().colors != 0);
    // Alt+A is Marks, though the Table menu's title has that mnemonic.
    Press("Alt+A");
    EXPECT_NE(marks != 0, View().Options().marks != 0);
    EXPECT_EQ(checks("100", !marks, !colors, style), ViewChecks());

    // Numeric Paragraphs stands in the View menu, greyed while the section does not number
    // its paragraphs (no AUTONUMBER), and checked while the numbering style is below 4.
    EXPECT_EQ(1, doc->NumberingStyle());
    ASSERT_NE(nullptr, editor_sweep::OpenBarMenu(*frame->menuBar(), "&View"));
    EXPECT_NE(nullptr,
              editor_sweep::Named(*qobject_cast<QWidget*>(frame->Action(34394)->parent()), "N&umeric Paragraphs"));
    EXPECT_FALSE(frame->Action(34394)->isEnabled());
    EXPECT_TRUE(frame->Action(34394)->isChecked());
    editor_sweep::CloseMenus();
}

// The printer chosen with File, Print Setup is the one Print Draft's dialog starts from.
TEST_F(ReachableCommands, PrintSetupChoosesThePrinterPrintDraftStartsFrom) {
    ScopedEnv env;
    env.Set("QM_CUPS", "on");
    testkit::IppPrinter printer(box.Root());
    ASSERT_TRUE(printer.Ready()) << "ippeveprinter did not start; see " << box.Root() / "printer.log";
    constexpr const char* kQueue = "Plan Room";
    ASSERT_TRUE(win::WriteProfileString("devices", kQueue, ("winspool," + printer.Url()).c_str()));
    EXPECT_TRUE(frame->Action(editor::shell::kFilePrintSetup)->isEnabled());
    ui::PrintSetup chosen;
    chosen.printer = kQueue;
    chosen.orientation = win::DMORIENT_LANDSCAPE;
    box.Ui().AnswerPrint(chosen, "Print Setup");
    ASSERT_TRUE(ChooseFromBar(*frame->menuBar(), {"&File", "P&rint Setup..."}));
    box.Ui().AnswerPrint(std::nullopt, "Print");
    Press("Ctrl+P");
    ASSERT_EQ(2u, box.Ui().Prompts().size() - editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size());
    const ui::Prompt& setup = box.Ui().Prompts()[box.Ui().Prompts().size() - 2];
    const ui::Prompt& print = box.Ui().Prompts().back();
    EXPECT_EQ(ui::PromptKind::PrintSetup, setup.kind);
    EXPECT_EQ("Print Setup", setup.title);
    EXPECT_EQ(ui::PromptKind::PrintSetup, print.kind);
    EXPECT_EQ("Print", print.title);
    EXPECT_EQ(kQueue, print.text);
}

// Alt+P inserts Text tags where a Subpart holds them; the tags bar's buttons and the menu
// items show their prompts in the message pane while the pointer is on them.
TEST_F(ReachableCommands, TagKeysInsertAndButtonsAndItemsShowTheirPrompts) {
    ASSERT_TRUE(View().PlaceAtText("caret:A.   This section covers"));
    Press("Left");
    const int texts = Count("TXT");
    Press("Alt+P");
    EXPECT_EQ(texts + 1, Count("TXT"));
    Press("Ctrl+Z");
    EXPECT_EQ(texts, Count("TXT"));

    editor::shell::CCustTool* bar = frame->TagsBar();
    for (const auto& [command, prompt] : {std::pair{32770, "Inserts Text tags"},
                                          {32782, "Inserts Universal Resource Locator tags"},
                                          {32760, "Add or remove tag buttons and button separators"}}) {
        QWidget* button = nullptr;
        for (QAction* a : bar->actions())
            if (a->objectName() == QStringLiteral("tag%1").arg(command)) button = bar->widgetForAction(a);
        ASSERT_NE(nullptr, button) << command;
        QTest::mouseMove(button, button->rect().center());
        (void)QTest::qWaitFor([&] { return frame->StatusText(0) == prompt; }, 2000);
        EXPECT_EQ(prompt, frame->StatusText(0)) << command;
        QTest::mouseMove(frame.get(), QPoint(5, frame->height() / 2));
    }
    QMenu* tools = editor_sweep::OpenBarMenu(*frame->menuBar(), "&Tools");
    ASSERT_NE(nullptr, tools);
    QAction* spell = editor_sweep::Named(*tools, "&Spell Check...");
    ASSERT_NE(nullptr, spell);
    QTest::mouseMove(tools, tools->actionGeometry(spell).center());
    EXPECT_EQ("Check for spelling mistakes", frame->StatusText(0));
    editor_sweep::CloseMenus();
}

}  // namespace
