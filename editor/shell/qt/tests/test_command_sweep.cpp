// Every command a person can reach in the editor, chosen as a person chooses it, with what
// it did written down. The editor runs offscreen on a job's copy of a demonstration
// section. For each place of the caret (in text, over a selection, in a table cell being
// edited, on a grid's highlight left by Find) the sweep opens every menu and
// submenu of the menu bar by clicking it, so the program sets its items' states, and
// chooses each enabled, visible item with the mouse; it clicks every enabled button of
// both toolbars, every item of the view's pop-up menu and of the tags bar's customise
// menu, and presses every accelerator. Before each choice the document, the files and the
// settings are put back as they were. What a choice did (a box or dialog and its title,
// the document changed, a file or setting changed, the view or a window changed, the
// clipboard filled, a program started) goes into a record beside the test's outputs; a
// choice that did nothing fails unless the list below says why nothing is right there.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/shell/commands.h"
#include "editor/shell/qt/child_frame.h"
#include "editor/shell/qt/cust_tool.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/qt/tests/menu_hand.h"
#include "editor/shell/qt/tests/table_hand.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/clipboard.h"
#include "platform/help_browser.h"
#include "platform/paths.h"
#include "platform/qt/qt_help_browser.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_menu.h"
#include "testkit/command_sweep.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;
using editor::CQMEditorDoc;
using editor_sweep::Choose;
using editor_sweep::CloseMenus;
using editor_sweep::Follow;

// The QApplication is the one of this folder's tests (test_main_frame.cpp).
using editor_shell_test::kIniFolder;
constexpr const char* kMasterSection = "C:\\QMSGML\\Masters\\DEMO\\09900.sec";
constexpr const char* kJobSection = "C:\\QMSGML\\Jobs\\SWEEP\\pulldata\\09900.sec";
constexpr const char* kClipboardText = "Clipboard words.";
// The words of one of the table's cells Find goes to.
using editor_sweep::kBeforeTable;
constexpr const char* kHighlighted = "semi-gloss";

enum class Place { Text, Selection, Cell, Highlight };

const char* PlaceName(Place place) {
    switch (place) {
        case Place::Text:
            return "caret in text";
        case Place::Selection:
            return "a selection";
        case Place::Cell:
            return "a cell being edited";
        case Place::Highlight:
            return "a grid's highlight";
    }
    return "";
}

// The accelerators of the editor's menus, its tags bar and its view, as a person presses them.
const std::vector<const char*> kKeys = {
    "Ctrl+O", "Ctrl+S", "Ctrl+P", "Ctrl+Z", "Ctrl+Y",      "Ctrl+X",   "Ctrl+C", "Ctrl+E", "Ctrl+V",   "Ctrl+D",
    "Del",    "Ctrl+F", "Ctrl+I", "Ctrl+H", "Ctrl+B",      "F3",       "Ctrl+G", "Ctrl+M", "Shift+F8", "Ctrl+F8",
    "Ctrl+U", "Ctrl+T", "Ctrl+A", "Alt+S",  "Alt+N",       "Alt+R",    "Alt+G",  "Alt+M",  "Alt+B",    "Alt+A",
    "Alt+L",  "Alt+Z",  "Alt+Y",  "F4",     "Ctrl+Return", "Alt+C",    "Alt+D",  "F5",     "Alt+K",    "Ctrl+N",
    "F7",     "F1",     "Alt+J",  "Alt+P",  "Alt+Q",       "Shift+Del"};

// Where doing nothing is what the command does. The key is the place's name and the item
// as the record names it.
const std::map<std::string, std::string> kNothingIsRight = {
    {"*|menu &File > &1 C:\\QMSGML\\Jobs\\SWEEP\\pulldata\\09900.sec (cmd57616)",
     "the recent file is the document open in the active window; opening it again gives that window"},
    {"*|menu &Tools > &Check Reference... (cmd34830)", "Check Reference does nothing while reference checking is off"},
    {"*|customise menu Add or Remove Button &Separators > Use Separator Before Part",
     "the first button of the tags bar never has a separator before it"},
    {"*|key Ctrl+S", "Save is disabled while the document is unchanged"},
    {"*|key Ctrl+Z", "there is nothing to undo"},
    {"*|key Ctrl+Y", "there is nothing to redo"},
    {"caret in text|key F3", "Next is disabled until something was found"},
    {"a selection|key F3", "Next is disabled until something was found"},
    {"a cell being edited|key F3", "Next is disabled until something was found"},
    {"caret in text|key Ctrl+X", "Cut needs a selection"},
    {"caret in text|key Ctrl+C", "Copy needs a selection"},
    {"caret in text|key Ctrl+E", "Copy Without Tags needs a selection"},
    {"caret in text|key Ctrl+D", "Delete needs a selection"},
    {"caret in text|key Shift+Del", "Shift+Delete deletes an element only with the caret on its begin tag"},
    {"a selection|key Shift+Del", "Shift+Delete deletes an element only with the caret on its begin tag"},
    {"a selection|key F5", "Insert Table is disabled over a selection"},
    {"a cell being edited|key Ctrl+X", "Cut needs a selection in the cell"},
    {"a cell being edited|key Ctrl+C", "Copy needs a selection in the cell"},
    {"a cell being edited|key Ctrl+E", "Copy Without Tags needs a selection in the cell"},
    {"a cell being edited|key Ctrl+D", "Delete needs a selection in the cell"},
    {"a cell being edited|key Ctrl+Return", "Page Break is disabled while a cell is being edited"},
    {"a cell being edited|key F5", "Insert Table is disabled while a grid is current"},
    {"a cell being edited|key Alt+K", "Change Case needs a selection in the cell"},
    {"a grid's highlight|key Ctrl+N", "Toggle Indentation is disabled: the table at the caret has no INDENT attribute"},
};

// How the editor stood at one moment, as far as a person could tell.
struct Observed {
    std::string document;
    std::string view;
    std::string windows;
    std::string clipboard;
    std::string opened;
    std::map<std::string, std::string> files;
};

class EditorCommandSweep : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\nCHECKFORNEWORXL=0\r\n"
                                    "USEXMLFORMAT=0\r\nSHOWTAILORDIALOGONEDIT=0\r\n");
        const std::string demo = testkit::Sandbox::ReadHost(testkit::SourcePath("data/Masters/DEMO/09900.sec"));
        for (const char* path : {kMasterSection, kJobSection}) {
            fs::create_directories(box.HostOf(path).parent_path());
            testkit::Sandbox::WriteHost(box.HostOf(path), demo);
        }
        opened = box.Root() / "opened.txt";
        env.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        env.Set("QM_ECHO_OUT", opened.string());
        previousBrowsers = ui::SetHelpBrowserFactory(nullptr);
        ui::SetHelpBrowserFactory(previousBrowsers);
        ui::InstallQtHelpBrowser();
        previousHandler = ui::SetHandler(recorder);
        previousMenus = ui::SetMenuHandler(&ui::QtPopupMenu);
        previousClipboard = win::SetClipboardStore(clipboard);
        Start();
        recorder->Take();
        baseline = Files();
    }
    void TearDown() override {
        Stop();
        ui::SetMenuHandler(previousMenus);
        ui::SetHelpBrowserFactory(previousBrowsers);
        win::SetClipboardStore(previousClipboard);
        ui::SetHandler(previousHandler);
    }

    void Start() {
        app = std::make_unique<CQMEditorApp>();
        frame = std::make_unique<CMainFrame>(*app);
        ASSERT_TRUE(app->InitInstance(*frame, ""));
        // Wide enough that both toolbars show every button.
        frame->resize(2400, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void Stop() {
        if (frame == nullptr) return;
        CloseDocuments();
        frame->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frame.reset();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void CloseDocuments() {
        for (CQMEditorDoc* doc : app->Documents()) app->CloseDocument(doc);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The files of the sandbox, the record of the opener left out.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(box.Root())) {
            if (!entry.is_regular_file() || entry.path() == opened) continue;
            files[fs::relative(entry.path(), box.Root()).string()] = testkit::Sandbox::ReadHost(entry.path());
        }
        return files;
    }
    static bool IsRegistry(const std::string& path) { return path.find("registry.db") != std::string::npos; }
    // Back as they were before the sweep, the registry's database aside (it is open).
    void RestoreFiles() {
        for (const auto& [path, bytes] : Files()) {
            if (IsRegistry(path)) continue;
            const auto kept = baseline.find(path);
            if (kept == baseline.end()) {
                fs::remove(box.Root() / path);
            } else if (kept->second != bytes) {
                testkit::Sandbox::WriteHost(box.Root() / path, kept->second);
            }
        }
        for (const auto& [path, bytes] : baseline) {
            if (!IsRegistry(path) && !fs::exists(box.Root() / path))
                testkit::Sandbox::WriteHost(box.Root() / path, bytes);
        }
        fs::remove(opened);
    }

    editor::view::EditorViewWidget* ViewWidget() const {
        auto* child = dynamic_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
        return child != nullptr ? child->View() : nullptr;
    }
    // The document open afresh with the caret where the place wants it; when that cannot be
    // done in the frame a choice left behind, the editor starts again.
    void Prepare(Place place) {
        if (frame == nullptr || !frame->isVisible() || !PutCaret(place)) {
            Stop();
            Start();
            ASSERT_TRUE(PutCaret(place)) << PlaceName(place);
        }
        // The idle step writes the status panes once the events are done.
        QTest::qWait(40);
        recorder->Take();
    }
    bool PutCaret(Place place) {
        CloseDocuments();
        // Windows a choice left open (the help window) close as their user closes them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "qmHelpWindow") w->close();
        RestoreFiles();
        clipboard->Write({kClipboardText, {}});
        if (app->OpenDocumentFile(kJobSection) == nullptr) return false;
        editor::view::EditorViewWidget* widget = ViewWidget();
        if (widget == nullptr) return false;
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get())) return false;
        widget->setFocus();
        QCoreApplication::processEvents();
        editor::view::CQMEditorView& view = widget->View();
        switch (place) {
            case Place::Text:
                return view.PlaceAtText("caret:covers the painting");
            case Place::Selection:
                return view.PlaceAtText("select:covers the painting");
            case Place::Cell:
                // Home: the caret at the start of the cell's text, so Delete has a character.
                if (!editor_sweep::ClickIntoCell(*widget, kBeforeTable, 1, 2)) return false;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
                return true;
            case Place::Highlight:
                return view.PlaceAtText("caret:" + std::string(kBeforeTable)) &&
                       editor_sweep::FindIntoGrid(*widget, kHighlighted);
        }
        return false;
    }

    Observed Observe() const {
        Observed o;
        for (CQMEditorDoc* doc : app->Documents()) {
            o.document += doc->GetPathName() + (doc->IsModified() ? " modified\n" : "\n");
            o.document += std::string(doc->View()) + "\n" + editor::table::GridSnapshot(*doc) + GridShapes(*doc);
        }
        if (editor::view::EditorViewWidget* widget = ViewWidget()) {
            const editor::view::CQMEditorView& v = widget->View();
            const editor::view::DisplayOptions& d = const_cast<editor::view::CQMEditorView&>(v).Options();
            o.view = OptionsText(d.tags, d.notes, d.revisions, d.units, d.marks, d.colors) + " zoom " +
                     std::to_string(const_cast<editor::view::CQMEditorView&>(v).Zoom()) + " caret " +
                     std::to_string(v.CaretOffset()) + " selection " + std::to_string(v.SelectionShown()) + ":" +
                     std::to_string(v.SelectionStart()) + "-" + std::to_string(v.SelectionEnd()) + " top " +
                     std::to_string(v.TopLine()) + " insert " + std::to_string(v.InsertMode());
        }
        // A cell being edited holds its text in its editor until the edit is stored.
        for (QPlainTextEdit* cell : frame->findChildren<QPlainTextEdit*>()) {
            if (!cell->isVisible()) continue;
            const QTextCursor at = cell->textCursor();
            o.view += " cell \"" + cell->toPlainText().toStdString() + "\" " + std::to_string(at.anchor()) + "-" +
                      std::to_string(at.position());
        }
        o.view += " tags bar " + std::to_string(frame->TagsBar()->isVisible());
        for (int value : frame->TagsBar()->Layout().values) o.view += std::to_string(value);
        for (QMdiSubWindow* w : frame->MdiArea()->subWindowList()) {
            const QRect g = w->geometry();
            o.windows += w->windowTitle().toStdString() + " " + std::to_string(g.x()) + "," + std::to_string(g.y()) +
                         " " + std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                         (w->isMaximized() ? " maximized\n" : "\n");
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w != frame.get() && qobject_cast<QMenu*>(w) == nullptr)
                o.windows += std::string("window ") + w->metaObject()->className() + " \"" +
                             w->windowTitle().toStdString() + "\"\n";
        }
        o.clipboard = clipboard->Read().text.value_or("");
        // Its time as well: the same program started on the same address writes the same words.
        if (fs::exists(opened))
            o.opened = testkit::Sandbox::ReadHost(opened) + " at " +
                       std::to_string(fs::last_write_time(opened).time_since_epoch().count());
        o.files = Files();
        return o;
    }
    // What the grids' cells look like beyond their texts: the sizes, the heading, the
    // joins, the alignments and the colours.
    static std::string GridShapes(const CQMEditorDoc& doc) {
        std::string out;
        for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next) {
            const auto* grid =
                e->IsTable() && e->IsBegin() ? dynamic_cast<const editor::table::QMCugGrid*>(doc.GridOf(e)) : nullptr;
            if (grid == nullptr) continue;
            const tables::TableGrid& g = grid->Grid();
            out += "heading " + std::to_string(g.GetTH_Height()) + " widths";
            for (int col = 0; col < g.GetNumberCols(); ++col) out += " " + std::to_string(g.GetColWidth(col));
            out += " heights";
            for (int row = 0; row < g.GetNumberRows(); ++row) out += " " + std::to_string(g.GetRowHeight(row));
            for (int row = 0; row < g.GetNumberRows(); ++row) {
                for (int col = 0; col < g.GetNumberCols(); ++col) {
                    tables::GridCell cell;
                    int startCol = col;
                    int startRow = row;
                    g.GetCell(col, row, cell);
                    g.GetJoinStartCell(col, row, startCol, startRow);
                    out += " " + std::to_string(startCol) + "," + std::to_string(startRow) + ":" +
                           std::to_string(cell.alignment) + ":" + std::to_string(cell.backColour) + ":" +
                           std::to_string(cell.properties);
                }
            }
            out += "\n";
        }
        return out;
    }
    static std::string OptionsText(int tags, int notes, int revisions, int units, int marks, int colors) {
        return "tags " + std::to_string(tags) + " notes " + std::to_string(notes) + " revisions " +
               std::to_string(revisions) + " units " + std::to_string(units) + " marks " + std::to_string(marks) +
               " colors " + std::to_string(colors);
    }

    // Whether a program this process started is still running.
    static bool HasChildren() {
        const std::string self = std::to_string(::getpid());
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
            // After the name: the state, then the parent's id; a zombie has ended already.
            std::istringstream rest(line.substr(line.rfind(')') + 1));
            std::string state;
            std::string parent;
            if (rest >> state >> parent && parent == self && state != "Z") return true;
        }
        return false;
    }

    // The first words of the view's account that differ, as before and after.
    static std::string Changed(const std::string& before, const std::string& after) {
        std::istringstream a(before);
        std::istringstream b(after);
        std::string name;
        std::string was;
        std::string is;
        while (a >> was && b >> is) {
            if (was != is) return name + " " + was + " -> " + is;
            name = was;
        }
        return "the tags bar's buttons";
    }
    static std::vector<std::string> Differences(const Observed& a, const Observed& b) {
        std::vector<std::string> seen;
        if (a.document != b.document) seen.push_back("document changed");
        if (a.view != b.view) seen.push_back("view changed (" + Changed(a.view, b.view) + ")");
        if (a.windows != b.windows) seen.push_back("windows changed");
        if (a.clipboard != b.clipboard) seen.push_back("clipboard filled");
        if (a.opened != b.opened) seen.push_back("program started");
        std::set<std::string> paths;
        for (const auto& [path, bytes] : a.files) paths.insert(path);
        for (const auto& [path, bytes] : b.files) paths.insert(path);
        for (const std::string& path : paths) {
            const auto before = a.files.find(path);
            const auto after = b.files.find(path);
            if (before != a.files.end() && after != b.files.end() && before->second == after->second) continue;
            const bool setting = IsRegistry(path) || path.ends_with(".ini") || path.ends_with(".INI");
            seen.push_back(std::string(setting ? "setting changed: " : "file changed: ") +
                           fs::path(path).filename().string());
        }
        return seen;
    }

    // Pop-up menus and windows that come up while a choice runs: the expected menu goes to
    // `onMenu`; anything else is written down and closed, so no choice waits for a person.
    class Watch {
    public:
        Watch() {
            timer_.setInterval(20);
            QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
            timer_.start();
            clock_.start();
        }
        std::function<void(QMenu&)> onMenu;
        std::vector<std::string> seen;

    private:
        void Look() {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                auto* menu = qobject_cast<QMenu*>(popup);
                if (menu != nullptr && onMenu) {
                    auto run = std::move(onMenu);
                    onMenu = nullptr;
                    run(*menu);
                    return;
                }
                if (menu != nullptr && popup->isVisible() && menu->parent() == nullptr) {
                    std::string items;
                    for (QAction* a : menu->actions())
                        if (!a->isSeparator()) items += (items.empty() ? "" : ", ") + a->text().toStdString();
                    seen.push_back("pop-up menu shown: " + items);
                    popup->close();
                }
            }
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && clock_.elapsed() > 3000) {
                seen.push_back("window \"" + modal->windowTitle().toStdString() + "\" closed by the sweep");
                modal->close();
            }
        }
        QTimer timer_;
        QElapsedTimer clock_;
    };

    // The items of a shown menu, submenus opened by clicking them, as text paths.
    struct Entry {
        std::vector<std::string> path;
        std::string name;
        bool enabled = false;
    };
    static void ListMenu(QMenu& menu, std::vector<std::string> path, std::vector<Entry>& entries) {
        for (QAction* a : menu.actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            std::vector<std::string> here = path;
            here.push_back(a->text().toStdString());
            if (a->menu() != nullptr) {
                if (!a->isEnabled()) continue;
                Choose(menu, a);
                (void)QTest::qWaitFor([a] { return a->menu()->isVisible(); }, 2000);
                ListMenu(*a->menu(), here, entries);
                a->menu()->close();
                continue;
            }
            Entry e{here, a->objectName().isEmpty() ? "" : a->objectName().toStdString(), a->isEnabled()};
            if (e.name.empty() && a->data().isValid()) e.name = "command " + a->data().toString().toStdString();
            entries.push_back(e);
        }
    }
    QMenu* OpenBarMenu(const std::string& title) { return editor_sweep::OpenBarMenu(*frame->menuBar(), title); }

    QWidget* CustomiseButton() const {
        CCustTool* bar = frame->TagsBar();
        for (QAction* a : bar->actions())
            if (a->objectName() == "tag32760") return bar->widgetForAction(a);
        return nullptr;
    }

    // The pop-up menu at the caret: the view's, or in a cell being edited its editor's,
    // which the window system asks for after the right click.
    void RightClick() {
        if (auto* cell = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget())) {
            const QPoint at = cell->cursorRect().center();
            QTest::mouseClick(cell->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, cell->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(cell->viewport(), &menu);
            return;
        }
        editor::view::EditorViewWidget* widget = ViewWidget();
        QTest::mouseClick(widget, Qt::RightButton, {}, widget->CaretRect().center());
    }

    // One choice: set up, act, and what it did.
    std::vector<std::string> Try(Place place, const std::function<bool(Watch&)>& act) {
        Prepare(place);
        const Observed before = Observe();
        std::vector<std::string> did;
        {
            Watch watch;
            if (!act(watch)) did.push_back("(not reached)");
            QTest::qWait(30);
            CloseMenus();
            QTest::qWait(10);
            did.insert(did.end(), watch.seen.begin(), watch.seen.end());
        }
        for (const std::string& asked : recorder->Take()) did.push_back(asked);
        if (!frame->isVisible()) {
            did.push_back("main window closed");
            return did;
        }
        std::vector<std::string> seen = Differences(before, Observe());
        // A program started runs apart from the editor: its record may come a moment later.
        if (did.empty() && seen.empty() && HasChildren()) {
            (void)QTest::qWaitFor([] { return !HasChildren(); }, 20000);
            seen = Differences(before, Observe());
        }
        did.insert(did.end(), seen.begin(), seen.end());
        return did;
    }

    void Note(Place place, const std::string& item, const std::vector<std::string>& did) {
        std::string line = std::string(PlaceName(place)) + "\t" + item + "\t";
        for (std::size_t i = 0; i < did.size(); ++i) line += (i == 0 ? "" : "; ") + did[i];
        if (did.empty()) line += "nothing";
        record.push_back(line);
        // Each choice said as it is made: a place takes minutes, and the runner counts a
        // case that prints nothing for minutes as hung.
        std::cout << line << std::endl;
        EXPECT_EQ(std::find(did.begin(), did.end(), "(not reached)"), did.end()) << line;
        auto listed = kNothingIsRight.find(std::string(PlaceName(place)) + "|" + item);
        if (listed == kNothingIsRight.end()) listed = kNothingIsRight.find("*|" + item);
        if (listed == kNothingIsRight.end()) {
            EXPECT_FALSE(did.empty()) << item << " did nothing " << PlaceName(place);
        } else {
            EXPECT_TRUE(did.empty()) << item << " did something " << PlaceName(place)
                                     << ", though listed: " << listed->second << ": " << line;
        }
    }

    void WriteRecord(Place place) const {
        const fs::path folder = QM_SWEEP_RECORD_DIR;
        fs::create_directories(folder);
        std::string name = PlaceName(place);
        for (char& c : name) c = c == ' ' || c == '\'' ? '_' : c;
        std::ofstream out(folder / ("editor_commands_" + name + ".txt"));
        out << "place\titem\twhat it did\n";
        for (const std::string& line : record) out << line << "\n";
    }

    testkit::Sandbox box;
    const editor_sweep::GridWindows gridWindows;
    ScopedEnv env;
    fs::path opened;
    std::shared_ptr<testkit::BackingOutUi> recorder = std::make_shared<testkit::BackingOutUi>();
    std::shared_ptr<win::MemoryClipboard> clipboard = std::make_shared<win::MemoryClipboard>();
    std::shared_ptr<ui::Handler> previousHandler;
    ui::MenuHandler previousMenus;
    ui::HelpBrowserFactory previousBrowsers;
    std::shared_ptr<win::ClipboardStore> previousClipboard;
    std::map<std::string, std::string> baseline;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::string> record;
};

std::string PathText(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& part : path) text += (text.empty() ? "" : " > ") + part;
    return text;
}

TEST_P(EditorCommandSweep, EveryReachableCommandDoesSomethingOrIsListed) {
    const Place place = GetParam();

    // The menu bar's menus, each as it stands at this place: a menu chosen from before may
    // have moved the caret or ended a cell's edit.
    Prepare(place);
    std::vector<Entry> entries;
    std::vector<std::string> titles;
    for (QAction* top : frame->menuBar()->actions()) titles.push_back(top->text().toStdString());
    for (const std::string& title : titles) {
        Prepare(place);
        QMenu* menu = OpenBarMenu(title);
        ASSERT_NE(nullptr, menu) << title;
        ListMenu(*menu, {title}, entries);
        CloseMenus();
    }
    for (const Entry& e : entries) {
        const std::string item = "menu " + PathText(e.path) + " (" + e.name + ")";
        if (!e.enabled) {
            record.push_back(std::string(PlaceName(place)) + "\t" + item + "\tdisabled");
            continue;
        }
        Note(place, item, Try(place, [&](Watch&) {
                 QMenu* menu = OpenBarMenu(e.path.front());
                 return menu != nullptr && Follow(*menu, e.path, 1);
             }));
    }

    // The buttons of both toolbars.
    for (QToolBar* bar : {frame->findChild<QToolBar*>("mainToolbar"), static_cast<QToolBar*>(frame->TagsBar())}) {
        Prepare(place);
        std::vector<std::string> buttons;
        for (QAction* a : bar->actions()) {
            QWidget* button = bar->widgetForAction(a);
            if (a->isSeparator() || button == nullptr || !button->isVisible()) continue;
            if (!a->isEnabled()) {
                record.push_back(std::string(PlaceName(place)) + "\ttoolbar " + a->objectName().toStdString() +
                                 "\tdisabled");
                continue;
            }
            buttons.push_back(a->objectName().toStdString());
        }
        const std::string barName = bar->objectName().toStdString();
        for (const std::string& name : buttons) {
            Note(place, barName + " " + name, Try(place, [&](Watch&) {
                     QToolBar* shown = frame->findChild<QToolBar*>(QString::fromStdString(barName));
                     QWidget* button = nullptr;
                     for (QAction* a : shown->actions())
                         if (a->objectName().toStdString() == name) button = shown->widgetForAction(a);
                     if (button == nullptr) return false;
                     QTest::mouseClick(button, Qt::LeftButton);
                     return true;
                 }));
        }
    }

    // The tags bar's customise menu, opened by its button.
    Prepare(place);
    std::vector<Entry> customise;
    {
        Watch watch;
        watch.onMenu = [&](QMenu& menu) { ListMenu(menu, {}, customise); };
        QTest::mouseClick(CustomiseButton(), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !watch.onMenu; }, 3000);
        CloseMenus();
    }
    EXPECT_EQ(64u, customise.size());
    for (const Entry& e : customise) {
        Note(place, "customise menu " + PathText(e.path), Try(place, [&](Watch& watch) {
                 bool chosen = false;
                 watch.onMenu = [&](QMenu& menu) { chosen = Follow(menu, e.path, 0); };
                 QTest::mouseClick(CustomiseButton(), Qt::LeftButton);
                 (void)QTest::qWaitFor([&] { return !watch.onMenu; }, 3000);
                 return chosen;
             }));
    }

    // The pop-up menu of the place.
    Prepare(place);
    std::vector<Entry> popup;
    {
        Watch watch;
        watch.onMenu = [&](QMenu& menu) {
            ListMenu(menu, {}, popup);
            menu.close();
        };
        RightClick();
        (void)QTest::qWaitFor([&] { return !watch.onMenu; }, 3000);
        CloseMenus();
    }
    record.push_back(std::string(PlaceName(place)) + "\tpop-up menu\t" + std::to_string(popup.size()) + " items");
    for (const Entry& e : popup) {
        const std::string item = "pop-up " + PathText(e.path) + " (" + e.name + ")";
        if (!e.enabled) {
            record.push_back(std::string(PlaceName(place)) + "\t" + item + "\tdisabled");
            continue;
        }
        Note(place, item, Try(place, [&](Watch& watch) {
                 bool chosen = false;
                 watch.onMenu = [&](QMenu& menu) { chosen = Follow(menu, e.path, 0); };
                 RightClick();
                 (void)QTest::qWaitFor([&] { return !watch.onMenu; }, 3000);
                 return chosen;
             }));
    }

    // The keys, pressed on the control that has the focus.
    for (const char* key : kKeys) {
        Note(place, std::string("key ") + key, Try(place, [&](Watch&) {
                 const QKeySequence sequence(QString::fromLatin1(key));
                 QWidget* focused = QApplication::focusWidget();
                 if (focused == nullptr) return false;
                 QTest::keyClick(focused, sequence[0].key(), sequence[0].keyboardModifiers());
                 return true;
             }));
    }
    WriteRecord(place);
}

INSTANTIATE_TEST_SUITE_P(Places, EditorCommandSweep,
                         ::testing::Values(Place::Text, Place::Selection, Place::Cell, Place::Highlight),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             switch (info.param) {
                                 case Place::Text:
                                     return std::string("CaretInText");
                                 case Place::Selection:
                                     return std::string("Selection");
                                 case Place::Cell:
                                     return std::string("CellBeingEdited");
                                 case Place::Highlight:
                                     return std::string("GridHighlight");
                             }
                             return std::string();
                         });

}  // namespace
