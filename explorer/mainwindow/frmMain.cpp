/*
 * Shows the explorer state as a project tree, a file list, titles and a status bar, and passes
 * user actions on to the MainWindow functions together with that state and this window as their
 * view. ViewsChanged rebuilds tree and list from the state, so the widgets hold nothing that must
 * survive a redraw. The nodes_ map leads from a tree item to its node, and drawing_ mutes the
 * tree's signals during a rebuild. Form_Load must follow construction, since it installs callbacks
 * that use the widgets; closeEvent hands the window's geometry to the unload step and quits.
 */
#include "explorer/mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QVBoxLayout>

#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/startup/StartupGlobals.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace {

using MainWindow::TreeNode;

QLabel* TitleLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Box);
    return label;
}

}  // namespace

frmMain::frmMain() : state_(MainWindow::Explorer()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ui::toQt(Startup::AppTitle()));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(Twips::Pixels(8640), Twips::Pixels(5508));
    tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* picTitles = new QSplitter(central);
    picTitles->setObjectName(QStringLiteral("picTitles"));
    // A widget created with a splitter as its parent becomes its next pane, so the order of
    // creation puts this title on the left. The same holds for the tree and the list below.
    lblTitle0 = TitleLabel(picTitles, "lblTitle0", QStringLiteral("Available Projects"));
    lblTitle1 = TitleLabel(picTitles, "lblTitle1", QString());
    imgSplitter = new QSplitter(central);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    tvProjects = new QTreeWidget(imgSplitter);
    tvProjects->setObjectName(QStringLiteral("tvProjects"));
    tvProjects->setHeaderHidden(true);
    lvDetails = new QTreeWidget(imgSplitter);
    lvDetails->setObjectName(QStringLiteral("lvDetails"));
    lvDetails->setRootIsDecorated(false);
    imgSplitter->setSizes({Twips::Pixels(2000), Twips::Pixels(6500)});
    // Dragging the handle between tree and list copies the pane sizes to the titles' splitter, so
    // each title stays above its own pane.
    connect(imgSplitter, &QSplitter::splitterMoved, picTitles,
            [this, picTitles](int, int) { picTitles->setSizes(imgSplitter->sizes()); });
    layout->addWidget(picTitles);
    layout->addWidget(imgSplitter, 1);
    setCentralWidget(central);
    panelName = new QLabel(this);
    panelName->setObjectName(QStringLiteral("name"));
    panelTitle = new QLabel(this);
    panelTitle->setObjectName(QStringLiteral("title"));
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    statusBar()->addWidget(panelName);
    statusBar()->addWidget(panelTitle, 1);
    BuildMenus();
    connect(tvProjects, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { NodeClicked(item); });
    // Clicking the node that is already current does not emit currentItemChanged, so itemClicked
    // is needed as well; moving by keyboard is covered by currentItemChanged.
    connect(tvProjects, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { NodeClicked(item); });
    // Folding done by the user is stored in the node, from which DrawTree restores it. While
    // drawing_ is set the signals come from DrawTree itself and are ignored.
    auto noteExpansion = [this](QTreeWidgetItem* item, bool expanded) {
        if (drawing_) return;
        auto found = nodes_.find(item);
        if (found != nodes_.end()) found->second->expanded = expanded;
    };
    connect(tvProjects, &QTreeWidget::itemExpanded, this,
            [noteExpansion](QTreeWidgetItem* item) { noteExpansion(item, true); });
    connect(tvProjects, &QTreeWidget::itemCollapsed, this,
            [noteExpansion](QTreeWidgetItem* item) { noteExpansion(item, false); });
}

void frmMain::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction* close = file->addAction(QStringLiteral("E&xit"));
    close->setObjectName(QStringLiteral("mnuFileClose"));
    // Goes through close() so that closeEvent runs and the settings are written before the program
    // quits. The explicit this-> is needed because the local action is also called close.
    connect(close, &QAction::triggered, this, [this] { this->close(); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    QAction* refresh = view->addAction(QStringLiteral("&Refresh"));
    refresh->setObjectName(QStringLiteral("mnuViewRefresh"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, [this] { Refresh(); });
}

// The window handle, the status text callback and the section seams are installed before the
// start-up steps run, so those steps can already use them. The callbacks capture this window, so
// it must outlive their use. The start-up's result is returned unchanged.
bool frmMain::Form_Load() {
    const win::HWND hwnd = ui::RegisterWindow(this);
    MainWindowCalls::SetMainWindow(hwnd);
    MainWindowCalls::SetStatusTitle([this](const std::string& text) { SetStatusPanel("title", text); });
    InstallSectionSeams();
    return MainWindow::Form_Load(MainWindow::Settings(), state_, *this);
}

// What the section operations reach of the main window: its status panels, the backup
// dialog and the tailoring dialog, each shown modally over it.
void frmMain::InstallSectionSeams() {
    MainWindowCalls::SetStatusPanels(
        {.get = [this](const std::string& panel) { return ui::fromQt((panel == "name" ? panelName : panelTitle)->text()); },
         .set = [this](const std::string& panel, const std::string& text) { SetStatusPanel(panel, text); }});
    MainWindowCalls::SetShowBackup([](win::HWND) { ui::ShowModal(*MainWindowForms::NewBackup()); });
    // The form's fields are filled before it is shown, and the unique_ptr keeps it alive until
    // ShowModal returns.
    MainWindowCalls::SetTailorProject([](const std::vector<std::string>& sections, int helpId, bool newOnly) {
        std::unique_ptr<MainWindowForms::TailorProjectForm> form = MainWindowForms::NewTailorProject();
        form->Sections = sections;
        form->HelpID = helpId;
        form->bNewSectsOnly = newOnly;
        ui::ShowModal(*form);
    });
}

// Clears only the minimised flag, so a window that was maximised before it was minimised comes
// back maximised.
void frmMain::BringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// Taken from the state rather than read from the widgets.
std::string frmMain::SnapshotText() const { return MainWindow::SnapshotText(state_); }

win::HWND frmMain::WindowHandle() const { return ui::HandleOf(this); }

void frmMain::SetFullRowSelect() {
    lvDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDetails->setAllColumnsShowFocus(true);
}

void frmMain::SetDragBlocked(bool blocked) { lvDetails->setDragEnabled(!blocked); }

// These four setters each change one value and keep its partner as it is now. Fractions of a twip
// are cut off before the conversion, so 1234.9 counts as 1234.
void frmMain::SetLeft(double twips) { move(Twips::Pixels(static_cast<int>(twips)), y()); }
void frmMain::SetTop(double twips) { move(x(), Twips::Pixels(static_cast<int>(twips))); }
void frmMain::SetWidth(double twips) { resize(Twips::Pixels(static_cast<int>(twips)), height()); }
void frmMain::SetHeight(double twips) { resize(width(), Twips::Pixels(static_cast<int>(twips))); }

// Uses the numbering of closeEvent, where 2 means maximised; 0 and 1 leave the window as it is.
void frmMain::SetWindowState(std::int16_t state) {
    if (state == 2) setWindowState(Qt::WindowMaximized);
}

// The list gets what the tree leaves of the window's width: with 800 pixels, a left part of 200
// gives 200 and 600. A left part wider than the window gives the list 0 instead of a negative
// size.
void frmMain::SetSplitterLeft(double twips) {
    const int left = Twips::Pixels(static_cast<int>(twips));
    imgSplitter->setSizes({left, std::max(0, width() - left)});
}

void frmMain::SetToolbarButtonImage(std::int16_t, std::int16_t) {}

void frmMain::ShowWindow(bool) { show(); }

void frmMain::Refresh() { MainWindow::mnuViewRefresh_Click(state_, *this); }

void frmMain::ViewsChanged() {
    DrawTree();
    DrawList();
    lblTitle1->setText(ui::toQt(state_.listCaption));
}

// Clearing the tree deletes its items, so nodes_ is emptied with it and refilled as each node is
// added, parents before children. Expanding items and setting the current one emit the signals a
// user's action would, hence drawing_ stays set until the end. The current item is set last, once
// the whole tree exists.
void frmMain::DrawTree() {
    drawing_ = true;
    tvProjects->clear();
    nodes_.clear();
    QTreeWidgetItem* current = nullptr;
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* item,
                                                                      const TreeNode& node) {
        item->setText(0, ui::toQt(node.text));
        nodes_[item] = const_cast<TreeNode*>(&node);
        if (&node == state_.tree.selected) current = item;
        for (const auto& child : node.children) add(new QTreeWidgetItem(item), *child);
        item->setExpanded(node.expanded);
    };
    for (const auto& root : state_.tree.Roots()) add(new QTreeWidgetItem(tvProjects), *root);
    if (current) tvProjects->setCurrentItem(current);
    drawing_ = false;
}

void frmMain::DrawList() {
    lvDetails->clear();
    const auto& columns = state_.list.columns;
    // At least one column is kept even when the state has none, because a row's own text goes into
    // column 0. Its sub-items follow one place to the right: subItems[0] lands in column 1.
    lvDetails->setColumnCount(static_cast<int>(std::max<std::size_t>(columns.size(), 1)));
    QStringList headers;
    for (const auto& column : columns) headers << ui::toQt(column.header);
    lvDetails->setHeaderLabels(headers);
    for (std::size_t c = 0; c < columns.size(); ++c)
        lvDetails->setColumnWidth(static_cast<int>(c), columns[c].width);
    lvDetails->setProperty("Tag", ui::toQt(state_.list.tag));
    for (const auto& row : state_.list.rows) {
        auto* item = new QTreeWidgetItem(lvDetails);
        item->setText(0, ui::toQt(row.text));
        for (std::size_t c = 0; c < row.subItems.size(); ++c)
            item->setText(static_cast<int>(c + 1), ui::toQt(row.subItems[c]));
    }
    lvDetails->setSelectionMode(state_.multiSelect ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::SingleSelection);
}

void frmMain::NodeClicked(QTreeWidgetItem* item) {
    // Ignores signals raised by a redraw and the null item that currentItemChanged passes when no
    // item is current.
    if (drawing_ || item == nullptr) return;
    auto found = nodes_.find(item);
    if (found == nodes_.end()) return;
    // The click redraws the tree, which replaces the items: run it after this event.
    TreeNode* node = found->second;
    QMetaObject::invokeMethod(this, [this, node] {
        MainWindow::tvProjects_NodeClick(state_, *this, *node);
    }, Qt::QueuedConnection);
}

void frmMain::SetCaption(const std::string& caption) { setWindowTitle(ui::toQt(caption)); }

// Only "name" selects the name panel; any other key writes to the title panel.
void frmMain::SetStatusPanel(const std::string& panel, const std::string& text) {
    (panel == "name" ? panelName : panelTitle)->setText(ui::toQt(text));
}

void frmMain::closeEvent(QCloseEvent* event) {
    // A second close event skips this block, so onClose and the unload run once. onClose comes
    // first, before the geometry is read and the state is unloaded.
    if (!unloaded_) {
        unloaded_ = true;
        if (onClose) onClose(*this);
        // Minimised is tested before maximised, so a window with both flags counts as 1.
        const std::int16_t shown = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        const QList<int> sizes = imgSplitter->sizes();
        // Pixels are turned back into twips, the unit the position, size and splitter setters
        // take. The splitter value is the width of the tree's pane, or 0 when there are no panes.
        MainWindow::CloseState window{
            .windowState = shown,
            .left = static_cast<double>(Twips::FromPixels(x())),
            .top = static_cast<double>(Twips::FromPixels(y())),
            .width = static_cast<double>(Twips::FromPixels(width())),
            .height = static_cast<double>(Twips::FromPixels(height())),
            .splitter = static_cast<double>(Twips::FromPixels(sizes.isEmpty() ? 0 : sizes[0]))};
        MainWindow::Form_Unload(MainWindow::Settings(), state_, window);
    }
    event->accept();
    QApplication::quit();
}
