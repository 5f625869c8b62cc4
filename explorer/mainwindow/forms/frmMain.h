#pragma once
// The explorer's main window on Qt: the project tree, the file list, the two titles and
// the status bar, drawn from the headless explorer state; its load runs the start-up and
// closing it writes the window's settings and ends the program.
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "explorer/common/forms/QMHelp_MenuFilter.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowView.h"

class frmMain : public QMainWindow, public MainWindow::MainWindowView {
public:
    frmMain();
    ~frmMain() override;

    QToolBar* tbToolBar;
    QWidget* picTitles;
    QLabel* lblTitle0;
    QLabel* lblTitle1;
    QLabel* imgSplitter;
    QFrame* picSplitter;
    QTreeWidget* tvProjects;
    QTreeWidget* lvDetails;
    QWidget* fraSingle;
    QTabWidget* tabSingle;
    std::array<QTreeWidget*, 4> lvSingle;
    QLabel* panelName;
    QLabel* panelTitle;
    QLabel* panelCount;

    // The menu items (and sub-menus) by their names, the toolbar buttons by their keys.
    std::map<std::string, QAction*> menuItems;
    std::map<std::string, QMenu*> menus;
    std::map<std::string, QAction*> toolButtons;

    // Its load: the start-up steps; false when the program is to end.
    bool Form_Load();

    // Restored when minimised and brought to the front (another start asked for it).
    void BringForward();

    // The views as text (QM_SNAPSHOT).
    std::string SnapshotText() const;
    // Every command the window runs, by menu item name.
    const MainWindow::CommandTable& Commands() const { return commands_; }
    // Runs as the window starts to close, while it is still on screen.
    std::function<void(frmMain&)> onClose;

    // MainWindowView
    win::HWND WindowHandle() const override;
    void SetFullRowSelect() override;
    void SetDragBlocked(bool blocked) override;
    void SetLeft(double twips) override;
    void SetTop(double twips) override;
    void SetWidth(double twips) override;
    void SetHeight(double twips) override;
    void SetWindowState(std::int16_t state) override;
    void SetSplitterLeft(double twips) override;
    void SetToolbarButtonImage(std::int16_t button, std::int16_t picture) override;
    void ShowWindow(bool redrawSplash) override;
    void LayOut() override;
    void Refresh() override;
    void ViewsChanged() override;
    void SetCaption(const std::string& caption) override;
    void SetStatusPanel(const std::string& panel, const std::string& text) override;
    void FocusTree() override;
    void StartLabelEdit() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps, in the order it takes them.
    void SetUpWindow();
    void CreateToolBar();
    // The central widget: titles, tree and list, the single view.
    void BuildPanes();
    void BuildTitles();
    void BuildTreeAndList();
    void BuildSingleView();
    void BuildStatusBar();
    // The command table, the menus and the toolbar's buttons, shown as the state holds them.
    void BuildMenusAndToolbar();
    void InstallMenuHelp();
    void WatchKeysAndMouse();
    void ConnectContextMenus();
    void ConnectList();
    // Keys, mouse drags and drops on the tree and the list.
    void InstallTreeListInput();
    void ConnectSingleView();
    void ConnectTree();
    void ConnectTreeRenaming();
    void InstallSectionSeams();
    void ApplyFirstLook();
    // The status bar panel of the key: "name", "count", else "title".
    QLabel* PanelLabel(const std::string& panel) const;
    void DrawTree();
    // A tree node's picture with its selected picture beside it, made once per pair.
    const QIcon& TreePicture(std::int16_t image, std::int16_t selectedImage);
    void DrawList();
    void DrawListInto(QTreeWidget* widget, const MainWindow::ExplorerList& list, bool multiSelect);
    void DrawSingle();
    // Lays the controls out at splitter position x, in twips.
    void SizeControls(double x);
    void NodeClicked(QTreeWidgetItem* item);
    void BuildMenus();
    void BuildToolbar();
    // The commands that need the window's widgets.
    void AddWindowCommands();
    // Shows the menus and buttons as the explorer state holds them.
    void ApplyMenus();
    // The list's chosen items into the explorer state, then the menus and the status bar.
    void ListSelectionChanged(QTreeWidget* widget, MainWindow::ExplorerList& list);
    void ListItemRenamed(QTreeWidgetItem* item);
    void RunCommand(const std::string& item);
    void ShowTreePopup(const QPoint& at);
    void ShowListPopup(const QPoint& at);
    // Shows the project pop-up and then runs the command its item chose (iPopupChoice).
    void PopUpProjectsMenu(const QPoint& at);
    void ToggleBar(const char* item, QWidget* bar);
    // The column chooser for the current list: the single view's current tab, else the file pane.
    void mnuViewColumns_Click();
    // The column chooser over the list's widget; on OK its columns are stored for the list's
    // view, taken into the list and the window refreshed.
    void ChooseColumns(QTreeWidget* widget, MainWindow::ExplorerList& list);
    // Gives the menu help hook back to the one before the window's.
    void ReleaseMenuHelp();

    MainWindow::ExplorerState& state_;
    MainWindow::CommandTable commands_;
    std::map<QTreeWidgetItem*, MainWindow::TreeNode*> nodes_;
    std::map<std::pair<std::int16_t, std::int16_t>, QIcon> treePictures_;
    QWidget* central_;
    double splitterLeft_ = 2000;
    std::int16_t iToolbarHeight_ = 0;
    bool bSplitterMoving_ = false;
    // 0 none, 1 Add Sections, 2 Add QM Documents, 3 Backup/Restore/Manage.
    std::int16_t iPopupChoice_ = 0;
    bool drawing_ = false;
    bool unloaded_ = false;
    // F1 on the menus, the window hook from the start until the unload.
    QMHelp::MenuHelpFilter menuHelp_;
    QMHelp::WindowHook* previousMenuHelpHook_ = nullptr;
    // The download hand-off the window replaced while it is loaded.
    std::function<bool(bool)> previousCheckForDownload_;
    bool menuHelpInstalled_ = false;
};
