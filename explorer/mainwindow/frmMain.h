#pragma once
// The explorer's main window on Qt: the project tree, the file list, the two titles and
// the status bar, drawn from the headless explorer state; its load runs the start-up and
// closing it writes the window's settings and ends the program.
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <map>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowView.h"

class frmMain : public QMainWindow, public MainWindow::MainWindowView {
public:
    frmMain();

    QToolBar* tbToolBar;
    QLabel* lblTitle0;
    QLabel* lblTitle1;
    QSplitter* imgSplitter;
    QTreeWidget* tvProjects;
    QTreeWidget* lvDetails;
    QLabel* panelName;
    QLabel* panelTitle;

    // Its load: the start-up steps; false when the program is to end.
    bool Form_Load();

    // Restored when minimised and brought to the front (another start asked for it).
    void BringForward();

    // The views as text (QM_SNAPSHOT).
    std::string SnapshotText() const;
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
    void Refresh() override;
    void ViewsChanged() override;
    void SetCaption(const std::string& caption) override;
    void SetStatusPanel(const std::string& panel, const std::string& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InstallSectionSeams();
    void DrawTree();
    void DrawList();
    void NodeClicked(QTreeWidgetItem* item);
    void BuildMenus();

    MainWindow::ExplorerState& state_;
    std::map<QTreeWidgetItem*, MainWindow::TreeNode*> nodes_;
    bool drawing_ = false;
    bool unloaded_ = false;
};
