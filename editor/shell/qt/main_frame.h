#pragma once
// The editor's main window on Qt: the MDI area with a child window per document, the
// menus and main toolbar from the command table, the tags bar, the seven status panes,
// the placement and tags bar layout in the main settings file, and the minute clock.
#include <QKeySequence>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "editor/shell/editor_application.h"
#include "editor/shell/frame_rules.h"
#include "editor/shell/reference_preload.h"
#include "editor/view/print_setup.h"
#include "editor/view/view_frame.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace editor::view {
class EditorViewWidget;
}

namespace editor::shell {

class CCustTool;

class CMainFrame : public QMainWindow, public EditorFrame {
    Q_OBJECT
public:
    explicit CMainFrame(CQMEditorApp& app);
    ~CMainFrame() override;

    bool Create(const std::string& commandLine, CQmTagLibDll& tagLib) override;
    void Show() override;
    void DocumentOpened(CQMEditorDoc& doc, const CQMMultiDocTemplate& owner) override;
    void DocumentClosing(CQMEditorDoc& doc) override;
    void PostClose() override;

    // Panes 0 to 6; other numbers are ignored.
    void SetStatusText(int pane, const std::string& text);
    std::string StatusText(int pane) const;
    // Writes the clock when its minute changed and arms the minute timer; true when it
    // did something.
    bool UpdateClock();
    // The idle step: the lock panes and the clock, then once the reference-list preload.
    bool IdleWork();
    // Panes 4 and 5: "CAP" and "NUM" while Caps Lock and Num Lock are on, else empty.
    void UpdateLockPanes();
    // Watches every key: the lock keys, and the accelerators' states before a key runs one.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Timed backups of the open documents.
    void AutoBackupDocuments();
    bool CallHelp(int kind, int context);

    // Tools, Options: the sheet, then the options saved in groups 1, 2 and 4 (and 8 when
    // the reference list changed).
    void OnOptions();
    // Whether automatic updates of the agencies' list can stay on.
    bool EnableOrxlUpdates();
    // The agencies' list update check for the list at that path; true when a new list came.
    bool CheckOrxlUpdate(const std::string& list);
    // Every open view takes the frame's edit options again.
    void RefreshAllViews();
    // Sets USEREFDLG, saves the Edit group and refreshes the views.
    void SetUseReferenceDialog(int value);

    QAction* Action(int command) const;
    CCustTool* TagsBar() const { return tagsBar_; }
    QMdiArea* MdiArea() const { return mdi_; }
    int ClockInterval() const { return clock_.interval(); }
    // The window title, each document window's title and status panes 1 to 6, a line each.
    std::string SnapshotText() const;

    // File New: the New dialog when more than one template can make the document.
    void OnFileNew();
    void OnFileSaveAs();
    // Opens each dropped local file through its Windows path; other addresses are passed over.
    void OpenDroppedFiles(const QList<QUrl>& files);

signals:
    // Before anything is saved or closed at the end.
    void aboutToClose();

protected:
    // A highlighted menu item's or hovered button's prompt goes to the message pane.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the frame open as documents, each through its Windows path.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The cache's hooks into the frame, and the cache made known to the views and tools.
    void WireReferenceLists();
    void CreateMenus();
    QMenu* AddMenu(std::map<std::string, QMenu*>& menus, const std::string& path);
    void ShowToolCommands(view::EditorViewWidget* widget);
    void CreateBars();
    // The recent files go into the File menu above Exit each time it opens.
    void ListRecentFiles();
    void Run(int command);
    void RunEditCommand(int command);
    // The dialogs of the commands on the active document, cataloged as those commands open them.
    void CatalogDocumentDialogs();
    void ShowViewCommands();
    view::EditorViewWidget* ActiveView() const;
    void OnFileSave();
    void OnFileClose();
    void OnAppAbout();
    void OnViewTagsBar();
    // The tags bar's keys, which work while their buttons are hidden too.
    void AddTagKeys();
    void RunTagCommand(int command);
    // The enabled command whose accelerator is that key, or null.
    QAction* Accelerator(const QKeySequence& key) const;
    // The View menu's checks and Revisions marking as the active view has them.
    void ShowDisplayChecks(view::EditorViewWidget* widget);
    void SavePlacementAndBars();
    void TakeViewSwitches();
    void TakeEditOptions();
    CQMEditorDoc* ActiveDocument() const;

    CQMEditorApp& app_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    CCustTool* tagsBar_ = nullptr;
    std::array<QLabel*, 7> panes_{};
    std::map<int, QAction*> actions_;
    std::vector<QAction*> tagKeys_;
    view::PrinterChoice printer_;
    QMenu* fileMenu_ = nullptr;
    std::vector<QAction*> recentActions_;
    std::map<CQMEditorDoc*, QMdiSubWindow*> children_;
    // What the views read of the frame: the command line's view options and the edit options.
    view::ViewFrameValues viewValues_;
    QTimer clock_;
    QTimer idle_;
    bool clockArmed_ = false;
    std::string clockShown_;
    RefListCache refLists_;
    bool refListsTried_ = false;
    bool maximizeAtShow_ = false;
    bool closing_ = false;
};

}  // namespace editor::shell
