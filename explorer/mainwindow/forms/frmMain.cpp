/*
 * Draws the explorer's headless state on Qt widgets and turns their events into calls of the
 * headless handlers, which get this window as their view. The constructor builds and connects the
 * controls; Form_Load then hooks the window into the rest of the program and loads the state.
 * Tree, list and menu state live in state_, and the widgets are redrawn from it. A redraw deletes
 * items, so handlers that may cause one are mostly queued until the signal has returned. While
 * drawing_ is set, signals come from drawing and not from the user. Positions are kept in twips.
 */
#include "explorer/mainwindow/forms/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <set>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/QMHelp_MenuFilter.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/frmColumns.h"
#include "explorer/mainwindow/DownloadHandOff.h"
#include "explorer/mainwindow/EditCommands.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/MainWindowLayout.h"
#include "explorer/mainwindow/MenuHelpIds.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/SectionFileCommands.h"
#include "explorer/mainwindow/TreeEvents.h"
#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/mainwindow/forms/FirstLook.h"
#include "explorer/mainwindow/forms/TreeListInput.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

using MainWindow::MenuDesign;
using MainWindow::TreeNode;

// picTitles' height and the splitter image's width, in twips.
constexpr double kTitlesHeight = 300;
constexpr double kSplitterWidth = 150;

// The standard icon names of the toolbar's pictures; the Job and Master buttons show
// folders in their icon colours instead.
constexpr std::pair<const char*, const char*> kButtonPictures[] = {{"Open", "document-open"},
                                                                   {"Print", "document-print"},
                                                                   {"ProjProperties", "document-properties"},
                                                                   {"AddSections", "list-add"},
                                                                   {"SecProperties", "document-page-setup"},
                                                                   {"Edit", "accessories-text-editor"},
                                                                   {"WorkingDirs", "user-home"},
                                                                   {"Single", "view-paged"},
                                                                   {"Explorer", "view-dual"},
                                                                   {"ViewLarge", "view-grid"},
                                                                   {"ViewSmall", "view-app-grid"},
                                                                   {"ViewList", "view-list"},
                                                                   {"ViewDetails", "view-list-bullet"},
                                                                   {"Help", "help-browser"}};

// A negative value means no colour and gives an invalid QColor, which callers can test. Other
// values are read as red, green and blue bytes: 0xFF0000 is red.
QColor Colour(std::int32_t rgb) { return rgb < 0 ? QColor() : QColor(QRgb(rgb)); }

// A picture of the tree and the lists (an index into the explorer's picture list).
QIcon Picture(std::int16_t picture) {
    const QColor colour = Colour(MainWindow::PictureColour(picture));
    // Indexes 0 to 25 are folders, open or closed, and those from 26 on are files. A file without
    // a colour of its own takes the theme's plain text picture.
    if (picture < 26) return ui::FolderPicture(colour, MainWindow::IsOpenFolderPicture(picture));
    return colour.isValid() ? ui::FilePicture(colour) : ui::ThemePicture("text-x-generic");
}

QLabel* TitleLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Box);
    return label;
}

}  // namespace

// The order matters: the toolbar exists before buttons are added to it, the panes before anything
// is connected to them, and the menus before ApplyMenus fills them from the state.
frmMain::frmMain() : state_(MainWindow::Explorer()) {
    SetUpWindow();
    CreateToolBar();
    BuildPanes();
    BuildStatusBar();
    BuildMenusAndToolbar();
    InstallMenuHelp();
    WatchKeysAndMouse();
    ConnectContextMenus();
    ConnectList();
    InstallTreeListInput();
    ConnectSingleView();
    ConnectTree();
    ConnectTreeRenaming();
}

void frmMain::SetUpWindow() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ui::toQt(Startup::AppTitle()));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    resize(Twips::Pixels(8640), Twips::Pixels(5508));
}

void frmMain::CreateToolBar() {
    tbToolBar = addToolBar(QStringLiteral("tbToolBar"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setMovable(false);
    tbToolBar->setIconSize(QSize(16, 16));
}

void frmMain::BuildPanes() {
    // The controls stand where SizeControls puts them, in twips, as the window is laid out.
    central_ = new QWidget(this);
    // No Qt layout holds the controls; the resize events of this widget reach LayOut through
    // eventFilter.
    central_->installEventFilter(this);
    BuildTitles();
    BuildTreeAndList();
    BuildSingleView();
    setCentralWidget(central_);
}

void frmMain::BuildTitles() {
    picTitles = new QWidget(central_);
    picTitles->setObjectName(QStringLiteral("picTitles"));
    lblTitle0 = TitleLabel(picTitles, "lblTitle0", QStringLiteral("Available Projects"));
    // Starts empty; ViewsChanged puts the list's caption in it.
    lblTitle1 = TitleLabel(picTitles, "lblTitle1", QString());
}

// The tree and the list either side of the splitter, and the bar drawn over them while it moves.
void frmMain::BuildTreeAndList() {
    imgSplitter = new QLabel(central_);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    imgSplitter->setCursor(Qt::SizeHorCursor);
    imgSplitter->installEventFilter(this);
    tvProjects = new QTreeWidget(central_);
    tvProjects->setObjectName(QStringLiteral("tvProjects"));
    tvProjects->setHeaderHidden(true);
    lvDetails = new QTreeWidget(central_);
    lvDetails->setObjectName(QStringLiteral("lvDetails"));
    lvDetails->setRootIsDecorated(false);
    picSplitter = new QFrame(central_);
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    // A child widget does not fill its background by itself, so without this the grey of the
    // palette would not show.
    picSplitter->setAutoFillBackground(true);
    picSplitter->setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    picSplitter->hide();
}

void frmMain::BuildSingleView() {
    fraSingle = new QWidget(central_);
    fraSingle->setObjectName(QStringLiteral("fraSingle"));
    fraSingle->hide();
    tabSingle = new QTabWidget(fraSingle);
    tabSingle->setObjectName(QStringLiteral("tabSingle"));
    // The pages have no layout, so SizeControls sizes the lists. The tabs are added before
    // ConnectSingleView connects currentChanged, so adding the first one runs no handler.
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget(tabSingle);
        lvSingle[static_cast<std::size_t>(i)] = new QTreeWidget(page);
        lvSingle[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lvSingle(%1)").arg(i));
        lvSingle[static_cast<std::size_t>(i)]->setRootIsDecorated(false);
        tabSingle->addTab(page, QString::fromLatin1(MainWindow::kSingleTabCaptions[i]));
    }
}

void frmMain::BuildStatusBar() {
    panelName = new QLabel(this);
    panelName->setObjectName(QStringLiteral("name"));
    panelTitle = new QLabel(this);
    panelTitle->setObjectName(QStringLiteral("title"));
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    statusBar()->addWidget(panelName);
    panelCount = new QLabel(this);
    panelCount->setObjectName(QStringLiteral("count"));
    // The stretch of 1 gives the title panel the spare width and pushes the count to the right.
    statusBar()->addWidget(panelTitle, 1);
    statusBar()->addWidget(panelCount);
}

void frmMain::BuildMenusAndToolbar() {
    MainWindow::AddMainCommands(commands_);
    AddWindowCommands();
    BuildMenus();
    BuildToolbar();
    const MainWindow::IconColors& colors = MainWindow::Settings().colors;
    // Buttons are counted from 1. This must follow BuildToolbar, because SetToolbarButtonImage
    // looks the action up with at(), which throws for a key not yet added.
    SetToolbarButtonImage(1, MainWindow::ToolbarPicture(colors.JobFolders));
    SetToolbarButtonImage(2, MainWindow::ToolbarPicture(colors.MasterFolders));
    ApplyMenus();
}

void frmMain::InstallMenuHelp() {
    // The hook found here is kept, so that ReleaseMenuHelp can put it back.
    previousMenuHelpHook_ = QMHelp::SetWindowHook(&menuHelp_);
    menuHelpInstalled_ = true;
}

void frmMain::WatchKeysAndMouse() {
    // F1 and the trace key reach the window from the tree and the list too, which pass on
    // the keys they do not use.
    installEventFilter(this);
    // With tracking on, moves arrive while no button is held, which the tool tips need.
    tvProjects->viewport()->setMouseTracking(true);
    tvProjects->viewport()->installEventFilter(this);
    lvDetails->viewport()->setMouseTracking(true);
    lvDetails->viewport()->installEventFilter(this);
}

void frmMain::ConnectContextMenus() {
    tvProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives the position in viewport coordinates, so it can go to itemAt
    // and the viewport's mapToGlobal as it is.
    connect(tvProjects, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowTreePopup(at); });
    lvDetails->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lvDetails, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowListPopup(at); });
}

void frmMain::ConnectList() {
    // itemActivated is the double click and Enter alike; a project opened redraws the list,
    // so that waits until the list's own signal has returned.
    connect(lvDetails, &QTreeWidget::itemActivated, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { MainWindow::lvDetails_DblClick(state_, *this); }, Qt::QueuedConnection);
    });
    connect(lvDetails, &QTreeWidget::itemSelectionChanged, this,
            [this] { ListSelectionChanged(lvDetails, state_.list); });
    lvDetails->header()->setSectionsClickable(true);
    // The model is sorted and redrawn, not the widget, because ListSelectionChanged and
    // ListItemRenamed match a widget row to a model row by its index.
    connect(lvDetails->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        MainWindow::SortByColumn(state_.list, column);
        DrawList();
    });
    connect(lvDetails, &QTreeWidget::itemClicked, this, [this] {
        MainWindow::lvDetails_Click(state_, *this);
        ApplyMenus();
    });
    connect(lvDetails, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ListItemRenamed(item); });
}

void frmMain::InstallTreeListInput() {
    // The tree owns the new object. Qt calls the filter installed last first, so this one sees the
    // viewports' events before the window's own filter. Mouse moves that start no drag are passed
    // on, and the tool tips still work.
    new MainWindowQt::TreeListInput(
        tvProjects, lvDetails, state_, *this,
        [this](const QPoint& at) {
            // Off the items itemAt gives null, which is not a key of nodes_, so empty space ends
            // as a null node without a test of its own.
            const auto found = nodes_.find(tvProjects->itemAt(at));
            return found == nodes_.end() ? nullptr : found->second;
        },
        [this] { ApplyMenus(); });
}

void frmMain::ConnectSingleView() {
    // Tab i shows state_.single[i]; the handlers capture the index and look both up when they run.
    for (std::size_t i = 0; i < lvSingle.size(); ++i) {
        connect(lvSingle[i], &QTreeWidget::itemSelectionChanged, this,
                [this, i] { ListSelectionChanged(lvSingle[i], state_.single[i]); });
        lvSingle[i]->header()->setSectionsClickable(true);
        connect(lvSingle[i]->header(), &QHeaderView::sectionClicked, this, [this, i](int column) {
            MainWindow::SortByColumn(state_.single[i], column);
            DrawListInto(lvSingle[i], state_.single[i], true);
        });
        connect(lvSingle[i], &QTreeWidget::itemActivated, this, [this] { MainWindow::mnuSectionsEdit_Click(state_); });
        lvSingle[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lvSingle[i], &QWidget::customContextMenuRequested, this, [this, i](const QPoint& at) {
            menus.at("mnuSectionsRightClick")->exec(lvSingle[i]->viewport()->mapToGlobal(at));
        });
    }
    connect(tabSingle, &QTabWidget::currentChanged, this, [this](int tab) {
        // Qt reports -1 when no tab is left. The tab changes made by DrawSingle are passed over,
        // or drawing would run the click handler.
        if (drawing_ || tab < 0) return;
        QMetaObject::invokeMethod(
            this, [this, tab] { MainWindow::tabSingle_Click(state_, *this, static_cast<std::int16_t>(tab)); },
            Qt::QueuedConnection);
    });
}

void frmMain::ConnectTree() {
    // Two signals lead to NodeClicked: the first catches moves by keyboard, the second a click on
    // the node that is already current.
    connect(tvProjects, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { NodeClicked(item); });
    connect(tvProjects, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { NodeClicked(item); });
    connect(tvProjects, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (drawing_) return;
        auto found = nodes_.find(item);
        // Opening a node needs no handler. The flag is stored in the model so that DrawTree opens
        // the node again after a redraw.
        if (found != nodes_.end()) found->second->expanded = true;
    });
    connect(tvProjects, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (drawing_) return;
        // The model node is looked up now and captured in place of the item, which a redraw may
        // delete before the queued call runs.
        const auto found = nodes_.find(item);
        if (found == nodes_.end()) return;
        TreeNode* node = found->second;
        QMetaObject::invokeMethod(
            this, [this, node] { MainWindow::tvProjects_Collapse(state_, *this, *node); }, Qt::QueuedConnection);
    });
}

void frmMain::ConnectTreeRenaming() {
    // Until the first node click a project's name can be edited in place.
    tvProjects->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(tvProjects, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (drawing_) return;
        const auto found = nodes_.find(item);
        if (found == nodes_.end()) return;
        const std::string text = ui::fromQt(item->text(0));
        // itemChanged is raised for changes other than the text too; an unchanged text means that
        // there was no rename.
        if (text == found->second->text) return;
        const std::string old = found->second->text;
        QMetaObject::invokeMethod(
            this,
            [this, item, text, old] {
                // True from the handler means that the new name was refused. The handler may have
                // redrawn the tree, so the item is touched only if nodes_ still holds it.
                if (MainWindow::tvProjects_AfterLabelEdit(state_, *this, text) && nodes_.count(item)) {
                    // Setting the old text raises itemChanged again; drawing_ stops that from
                    // being taken for another rename.
                    drawing_ = true;
                    item->setText(0, ui::toQt(old));
                    drawing_ = false;
                }
            },
            Qt::QueuedConnection);
    });
}

void frmMain::BuildMenus() {
    std::set<std::string> parents;
    // The first pass gathers the names that other items call their parent, so that the second can
    // tell a submenu from a plain command.
    for (const MenuDesign& item : MainWindow::MenuDesigns()) parents.insert(item.parent);
    for (const MenuDesign& item : MainWindow::MenuDesigns()) {
        const std::string name = item.name;
        const QString caption = ui::toQt(item.caption);
        if (*item.parent == '\0') {
            // The two pop-up menus stay off the menu bar and out of menuItems, so ApplyMenus
            // leaves their own actions alone.
            const bool popup = name == "mnuProjectsRightClick" || name == "mnuSectionsRightClick";
            QMenu* menu = popup ? new QMenu(this) : menuBar()->addMenu(caption);
            menu->setObjectName(ui::toQt(name));
            menus[name] = menu;
            QMHelp::SetMenuItemId(*menu->menuAction(), MainWindow::MenuHelpIndex(name));
            if (!popup) menuItems[name] = menu->menuAction();
            continue;
        }
        // A parent must stand before its children in the designs, because at() throws for a menu
        // not yet made.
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
            action->setShortcut(
                QKeySequence(QString::fromLatin1(std::string(item.shortcut) == "Del" ? "Delete" : item.shortcut)));
            action->setCheckable(item.checkable);
            connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
        }
        // An item without a name has no entry in the menu state. Its visibility is set once here,
        // and ApplyMenus does not reach it.
        if (name.empty()) {
            action->setVisible(item.visible);
            continue;
        }
        action->setObjectName(ui::toQt(name));
        QMHelp::SetMenuItemId(*action, MainWindow::MenuHelpIndex(name));
        menuItems[name] = action;
    }
    // When the constructor gets here toolButtons is still empty, so this sets the menus;
    // BuildMenusAndToolbar applies the state again once the buttons exist.
    ApplyMenus();
}

void frmMain::BuildToolbar() {
    for (const MainWindow::ToolButton& button : state_.menus.Buttons()) {
        // The button shows its tool tip; a "&" there is no mnemonic.
        QAction* action = tbToolBar->addAction(ui::toQt(button.toolTip).replace('&', QStringLiteral("&&")));
        action->setObjectName(ui::toQt(button.key));
        action->setToolTip(ui::toQt(button.toolTip));
        for (const auto& [key, name] : kButtonPictures)
            if (button.key == key) action->setIcon(ui::ThemePicture(name));
        // The loop's button is a reference into the state, so the handler captures a copy of the
        // key. A key for which ToolbarCommand gives an empty name does nothing.
        const std::string key = button.key;
        connect(action, &QAction::triggered, this, [this, key] {
            const std::string command = MainWindow::ToolbarCommand(key);
            if (!command.empty()) RunCommand(command);
        });
        toolButtons[key] = action;
    }
}

void frmMain::ApplyMenus() {
    // Copies the state into the actions and not the other way round. Setting a check mark does not
    // emit triggered, the signal the commands hang on, so no command runs from here.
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
        // A button can be checked just while the state calls it pressed. A click on another button
        // therefore does not leave it down before a command has changed the state.
        action->setCheckable(button.pressed);
        action->setChecked(button.pressed);
    }
}

void frmMain::ListSelectionChanged(QTreeWidget* widget, MainWindow::ExplorerList& list) {
    if (drawing_) return;
    // Rows are matched by index, and the loop stops at the shorter of the two lists, so a widget
    // and a model of different lengths cannot run past the end.
    for (int i = 0; i < widget->topLevelItemCount() && i < static_cast<int>(list.rows.size()); ++i)
        list.rows[static_cast<std::size_t>(i)].selected = widget->topLevelItem(i)->isSelected();
    // Without a current item this gives -1, which DrawListInto reads as no current row.
    list.selectedItem = widget->indexOfTopLevelItem(widget->currentItem());
    // The menus depend on the selection, so the state is worked out first and then shown by
    // ApplyMenus.
    MainWindow::SetMenus(state_);
    ApplyMenus();
    MainWindow::UpdateSB(state_, *this);
}

void frmMain::ToggleBar(const char* item, QWidget* bar) {
    MainWindow::MenuItemState& state = state_.menus.Item(item);
    // The check mark in the state decides whether the bar shows. The new layout must come after
    // the change, because SizeControls reads the bars' visibility.
    state.checked = !state.checked;
    bar->setVisible(state.checked);
    ApplyMenus();
    LayOut();
}

void frmMain::AddWindowCommands() {
    using MainWindow::ExplorerState;
    using MainWindow::MainWindowView;
    // The pop-up's items that open a modal window run once the menu has closed.
    const std::pair<const char*, std::int16_t> popupChoices[] = {
        {"mnuProjectsRightAddSec", 1}, {"mnuProjectsRightAddOth", 2}, {"mnuProjectsRightBackup", 3}};
    // These commands just note a number. PopUpProjectsMenu reads it after the menu's exec has
    // returned and runs the matching Project command.
    for (const auto& [item, choice] : popupChoices)
        commands_.Add({item}, [this, choice](ExplorerState&, MainWindowView&) { iPopupChoice_ = choice; });
    // Closing goes through closeEvent, which stores the window's place and unloads the state.
    commands_.Add({"mnuFileClose"}, [this](ExplorerState&, MainWindowView&) { close(); });
    commands_.Add({"mnuViewToolbar"},
                  [this](ExplorerState&, MainWindowView&) { ToggleBar("mnuViewToolbar", tbToolBar); });
    commands_.Add({"mnuViewStatusBar"},
                  [this](ExplorerState&, MainWindowView&) { ToggleBar("mnuViewStatusBar", statusBar()); });
    for (std::int16_t mode = 0; mode < 4; ++mode)
        commands_.Add({MainWindow::kViewModeItems[mode]}, [this, mode](ExplorerState& state, MainWindowView&) {
            MainWindow::mnuListViewMode_Click(state, mode);
            ApplyMenus();
        });
    // The file pop-up's item runs the View menu's.
    commands_.Add({"mnuViewColumns", "mnuSectionsRightColHeaders"},
                  [this](ExplorerState&, MainWindowView&) { mnuViewColumns_Click(); });
    commands_.Add({"mnuProjectsRightCols"},
                  [this](ExplorerState&, MainWindowView&) { ChooseColumns(lvDetails, state_.list); });
}

void frmMain::mnuViewColumns_Click() {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuViewColumns_Click");
    // A project view of 1 is the single view, where the columns belong to the tab in front. In the
    // other views they belong to the file pane.
    if (state_.iProjectView != 1) {
        ChooseColumns(lvDetails, state_.list);
        return;
    }
    // Without a current tab Qt gives -1, which the clamp turns into 0, so the index stays within
    // lvSingle.
    const int tab = std::clamp(tabSingle->currentIndex(), 0, static_cast<int>(lvSingle.size()) - 1);
    ChooseColumns(lvSingle[static_cast<std::size_t>(tab)], state_.single[static_cast<std::size_t>(tab)]);
}

void frmMain::ChooseColumns(QTreeWidget* widget, MainWindow::ExplorerList& list) {
    // The list's tag is the view's name: "Sections" for the single view's first tab, "Files" for
    // its others, and the file pane's view in the explorer view.
    frmColumns chooser(widget, list.tag, this);
    ui::ShowModal(chooser);
    if (!chooser.OK) return;
    // Saving comes first, because the model's columns are then read back from the stored layout.
    // The refresh last lets the lists show them.
    Lib::SaveColumns(*widget);
    list.columns = Lib::ParseColumnLayout(Lib::StoredLayout(list.tag));
    MainWindow::mnuViewRefresh_Click(state_, *this);
}

void frmMain::RunCommand(const std::string& item) {
    DebugTrace::TraceMsg(3, "frmMain : command " + item, DebugTrace::DATA);
    try {
        // Run returns false for an item without a command, and control falls through to the trace
        // below.
        if (commands_.Run(item, state_, *this)) return;
    } catch (const MainWindow::ProgramEnds&) {
        // A command ends the program by throwing ProgramEnds. It is caught here, so that it does
        // not travel through Qt's event code, and becomes an ordinary close.
        close();
        return;
    }
    // The command belongs to a part of the system not built yet: the item does nothing.
    DebugTrace::TraceMsg(3, "frmMain : " + item + " is not available yet", DebugTrace::DATA);
}

void frmMain::ShowTreePopup(const QPoint& at) {
    QTreeWidgetItem* item = tvProjects->itemAt(at);
    // A right click beside the nodes opens no menu.
    if (item == nullptr) return;
    const auto found = nodes_.find(item);
    if (found == nodes_.end()) return;
    TreeNode* node = found->second;
    // The node becomes the selected one first, because the menu states below are taken from the
    // current project. The call is direct, not queued, so that it is done before the menu opens.
    if (node != state_.tree.selected) MainWindow::tvProjects_NodeClick(state_, *this, *node);
    const ProjRec& proj = Projects::CurProj();
    MainWindow::MainMenus& m = state_.menus;
    // Connecting is offered for a master that has a name and is not connected yet.
    m.Item("mnuProjectsRightConnect").enabled =
        proj.PType == Projects::kMaster && !proj.Name.empty() && !Lib::IsConnected(proj.Name);
    m.Item("mnuProjectsRightDuplicate").enabled = MainWindow::GetNodeLevel(*node) != 0;
    // The tree and the list share this pop-up menu. The choice of columns concerns the list, so it
    // is hidden here and shown again by ShowListPopup.
    m.Item("mnuProjectsRightBarX").visible = false;
    m.Item("mnuProjectsRightCols").visible = false;
    ApplyMenus();
    PopUpProjectsMenu(tvProjects->viewport()->mapToGlobal(at));
}

void frmMain::PopUpProjectsMenu(const QPoint& at) {
    // Cleared first, so that closing the menu without a choice leaves 0 and runs nothing.
    iPopupChoice_ = 0;
    menus.at("mnuProjectsRightClick")->exec(at);
    // The commands that open a modal window run once the menu has closed.
    static const char* const kChoices[] = {"", "mnuProjectAddSec", "mnuProjectAddOth", "mnuProjectBackup"};
    // The choice is copied and cleared before the command runs. Choosing the backup item, for
    // instance, stores 3, and kChoices[3] runs mnuProjectBackup; entry 0 is a filler for no
    // choice.
    const std::int16_t choice = iPopupChoice_;
    iPopupChoice_ = 0;
    if (choice > 0 && choice < 4) RunCommand(kChoices[choice]);
}

void frmMain::ShowListPopup(const QPoint& at) {
    // The item pressed on is chosen by the press; the click makes a listed project current.
    if (lvDetails->itemAt(at) != nullptr) MainWindow::lvDetails_Click(state_, *this);
    // The tag is read after the click above, so it is that of the list now shown.
    const std::string& tag = state_.list.tag;
    // Tests whether the tag occurs in the joined text: Masters is found at 0 and Jobs at 7, while
    // Files is not found and gets the file menu. An empty tag is found as well.
    if (std::string("MastersJobs").find(tag) != std::string::npos) {
        state_.menus.Item("mnuProjectsRightBarX").visible = true;
        state_.menus.Item("mnuProjectsRightCols").visible = true;
        ApplyMenus();
        PopUpProjectsMenu(lvDetails->viewport()->mapToGlobal(at));
    } else {
        menus.at("mnuSectionsRightClick")->exec(lvDetails->viewport()->mapToGlobal(at));
    }
}

bool frmMain::Form_Load() {
    // The window and its callbacks are registered before MainWindow::Form_Load runs, so that work
    // started during the loading can already reach them.
    const win::HWND hwnd = ui::RegisterWindow(this);
    MainWindowCalls::SetMainWindow(hwnd);
    MainWindowCalls::SetStatusTitle([this](const std::string& text) { SetStatusPanel("title", text); });
    InstallSectionSeams();
    MainWindowCalls::SetQMBackup(
        [this](const std::string& path, bool clickOK) { return MainWindow::QMBackup(state_, *this, path, clickOK); });
    // The check in force is kept, so that the destructor can give it back.
    previousCheckForDownload_ = MainWindow::Downloads().CheckForDownload;
    MainWindow::Downloads().CheckForDownload = [this](bool prompt) {
        return MainWindow::CheckForDownload(state_, *this, prompt);
    };
    const bool loaded = MainWindow::Form_Load(MainWindow::Settings(), state_, *this);
    // The first look follows the loading, which may have set sizes and filled the tree that is
    // measured. A failed load skips it.
    if (loaded) ApplyFirstLook();
    return loaded;
}

// Without a stored size the window takes the screen's first look; without a stored
// splitter the tree widens to its longest name.
void frmMain::ApplyFirstLook() {
    const MainWindow::MainWindowSettings& settings = MainWindow::Settings();
    // A window that is already maximized, minimized or full screen keeps its state and gets no
    // geometry.
    if (!settings.bSizeStored && windowState() == Qt::WindowNoState) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QSize size = FirstLook::WindowSize(*screen);
        const QRect free = screen->availableGeometry();
        // Centres the window in the space the desktop leaves free: 1920 pixels free and a window
        // of 1200 leave 360 on the left. Adding free.x() and free.y() keeps it on its own screen
        // when that does not begin at 0.
        setGeometry(free.x() + (free.width() - size.width()) / 2, free.y() + (free.height() - size.height()) / 2,
                    size.width(), size.height());
    }
    if (!settings.bSplitterStored) {
        // TreeWidth works in pixels and splitterLeft_ is in twips, so the value is turned there
        // and back. This follows setGeometry, so width() is already the new width.
        const int tree = FirstLook::TreeWidth(*tvProjects, Twips::Pixels(static_cast<int>(splitterLeft_)), width());
        splitterLeft_ = Twips::FromPixels(tree);
    }
    LayOut();
}

// What the section operations reach of the main window: its status panels, the backup
// dialog and the tailoring dialog, each shown modally over it.
void frmMain::InstallSectionSeams() {
    // The getter and the setter both go through PanelLabel, so a panel name means the same label
    // for reading and writing.
    MainWindowCalls::SetStatusPanels(
        {.get = [this](const std::string& panel) { return ui::fromQt(PanelLabel(panel)->text()); },
         .set = [this](const std::string& panel, const std::string& text) { SetStatusPanel(panel, text); }});
    MainWindowCalls::SetShowBackup([](win::HWND) { ui::ShowModal(*MainWindowForms::NewBackup()); });
    MainWindowCalls::SetTailorProject(MainWindow::ShowTailorProject);
}

void frmMain::BringForward() {
    // Clears the minimized bit alone, so a window that was maximized before comes back maximized.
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

// The list's own item drag stays off: the drag of chosen sections (TreeListInput) reads the
// setting when it starts.
void frmMain::SetDragBlocked(bool) { lvDetails->setDragEnabled(false); }

// The four setters take twips and change one value; Qt sets position and size in pairs, so the
// other value is passed back as it is.
void frmMain::SetLeft(double twips) { move(Twips::Pixels(static_cast<int>(twips)), y()); }
void frmMain::SetTop(double twips) { move(x(), Twips::Pixels(static_cast<int>(twips))); }
void frmMain::SetWidth(double twips) { resize(Twips::Pixels(static_cast<int>(twips)), height()); }
void frmMain::SetHeight(double twips) { resize(width(), Twips::Pixels(static_cast<int>(twips))); }

void frmMain::SetWindowState(std::int16_t state) {
    // State 2, maximized, is the one acted on. For 0 and 1 the window stays as it is, so one that
    // was closed minimized does not open minimized.
    if (state == 2) setWindowState(Qt::WindowMaximized);
}

void frmMain::SetSplitterLeft(double twips) {
    splitterLeft_ = twips;
    LayOut();
}

void frmMain::SetToolbarButtonImage(std::int16_t button, std::int16_t picture) {
    const auto& buttons = state_.menus.Buttons();
    // Buttons are counted from 1, so 0 and numbers past the last button are ignored; button 1 is
    // entry 0 of the list.
    if (button < 1 || static_cast<std::size_t>(button) > buttons.size()) return;
    const QColor colour = Colour(MainWindow::PictureColour(MainWindow::FolderOfToolbarPicture(picture)));
    toolButtons.at(buttons[static_cast<std::size_t>(button - 1)].key)->setIcon(ui::FolderPicture(colour, false));
}

void frmMain::ShowWindow(bool) { show(); }

void frmMain::Refresh() { MainWindow::mnuViewRefresh_Click(state_, *this); }

void frmMain::ViewsChanged() {
    DrawTree();
    DrawList();
    DrawSingle();
    // Runs before ApplyMenus, so that what it changes in the menu state reaches the actions.
    MainWindow::ShowViewMode(state_);
    ApplyMenus();
    lblTitle1->setText(ui::toQt(state_.listCaption));
}

void frmMain::DrawTree() {
    drawing_ = true;
    tvProjects->clear();
    // The keys of nodes_ are the items just deleted by clear, so the map is emptied with them; a
    // later lookup must not find an old pointer.
    nodes_.clear();
    QTreeWidgetItem* current = nullptr;
    std::function<void(QTreeWidgetItem*, const TreeNode&)> add = [&](QTreeWidgetItem* item, const TreeNode& node) {
        item->setText(0, ui::toQt(node.text));
        // Level 1 holds the projects, whose names can be edited in place; nodes of other levels do
        // not get the flag here.
        if (node.Level() == 1) item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The map holds pointers that can be written through, because handlers such as the one for
        // expanding change the node. The nodes belong to state_, which is not const here.
        nodes_[item] = const_cast<TreeNode*>(&node);
        if (&node == state_.tree.selected) current = item;
        // The function calls itself for the children, and so needs a std::function that it can
        // name.
        for (const auto& child : node.children) add(new QTreeWidgetItem(item), *child);
        item->setExpanded(node.expanded);
    };
    for (const auto& root : state_.tree.Roots()) add(new QTreeWidgetItem(tvProjects), *root);
    // The current item is set while drawing_ is on, so NodeClicked does not take it for a click by
    // the user.
    if (current) tvProjects->setCurrentItem(current);
    for (const auto& [item, node] : nodes_) item->setIcon(0, TreePicture(node->image, node->selectedImage));
    drawing_ = false;
}

// The selected node shows its second picture, an open folder. Each picture of the list has
// one fixed colour, so a pair's picture never changes; a theme's picture comes in many
// sizes, each read from its file, which is why it is put together only once.
const QIcon& frmMain::TreePicture(std::int16_t image, std::int16_t selectedImage) {
    // An empty icon is put in under the pair of pictures. If the pair was there already, its
    // finished icon is returned and nothing is built.
    const auto [at, made] = treePictures_.try_emplace({image, selectedImage});
    if (!made) return at->second;
    QIcon picture = Picture(image);
    const QIcon selected = Picture(selectedImage);
    // The sizes of the second picture are added one by one for the selected mode, so that Qt can
    // pick a fitting one for a selected row.
    for (const QSize& size : selected.availableSizes()) picture.addPixmap(selected.pixmap(size), QIcon::Selected);
    return at->second = picture;
}

void frmMain::DrawList() {
    // Sorting goes before drawing, because the widget's rows must stand in the order of the
    // model's rows.
    MainWindow::KeepSorted(state_.list);
    DrawListInto(lvDetails, state_.list, state_.multiSelect);
}

void frmMain::DrawListInto(QTreeWidget* widget, const MainWindow::ExplorerList& list, bool multiSelect) {
    // DrawSingle calls this with drawing_ already set. The old value is put back at the end, not
    // false, so the flag stays on for the rest of that drawing.
    const bool wasDrawing = drawing_;
    drawing_ = true;
    widget->clear();
    const auto& columns = list.columns;
    // A list without columns still gets one, for the row's own text.
    widget->setColumnCount(static_cast<int>(std::max<std::size_t>(columns.size(), 1)));
    QStringList headers;
    for (const auto& column : columns) headers << ui::toQt(column.header);
    widget->setHeaderLabels(headers);
    for (std::size_t c = 0; c < columns.size(); ++c) widget->setColumnWidth(static_cast<int>(c), columns[c].width);
    widget->setProperty("Tag", ui::toQt(list.tag));
    for (const auto& row : list.rows) {
        auto* item = new QTreeWidgetItem(widget);
        item->setText(0, ui::toQt(row.text));
        item->setIcon(0, Picture(row.icon));
        // Column 0 holds the row's text, so sub item 0 goes into column 1, and so on.
        for (std::size_t c = 0; c < row.subItems.size(); ++c)
            item->setText(static_cast<int>(c + 1), ui::toQt(row.subItems[c]));
    }
    // The mode is set before the rows are selected, because in single selection a second selected
    // row would drop the first.
    widget->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // NoUpdate moves the current row without selecting it, so the selected flags of the rows alone
    // decide what is marked below. An index outside the list sets no current row.
    if (list.selectedItem >= 0 && list.selectedItem < widget->topLevelItemCount())
        widget->setCurrentItem(widget->topLevelItem(list.selectedItem), 0, QItemSelectionModel::NoUpdate);
    for (int i = 0; i < widget->topLevelItemCount(); ++i)
        widget->topLevelItem(i)->setSelected(list.rows[static_cast<std::size_t>(i)].selected);
    drawing_ = wasDrawing;
}

void frmMain::DrawSingle() {
    const bool single = state_.iProjectView == 1;
    // The explorer's controls and the single view take turns in the same space, so one set is
    // hidden when the other shows.
    for (QWidget* explorer : {static_cast<QWidget*>(picTitles), static_cast<QWidget*>(tvProjects),
                              static_cast<QWidget*>(lvDetails), static_cast<QWidget*>(imgSplitter)})
        explorer->setVisible(!single);
    fraSingle->setVisible(single && state_.singleShown);
    if (!single) return;
    // Hiding tabs and setting the current one can emit currentChanged, which the handler passes
    // over while this is set.
    drawing_ = true;
    for (std::size_t i = 0; i < lvSingle.size(); ++i) {
        MainWindow::KeepSorted(state_.single[i]);
        DrawListInto(lvSingle[i], state_.single[i], true);
    }
    // Tabs 2 and 3 stay hidden: the single view lists sections and processed files only.
    tabSingle->setTabVisible(2, false);
    tabSingle->setTabVisible(3, false);
    tabSingle->setCurrentIndex(state_.currentTab);
    drawing_ = false;
}

void frmMain::SizeControls(double x) {
    const bool toolbar = tbToolBar->isVisible();
    const bool status = statusBar()->isVisible();
    const double toolbarHeight = Twips::FromPixels(tbToolBar->height());
    const double statusHeight = Twips::FromPixels(statusBar()->height());
    // The layout reckons with a client area that takes in the toolbar and the status bar, while
    // Qt's central widget leaves both out. The heights of the visible bars are therefore added to
    // the central widget's height.
    MainWindow::LayoutInput window{.iProjectView = state_.iProjectView,
                                   .width = static_cast<double>(Twips::FromPixels(central_->width())),
                                   .scaleHeight = Twips::FromPixels(central_->height()) +
                                                  (toolbar ? toolbarHeight : 0) + (status ? statusHeight : 0),
                                   .toolbarVisible = toolbar,
                                   .toolbarHeight = toolbarHeight,
                                   .statusBarVisible = status,
                                   .statusBarHeight = statusHeight,
                                   .titlesTop = toolbar ? toolbarHeight : 0,
                                   .titlesHeight = kTitlesHeight};
    const MainWindow::Layout layout = MainWindow::SizeControls(window, x);
    iToolbarHeight_ = layout.iToolbarHeight;
    // The client area holds the toolbar above the central widget.
    const double top = toolbar ? toolbarHeight : 0;
    const auto place = [top](QWidget* w, double left, double y, MainWindow::Size width, MainWindow::Size height) {
        w->setGeometry(Twips::Pixels(static_cast<int>(left)), Twips::Pixels(static_cast<int>(y - top)),
                       width ? Twips::Pixels(static_cast<int>(*width)) : w->width(),
                       height ? Twips::Pixels(static_cast<int>(*height)) : w->height());
    };
    if (const auto& e = layout.explorer) {
        // Keeps the position the layout settled on, which may differ from the x asked for, so that
        // the next LayOut starts from it.
        splitterLeft_ = e->splitter;
        place(picTitles, 0, window.titlesTop, window.width, kTitlesHeight);
        // The title labels are children of picTitles, so their places count from its corner and
        // need no toolbar correction.
        lblTitle0->setGeometry(0, Twips::Pixels(12),
                               e->title0Width ? Twips::Pixels(static_cast<int>(*e->title0Width)) : lblTitle0->width(),
                               Twips::Pixels(270));
        lblTitle1->setGeometry(Twips::Pixels(static_cast<int>(e->title1Left)), 0,
                               e->title1Width ? Twips::Pixels(static_cast<int>(*e->title1Width)) : lblTitle1->width(),
                               Twips::Pixels(270));
        place(tvProjects, 0, e->treeTop, e->treeWidth, e->treeHeight);
        place(imgSplitter, e->splitterLeft, e->splitterTop, kSplitterWidth, e->splitterHeight);
        place(lvDetails, e->listLeft, e->listTop, e->listWidth, e->listHeight);
        // Puts the splitter's image behind its neighbours, so that the tree and the list cover it
        // where they overlap.
        imgSplitter->lower();
    }
    if (const auto& single = layout.single) {
        place(fraSingle, 0, single->frameTop, single->frameWidth, single->frameHeight);
        tabSingle->setGeometry(0, 0, fraSingle->width(), fraSingle->height());
        // The lists are all sized, whichever tab is in front. Their places count from the corner
        // of their own page.
        for (QTreeWidget* list : lvSingle)
            list->setGeometry(
                Twips::Pixels(120), Twips::Pixels(120),
                single->listWidth ? Twips::Pixels(static_cast<int>(*single->listWidth)) : list->width(),
                single->listHeight ? Twips::Pixels(static_cast<int>(*single->listHeight)) : list->height());
    }
}

void frmMain::LayOut() { SizeControls(splitterLeft_); }

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held = key->modifiers();
        const auto shift =
            static_cast<std::int16_t>(((held & Qt::ShiftModifier) ? 1 : 0) | ((held & Qt::ControlModifier) ? 2 : 0) |
                                      ((held & Qt::AltModifier) ? 4 : 0));
        // The handler expects the codes 112 for F1 and 123 for F12; other keys give 0 and are left
        // alone.
        const std::int16_t code = key->key() == Qt::Key_F1 ? 112 : key->key() == Qt::Key_F12 ? 123 : 0;
        if (code != 0) MainWindow::Form_KeyUp(state_, *this, code, shift);
    } else if (event->type() == QEvent::MouseMove &&
               (watched == tvProjects->viewport() || watched == lvDetails->viewport())) {
        const TreeNode* node = nullptr;
        if (watched == tvProjects->viewport()) {
            const auto found = nodes_.find(tvProjects->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            // Over empty space and over the list the node stays null. The handler is called all
            // the same, but its tip is shown on the tree alone.
            if (found != nodes_.end()) node = found->second;
        }
        const std::string tip = MainWindow::tvProjects_MouseMove(state_, node);
        if (watched == tvProjects->viewport()) tvProjects->setToolTip(ui::toQt(tip));
    }
    if (watched == central_ && event->type() == QEvent::Resize) {
        // A minimized window is not laid out, so its size does not disturb the splitter's
        // position.
        if (!isMinimized()) LayOut();
    } else if (watched == imgSplitter && event->type() == QEvent::MouseButtonPress) {
        const MainWindow::SplitterBar bar =
            MainWindow::SplitterDragStart(splitterLeft_, Twips::FromPixels(imgSplitter->y()), kSplitterWidth,
                                          Twips::FromPixels(imgSplitter->height()));
        // The grey bar starts over the splitter's image and follows the mouse in its place. At
        // least one pixel of width keeps it visible when the twips round down to 0.
        picSplitter->setGeometry(Twips::Pixels(static_cast<int>(bar.left)), Twips::Pixels(static_cast<int>(bar.top)),
                                 std::max(1, Twips::Pixels(static_cast<int>(bar.width))),
                                 Twips::Pixels(static_cast<int>(bar.height)));
        picSplitter->show();
        picSplitter->raise();
        bSplitterMoving_ = true;
    } else if (watched == imgSplitter && event->type() == QEvent::MouseMove && bSplitterMoving_) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The mouse position counts from the splitter's image, which stands still during the drag,
        // so splitterLeft_ is still the right base to add it to.
        const double left =
            MainWindow::SplitterDragPosition(splitterLeft_, Twips::FromPixels(static_cast<int>(move->position().x())),
                                             Twips::FromPixels(central_->width()));
        picSplitter->move(Twips::Pixels(static_cast<int>(left)), picSplitter->y());
    } else if (watched == imgSplitter && event->type() == QEvent::MouseButtonRelease && bSplitterMoving_) {
        // The panes are laid out once, at the release, from where the bar ended; during the drag
        // just the bar moves.
        SizeControls(Twips::FromPixels(picSplitter->x()));
        picSplitter->hide();
        bSplitterMoving_ = false;
    }
    // The events handled above are not held back: they go on to the base class and to the widget.
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The narrowest window is 3000 twips wide.
    const double width = Twips::FromPixels(this->width());
    // This resize leads back here, and it ends once ResizedWidth leaves the width as it is.
    if (MainWindow::ResizedWidth(width) != width)
        resize(Twips::Pixels(static_cast<int>(MainWindow::kMinWindowWidth)), height());
}

void frmMain::NodeClicked(QTreeWidgetItem* item) {
    // Qt passes a null item when the tree loses its current one, as it does when it is emptied.
    if (drawing_ || item == nullptr) return;
    auto found = nodes_.find(item);
    if (found == nodes_.end()) return;
    // Every node click ends the editing of names in place.
    tvProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The click redraws the tree, which replaces the items: run it after this event.
    TreeNode* node = found->second;
    QMetaObject::invokeMethod(
        this, [this, node] { MainWindow::tvProjects_NodeClick(state_, *this, *node); }, Qt::QueuedConnection);
}

QLabel* frmMain::PanelLabel(const std::string& panel) const {
    // A name other than "name" and "count" gives the title panel, so the result is never null once
    // BuildStatusBar has run.
    return panel == "name" ? panelName : panel == "count" ? panelCount : panelTitle;
}

void frmMain::SetCaption(const std::string& caption) { setWindowTitle(ui::toQt(caption)); }

void frmMain::SetStatusPanel(const std::string& panel, const std::string& text) {
    PanelLabel(panel)->setText(ui::toQt(text));
}

frmMain::~frmMain() {
    ReleaseMenuHelp();
    // The backup callback captures this window, so it is taken away before the window is gone.
    MainWindowCalls::SetQMBackup(nullptr);
    if (previousCheckForDownload_) MainWindow::Downloads().CheckForDownload = previousCheckForDownload_;
}

void frmMain::ReleaseMenuHelp() {
    // Both closeEvent and the destructor come here. The flag makes the second call do nothing, so
    // a hook set by someone else in between is not overwritten.
    if (!menuHelpInstalled_) return;
    QMHelp::SetWindowHook(previousMenuHelpHook_);
    menuHelpInstalled_ = false;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        // Set before the work, so that a further close event, which quit or a callback can bring
        // about, does not store the settings twice.
        unloaded_ = true;
        if (onClose) onClose(*this);
        // Minimized is asked first, so a window minimized from the maximized state is stored as 1
        // and not as 2.
        const std::int16_t shown = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        MainWindow::CloseState window{.windowState = shown,
                                      .left = static_cast<double>(Twips::FromPixels(x())),
                                      .top = static_cast<double>(Twips::FromPixels(y())),
                                      .width = static_cast<double>(Twips::FromPixels(width())),
                                      .height = static_cast<double>(Twips::FromPixels(height())),
                                      .splitter = splitterLeft_};
        // The settings are stored while the window still has its place and size; onClose has
        // already run by then.
        MainWindow::Form_Unload(MainWindow::Settings(), state_, window);
        QMHelp::MainWindowUnloading();
        ReleaseMenuHelp();
    }
    event->accept();
    QApplication::quit();
}

// The name of a document edited in place: renamed, or given back its old text.
void frmMain::ListItemRenamed(QTreeWidgetItem* item) {
    const int row = lvDetails->indexOfTopLevelItem(item);
    // Passes over the changes made while drawing and items that have no row in the model.
    if (drawing_ || row < 0 || static_cast<std::size_t>(row) >= state_.list.rows.size()) return;
    std::string edited = ui::fromQt(item->text(0));
    const std::string old = state_.list.rows[static_cast<std::size_t>(row)].text;
    // A changed flag raises the same signal as a changed text; equal texts mean that nothing was
    // renamed.
    if (edited == old) return;
    QMetaObject::invokeMethod(
        this,
        [this, item, edited, old]() mutable {
            bool cancel = false;
            MainWindow::lvDetails_AfterLabelEdit(state_, *this, cancel, edited);
            // The old text goes back when the handler sets cancel. The pointer is looked for among
            // the rows first, because a redraw in the handler would have deleted the item.
            if (!cancel || lvDetails->indexOfTopLevelItem(item) < 0) return;
            drawing_ = true;
            item->setText(0, ui::toQt(old));
            drawing_ = false;
        },
        Qt::QueuedConnection);
}

void frmMain::FocusTree() { tvProjects->setFocus(Qt::OtherFocusReason); }

void frmMain::StartLabelEdit() {
    QTreeWidgetItem* item = lvDetails->currentItem();
    if (item == nullptr) return;
    // Items of the list are drawn without this flag, and editItem needs it. Setting it raises
    // itemChanged, which ListItemRenamed passes over because the text is still the same; the
    // finished edit arrives there too.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    lvDetails->editItem(item, 0);
}
