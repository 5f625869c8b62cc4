#include "explorer/mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QVBoxLayout>

#include <set>

#include "explorer/common/Lib_Help.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowSettings.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/TreeEvents.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/startup/DebugTrace.h"
#include "explorer/startup/StartupGlobals.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

using MainWindow::MenuDesign;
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
    BuildToolbar();
    ApplyMenus();
    tvProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvProjects, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowTreePopup(at); });
    lvDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvDetails, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowListPopup(at); });
    connect(lvDetails, &QTreeWidget::itemSelectionChanged, this, [this] { ListSelectionChanged(); });
    connect(tvProjects, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { NodeClicked(item); });
    connect(tvProjects, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { NodeClicked(item); });
    connect(tvProjects, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (drawing_) return;
        auto found = nodes_.find(item);
        if (found != nodes_.end()) found->second->expanded = true;
    });
    connect(tvProjects, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (drawing_) return;
        const auto found = nodes_.find(item);
        if (found == nodes_.end()) return;
        TreeNode* node = found->second;
        QMetaObject::invokeMethod(this, [this, node] {
            MainWindow::tvProjects_Collapse(state_, *this, *node);
        }, Qt::QueuedConnection);
    });
    // Until the first node click a project's name can be edited in place.
    tvProjects->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(tvProjects, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (drawing_) return;
        const auto found = nodes_.find(item);
        if (found == nodes_.end()) return;
        const std::string text = ui::fromQt(item->text(0));
        if (text == found->second->text) return;
        const std::string old = found->second->text;
        QMetaObject::invokeMethod(this, [this, item, text, old] {
            if (MainWindow::tvProjects_AfterLabelEdit(state_, *this, text) && nodes_.count(item)) {
                drawing_ = true;
                item->setText(0, ui::toQt(old));
                drawing_ = false;
            }
        }, Qt::QueuedConnection);
    });
}

void frmMain::BuildMenus() {
    std::set<std::string> parents;
    for (const MenuDesign& item : MainWindow::MenuDesigns()) parents.insert(item.parent);
    for (const MenuDesign& item : MainWindow::MenuDesigns()) {
        const std::string name = item.name;
        const QString caption = ui::toQt(item.caption);
        if (*item.parent == '\0') {
            const bool popup = name == "mnuProjectsRightClick" || name == "mnuSectionsRightClick";
            QMenu* menu = popup ? new QMenu(this) : menuBar()->addMenu(caption);
            menu->setObjectName(ui::toQt(name));
            menus[name] = menu;
            if (!popup) menuItems[name] = menu->menuAction();
            continue;
        }
        QMenu* parent = menus.at(item.parent);
        QAction* action = nullptr;
        if (std::string(item.caption) == "-") {
            action = parent->addSeparator();
        } else if (parents.count(name)) {
            QMenu* sub = parent->addMenu(caption);
            sub->setObjectName(ui::toQt(name));
            menus[name] = sub;
            action = sub->menuAction();
        } else {
            action = parent->addAction(caption);
            action->setShortcut(QKeySequence(QString::fromLatin1(
                std::string(item.shortcut) == "Del" ? "Delete" : item.shortcut)));
            action->setCheckable(item.checkable);
            connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
        }
        if (name.empty()) {
            action->setVisible(item.visible);
            continue;
        }
        action->setObjectName(ui::toQt(name));
        menuItems[name] = action;
    }
    ApplyMenus();
}

void frmMain::BuildToolbar() {
    for (const MainWindow::ToolButton& button : state_.menus.Buttons()) {
        // The button shows its tool tip; a "&" there is no mnemonic.
        QAction* action = tbToolBar->addAction(ui::toQt(button.toolTip).replace('&', QStringLiteral("&&")));
        action->setObjectName(ui::toQt(button.key));
        action->setToolTip(ui::toQt(button.toolTip));
        const std::string key = button.key;
        connect(action, &QAction::triggered, this, [this, key] {
            const std::string command = MainWindow::ToolbarCommand(key);
            if (!command.empty()) RunCommand(command);
        });
        toolButtons[key] = action;
    }
}

void frmMain::ApplyMenus() {
    for (const auto& [name, action] : menuItems) {
        const MainWindow::MenuItemState& item = state_.menus.Item(name);
        action->setText(ui::toQt(item.caption));
        action->setEnabled(item.enabled);
        action->setVisible(item.visible);
        if (action->isCheckable()) action->setChecked(item.checked);
    }
    for (const auto& [key, action] : toolButtons) {
        const MainWindow::ToolButton& button = state_.menus.Button(key);
        action->setEnabled(button.enabled);
        action->setCheckable(button.pressed);
        action->setChecked(button.pressed);
    }
}

void frmMain::ListSelectionChanged() {
    if (drawing_) return;
    MainWindow::ExplorerList& list = state_.list;
    for (int i = 0; i < lvDetails->topLevelItemCount() && i < static_cast<int>(list.rows.size()); ++i)
        list.rows[static_cast<std::size_t>(i)].selected = lvDetails->topLevelItem(i)->isSelected();
    list.selectedItem = lvDetails->indexOfTopLevelItem(lvDetails->currentItem());
    MainWindow::SetMenus(state_);
    ApplyMenus();
    MainWindow::UpdateSB(state_, *this);
}

void frmMain::ToggleBar(const char* item, QWidget* bar) {
    MainWindow::MenuItemState& state = state_.menus.Item(item);
    state.checked = !state.checked;
    bar->setVisible(state.checked);
    ApplyMenus();
}

void frmMain::RunCommand(const std::string& item) {
    DebugTrace::TraceMsg(3, "frmMain : command " + item, DebugTrace::DATA);
    MainWindow::IconColors& colors = MainWindow::Settings().colors;
    if (item == "mnuFileClose") {
        close();
    } else if (item == "mnuViewRefresh") {
        Refresh();
    } else if (item == "mnuViewToolbar") {
        ToggleBar("mnuViewToolbar", tbToolBar);
    } else if (item == "mnuViewStatusBar") {
        ToggleBar("mnuViewStatusBar", statusBar());
    } else if (item == "mnuSectionsSelAll" || item == "mnuSectionsRightSelAll" ||
               item == "mnuSectionsUnsAll" || item == "mnuSectionsRightUnsAll") {
        MainWindow::SelectAllItems(state_, item.find("SelAll") != std::string::npos);
        DrawList();
        MainWindow::SetMenus(state_);
        ApplyMenus();
    } else if (item == "mnuHelpContents") {
        try {
            QMHelp::DisplayHelp(WindowHandle(), QMHelp::kContentsId);
        } catch (const vb::Error& error) {
            ui::ShowMessage(error.Description(), Startup::AppTitle(), win::MB_OK);
        }
    } else if (const std::int16_t folder = MainWindow::FolderColorOfItem(item); folder >= 0) {
        MainWindow::SetFolderColor(colors, *this,
                                   state_.menus.Item("mnuProjectsRightFldClr").caption, folder);
    } else if (const std::int16_t file = MainWindow::FileColorOfItem(item); file >= 0) {
        const MainWindow::ExplorerList& list = MainWindow::CurrentList(state_);
        if (list.selectedItem >= 0)
            MainWindow::SetIconColor(colors, *this, list.rows[static_cast<std::size_t>(list.selectedItem)].tag,
                                     list.tag, file);
    } else {
        // The command belongs to a part of the system not built yet: the item does nothing.
        DebugTrace::TraceMsg(3, "frmMain : " + item + " is not available yet", DebugTrace::DATA);
    }
}

void frmMain::ShowTreePopup(const QPoint& at) {
    QTreeWidgetItem* item = tvProjects->itemAt(at);
    if (item == nullptr) return;
    const auto found = nodes_.find(item);
    if (found == nodes_.end()) return;
    TreeNode* node = found->second;
    if (node != state_.tree.selected) MainWindow::tvProjects_NodeClick(state_, *this, *node);
    const ProjRec& proj = Projects::CurProj();
    MainWindow::MainMenus& m = state_.menus;
    m.Item("mnuProjectsRightConnect").enabled =
        proj.PType == Projects::kMaster && !proj.Name.empty() && !Lib::IsConnected(proj.Name);
    m.Item("mnuProjectsRightDuplicate").enabled = MainWindow::GetNodeLevel(*node) != 0;
    m.Item("mnuProjectsRightBarX").visible = false;
    m.Item("mnuProjectsRightCols").visible = false;
    ApplyMenus();
    menus.at("mnuProjectsRightClick")->exec(tvProjects->viewport()->mapToGlobal(at));
}

void frmMain::ShowListPopup(const QPoint& at) {
    const std::string& tag = state_.list.tag;
    if (std::string("MastersJobs").find(tag) != std::string::npos) {
        state_.menus.Item("mnuProjectsRightBarX").visible = true;
        state_.menus.Item("mnuProjectsRightCols").visible = true;
        ApplyMenus();
        menus.at("mnuProjectsRightClick")->exec(lvDetails->viewport()->mapToGlobal(at));
    } else {
        menus.at("mnuSectionsRightClick")->exec(lvDetails->viewport()->mapToGlobal(at));
    }
}

bool frmMain::Form_Load() {
    const win::HWND hwnd = ui::RegisterWindow(this);
    MainWindowCalls::SetMainWindow(hwnd);
    MainWindowCalls::SetStatusTitle([this](const std::string& text) { SetStatusPanel("title", text); });
    return MainWindow::Form_Load(MainWindow::Settings(), state_, *this);
}

void frmMain::BringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

std::string frmMain::SnapshotText() const { return MainWindow::SnapshotText(state_); }

win::HWND frmMain::WindowHandle() const { return ui::HandleOf(this); }

void frmMain::SetFullRowSelect() {
    lvDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDetails->setAllColumnsShowFocus(true);
}

void frmMain::SetDragBlocked(bool blocked) { lvDetails->setDragEnabled(!blocked); }

void frmMain::SetLeft(double twips) { move(Twips::Pixels(static_cast<int>(twips)), y()); }
void frmMain::SetTop(double twips) { move(x(), Twips::Pixels(static_cast<int>(twips))); }
void frmMain::SetWidth(double twips) { resize(Twips::Pixels(static_cast<int>(twips)), height()); }
void frmMain::SetHeight(double twips) { resize(width(), Twips::Pixels(static_cast<int>(twips))); }

void frmMain::SetWindowState(std::int16_t state) {
    if (state == 2) setWindowState(Qt::WindowMaximized);
}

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
    ApplyMenus();
    lblTitle1->setText(ui::toQt(state_.listCaption));
}

void frmMain::DrawTree() {
    drawing_ = true;
    tvProjects->clear();
    nodes_.clear();
    QTreeWidgetItem* current = nullptr;
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* item,
                                                                      const TreeNode& node) {
        item->setText(0, ui::toQt(node.text));
        if (node.Level() == 1) item->setFlags(item->flags() | Qt::ItemIsEditable);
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
    const bool wasDrawing = drawing_;
    drawing_ = true;
    lvDetails->clear();
    const auto& columns = state_.list.columns;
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
    if (state_.list.selectedItem >= 0 && state_.list.selectedItem < lvDetails->topLevelItemCount())
        lvDetails->setCurrentItem(lvDetails->topLevelItem(state_.list.selectedItem),
                                  0, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < lvDetails->topLevelItemCount(); ++i)
        lvDetails->topLevelItem(i)->setSelected(state_.list.rows[static_cast<std::size_t>(i)].selected);
    drawing_ = wasDrawing;
}

void frmMain::NodeClicked(QTreeWidgetItem* item) {
    if (drawing_ || item == nullptr) return;
    auto found = nodes_.find(item);
    if (found == nodes_.end()) return;
    // Every node click ends the editing of names in place.
    tvProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The click redraws the tree, which replaces the items: run it after this event.
    TreeNode* node = found->second;
    QMetaObject::invokeMethod(this, [this, node] {
        MainWindow::tvProjects_NodeClick(state_, *this, *node);
    }, Qt::QueuedConnection);
}

void frmMain::SetCaption(const std::string& caption) { setWindowTitle(ui::toQt(caption)); }

void frmMain::SetStatusPanel(const std::string& panel, const std::string& text) {
    (panel == "name" ? panelName : panelTitle)->setText(ui::toQt(text));
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        if (onClose) onClose(*this);
        const std::int16_t shown = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        const QList<int> sizes = imgSplitter->sizes();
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
