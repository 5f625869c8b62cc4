/*
 * Runs the main window: menus, bars and panes are built from the command tables, and a chosen
 * command goes to the frame's own handlers or through RunEditCommand to the active document's
 * view. ShowViewCommands then works out again from that view what is enabled and checked.
 * children_ ties each open document to its window, filled in DocumentOpened and emptied in
 * DocumentClosing. Create has to run before Show and before documents open, since it makes the
 * actions and bars the other methods rely on. An idle timer and a clock timer drive the panes, the
 * automatic backups and the preloading of reference lists.
 */
#include "editor/shell/qt/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QShortcutEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <ctime>
#include <new>

#include "editor/shell/commands.h"
#include "editor/shell/frame_helpers.h"
#include "editor/shell/qt/about_box.h"
#include "editor/shell/qt/child_frame.h"
#include "editor/shell/qt/convert_dialog_qt.h"
#include "editor/shell/qt/cust_tool.h"
#include "editor/shell/qt/new_type_dialog.h"
#include "editor/shell/qt/options_sheet.h"
#include "editor/shell/qt/quest_chek.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/qt/font_dialog_qt.h"
#include "editor/view/qt/margins_qt.h"
#include "editor/view/qt/preview_view.h"
#include "editor/view/qt/ref_wizard_dialog.h"
#include "editor/view/qt/search_dialogs_qt.h"
#include "editor/view/qt/spell_dialog_qt.h"
#include "editor/view/qt/table_properties_qt.h"
#include "editor/view/qt/tailoring_qt.h"
#include "editor/view/tag_dialog.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_pictures.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/toggle_keys.h"
#include "platform/ui.h"
#include "platform/ui_dialogs.h"
#include "platform/window.h"

namespace editor::shell {

namespace {

// The width texts of panes 1 to 6; pane 0 takes the rest.
constexpr const char* kPaneWidths[] = {
    "TAGSHERETAGSHERETAGSHERETAGSHERETAGS", "PAGEROWCOLUM", "DAYTIME!", "CAP", "NUM", "OVR"};

// The standard icon names of the main toolbar's pictures; "change-case", which no theme
// holds, shows a drawn picture.
constexpr std::pair<int, const char*> kToolbarPictures[] = {{kFileNew, "document-new"},
                                                            {kFileOpen, "document-open"},
                                                            {kFileSave, "document-save"},
                                                            {kFilePrintDraft, "document-print"},
                                                            {kEditUndo, "edit-undo"},
                                                            {kEditRedo, "edit-redo"},
                                                            {kEditCut, "edit-cut"},
                                                            {kEditCopy, "edit-copy"},
                                                            {kEditPaste, "edit-paste"},
                                                            {kEditFind, "edit-find"},
                                                            {kEditFindTags, "system-search"},
                                                            {kEditReplace, "edit-find-replace"},
                                                            {kEditBracketReplacement, "insert-text"},
                                                            {kEditNext, "go-next"},
                                                            {kEditRevisions, "format-text-strikethrough"},
                                                            {kViewTags, "insert-object"},
                                                            {kViewNotes, "view-reveal"},
                                                            {kViewRevisions, "edit-clear-all"},
                                                            {kViewMarks, "format-text-underline"},
                                                            {kViewZoomIn, "zoom-in"},
                                                            {kViewZoomOut, "zoom-out"},
                                                            {kToolsChangeCase, "change-case"},
                                                            {kToolsToggleIndentation, "format-indent-more"},
                                                            {kToolsSpellCheck, "tools-check-spelling"},
                                                            {kToolsValidate, "emblem-ok"},
                                                            {kHelp, "help-browser"}};

// Null leaves the toolbar button without an icon, so it shows its text.
const char* ToolbarPicture(int command) {
    for (const auto& [id, name] : kToolbarPictures)
        if (id == command) return name;
    return nullptr;
}

}  // namespace

// Sets up the area, the timers and the hooks but no commands. Until Create has made the menus and
// bars, ShowViewCommands must not run, as it uses actions_.at and tagsBar_ without a test.
CMainFrame::CMainFrame(CQMEditorApp& app) : app_(app) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("QMEditor"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
    setAcceptDrops(true);
    // As an MDI frame shows it: the maximised document's title in brackets after the name.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        QString title = QStringLiteral("QMEditor");
        if (child != nullptr && child->isMaximized()) title += QStringLiteral(" - [") + child->windowTitle() + "]";
        setWindowTitle(title);
        ShowViewCommands();
    });
    // Fires once for each arming. The mark is cleared before UpdateClock runs, so that call arms
    // the timer for the next change of the time.
    clock_.setSingleShot(true);
    connect(&clock_, &QTimer::timeout, this, [this] {
        clockArmed_ = false;
        UpdateClock();
    });
    // The idle step runs whenever the event queue is empty, until it wants no more time.
    InstallConvertDialog(this, [this](int context) { CallHelp(1, context); });
    view::RegisterTailoringDialogs([this](int context) { CallHelp(1, context); }, [this] { OnOptions(); });
    view::RegisterSpellDialog([this](int context) { CallHelp(1, context); });
    view::RegisterMarginsDialog([this](int context) { CallHelp(1, context); });
    view::RegisterSearchDialogs([this](int context) { CallHelp(1, context); });
    view::RegisterFontDialog([this](int context) { CallHelp(1, context); });
    view::RegisterRefWizard([this](int context) { CallHelp(1, context); });
    view::RegisterTablePropertiesDialog([this](int context) { CallHelp(1, context); });
    view::RegisterPreviewView();
    // An interval of 0 fires once the waiting events are handled. After IdleWork has stopped the
    // timer, Show and DocumentOpened are what start it again.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (!IdleWork()) idle_.stop();
    });
    WireReferenceLists();
    CatalogDocumentDialogs();
}

// Makes the dialogs openable by name through the command a menu would run, so the usual routing
// applies. Except for the options sheet these commands end in RunEditCommand, so without an active
// document window nothing opens.
void CMainFrame::CatalogDocumentDialogs() {
    static constexpr std::pair<const char*, int> kDialogs[] = {
        {"CFind", kEditFind},
        {"CReplace", kEditReplace},
        {"CFindTags", kEditFindTags},
        {"CBracket", kEditBracketReplacement},
        {"CTag", kInsertTags},
        {"CTailor", kViewTailoringOptions},
        {"CFmtMarg", kFormatMargins},
        {"CFmtFont", kFormatFont},
        {"CCase", kToolsChangeCase},
        {"CIndentDlg", kToolsIndentationAmount},
        {"CGoTo", kEditGoToPage},
        {"CSpell", kToolsSpellCheck},
        {"CAddTailor", kInsertAddTailoring},
        {"COptionsSheet", kToolsOptions},
        {"COptTablePage", kTableProperties},
    };
    // A frame that has ended opens nothing.
    for (const auto& [name, command] : kDialogs)
        ui::CatalogForm(name, [frame = QPointer<CMainFrame>(this), command = command] {
            if (!frame.isNull()) frame->Run(command);
        });
}

CMainFrame::~CMainFrame() {
    // These three hooks lead to this frame or its reference lists, so they are taken out before
    // anything of the frame goes.
    SetFrameRefLists(nullptr);
    view::SetDocumentViewOpener(nullptr);
    editor::SetConvertDialogRunner(nullptr);
    // The views end while the frame whose panes they write is whole.
    for (auto& [doc, child] : children_) {
        // Qt deletes the child windows only in the base class's destructor, when the panes array
        // and the other members are already gone. Ending the views here keeps their last status
        // texts on living labels.
        if (auto* c = dynamic_cast<CChildFrame*>(child)) c->ReleaseView();
    }
}

// Called from Create after the base class has been given the command line. These values are copied
// once, while the edit options are taken again for each opened document.
void CMainFrame::TakeViewSwitches() {
    viewValues_.optionsSource = switches.m_nViewSwitchMode;
    viewValues_.tags = switches.m_bShowTagsSwitch ? 1 : 0;
    viewValues_.notes = switches.m_bShowNotesSwitch ? 1 : 0;
    viewValues_.revisions = switches.m_bShowRevisionsSwitch ? 1 : 0;
    viewValues_.units = switches.m_nUnitsSwitch;
    viewValues_.markRevisions = switches.m_bMarkRevisionsSwitch ? 1 : 0;
    viewValues_.noNewOrSaveAs = switches.m_bNoNewOrSaveAs;
}

// The edit options as they stand now (the options sheet may have changed them).
void CMainFrame::TakeEditOptions() {
    // viewValues_ is the block a window gets in ShowDocument, so the copy is renewed before a
    // document is shown and before the views are refreshed.
    const EditorOptions& o = values.options;
    viewValues_.useLastRevisionView = o.useLastRevisionView;
    viewValues_.pauseCursorForTags = o.pauseCursorForTags;
    viewValues_.stripEmptyWhite = o.stripEmptyWhite;
    viewValues_.stripLines = o.stripLines;
    viewValues_.skipHiLines = o.skipHiLines;
    viewValues_.skipHiSpaces = o.skipHiSpaces;
    viewValues_.displayMouseHints = o.displayMouseHints;
}

bool CMainFrame::Create(const std::string& commandLine, CQmTagLibDll& tagLib) {
    const Placement placement = ReadPlacement();
    EditorFrame::Create(commandLine, tagLib);
    TakeViewSwitches();
    resize(placement.rect.width, placement.rect.height);
    maximizeAtShow_ = placement.maximized;
    // A frame to be maximised gets its size but no position.
    if (!maximizeAtShow_ && placement.hasPosition) {
        const QPoint corner(placement.rect.x, placement.rect.y);
        QScreen* screen = QGuiApplication::screenAt(corner);
        // The saved corner may lie on a screen that is no longer there; the primary screen then
        // stands in, and PlaceOnScreen is given its free area.
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        Rect rect = placement.rect;
        if (screen != nullptr) {
            const QRect a = screen->availableGeometry();
            rect = PlaceOnScreen(rect, Rect{a.x(), a.y(), a.width(), a.height()});
        }
        move(rect.x, rect.y);
    }
    // The menus come first because CreateBars takes its toolbar actions from them, and
    // ShowViewCommands needs both the actions and the tags bar.
    CreateMenus();
    CreateBars();
    ShowViewCommands();
    tagsBar_->ApplyLayout(ReadTagsBarLayout());
    // The other small panes have their own sources: UpdateClock fills pane 3 and UpdateLockPanes
    // panes 4 and 5.
    for (int pane : {1, 2, 6}) SetStatusText(pane, "");
    // Shows the time at once and arms the clock timer, without waiting for the idle step.
    UpdateClock();
    return true;
}

// A menu of the bar, or with "menu/submenu" a submenu of one.
QMenu* CMainFrame::AddMenu(std::map<std::string, QMenu*>& menus, const std::string& path) {
    // The first slash splits the path: "T&able/Insert" finds or makes the menu "T&able" and adds
    // "Insert" to it.
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) {
        QMenu* menu = menuBar()->addMenu(QString::fromLatin1(path.c_str()));
        // Refreshes the commands just before the menu opens. A submenu needs no such connection,
        // as its parent menu has opened first.
        connect(menu, &QMenu::aboutToShow, this, [this] { ShowViewCommands(); });
        return menu;
    }
    // The reference stays good during the nested call, as inserting into a std::map moves no
    // entry. Keeping the parent in the map stops a second submenu from making it again.
    QMenu*& parent = menus[path.substr(0, slash)];
    if (parent == nullptr) parent = AddMenu(menus, path.substr(0, slash));
    return parent->addMenu(QString::fromLatin1(path.substr(slash + 1).c_str()));
}

void CMainFrame::CreateMenus() {
    std::map<std::string, QMenu*> menus;
    for (const Command& c : kCommands) {
        QMenu*& menu = menus[c.menu];
        if (menu == nullptr) menu = AddMenu(menus, c.menu);
        // A row without a caption stands for a separator in its menu.
        if (c.caption == nullptr) {
            menu->addSeparator();
            continue;
        }
        const QString caption = QString::fromLatin1(c.caption);
        // The caption carries its shortcut after a tab: "Find", a tab and "Ctrl+F" give the text
        // "Find" and the key Ctrl+F. Without a tab the whole caption is the text and no shortcut
        // is set.
        const int tab = static_cast<int>(caption.indexOf(QLatin1Char('\t')));
        QAction* a = menu->addAction(tab < 0 ? caption : caption.left(tab));
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        if (tab >= 0) a->setShortcut(QKeySequence(caption.mid(tab + 1)));
        a->setToolTip(QString::fromLatin1(c.tip));
        if (const char* prompt = PromptOf(c.id)) a->setStatusTip(QString::fromLatin1(prompt));
        a->setCheckable(c.checkable);
        // A command that is not built starts disabled.
        a->setEnabled(c.built);
        a->setData(c.id);
        connect(a, &QAction::triggered, this, [this, id = c.id] { Run(id); });
        actions_[c.id] = a;
    }
    fileMenu_ = menus.at("&File");
    // The list is made anew at each opening of the File menu, so it follows the application's
    // current entries.
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] { ListRecentFiles(); });
    // Disabling once is enough: neither command is among those that ShowViewCommands enables
    // again. OnFileNew tests the switch too, for calls that do not come from the menu.
    if (switches.m_bNoNewOrSaveAs) {
        actions_[kFileNew]->setEnabled(false);
        actions_[kFileSaveAs]->setEnabled(false);
    }
}

void CMainFrame::CreateBars() {
    toolbar_ = addToolBar(QStringLiteral("Standard"));
    toolbar_->setObjectName(QStringLiteral("mainToolbar"));
    toolbar_->setIconSize(QSize(19, 19));
    for (int id : kMainToolbar) {
        if (id == 0) {
            toolbar_->addSeparator();
            continue;
        }
        // Throws for an id without a menu row, so whatever is put on the main toolbar must also be
        // a command with a caption in kCommands.
        QAction* a = actions_.at(id);
        if (const char* picture = ToolbarPicture(id)) a->setIcon(ui::ThemePicture(picture));
        toolbar_->addAction(a);
    }
    addToolBarBreak();
    tagsBar_ = new CCustTool(this);
    addToolBar(tagsBar_);
    for (int command = kFirstTagCommand; command <= kLastTagCommand; ++command) {
        QAction* button = tagsBar_->ButtonAction(command);
        // Null for a number outside the tag range.
        if (button == nullptr) continue;
        connect(button, &QAction::triggered, this, [this, command] { RunTagCommand(command); });
    }
    AddTagKeys();
    // Matches the bar, which starts visible. setChecked sends toggled but not triggered, so no
    // command runs.
    actions_[kViewTagsBar]->setChecked(true);
    QStatusBar* bar = statusBar();
    panes_[0] = new QLabel(bar);
    // The stretch of 1 gives this pane the width the permanent panes leave.
    bar->addWidget(panes_[0], 1);
    for (int i = 1; i < 7; ++i) {
        QLabel* pane = new QLabel(bar);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        // The width text and a blank inside the sunken frame, so no text of the pane is cut.
        const QFontMetrics metrics = pane->fontMetrics();
        pane->setMinimumWidth(metrics.horizontalAdvance(QString::fromLatin1(kPaneWidths[i - 1])) +
                              metrics.horizontalAdvance(QLatin1Char(' ')) + 2 * pane->frameWidth());
        bar->addPermanentWidget(pane);
        panes_[static_cast<std::size_t>(i)] = pane;
    }
    panes_[0]->setObjectName(QStringLiteral("pane0"));
    UpdateLockPanes();
    // The lock keys reach whichever control has the focus: watched application-wide.
    QCoreApplication::instance()->installEventFilter(this);
}

// Serves both the tag buttons and the tag keys. Without an active view nothing is inserted, but
// the commands' states are still refreshed.
void CMainFrame::RunTagCommand(int command) {
    if (view::EditorViewWidget* widget = ActiveView()) widget->View().InsertTag(view::TagBarTagText(command));
    ShowViewCommands();
}

// The tag keys are actions of the frame and not shortcuts on the bar's buttons: Qt turns off the
// shortcut of an invisible action, so a button hidden by customising would lose its key. They
// start disabled, and ShowViewCommands enables them with a view.
void CMainFrame::AddTagKeys() {
    for (const TagButton& b : kTagButtons) {
        if (b.key == nullptr) continue;
        auto* key = new QAction(this);
        key->setObjectName(QStringLiteral("key%1").arg(b.command));
        key->setShortcut(QKeySequence(QString::fromLatin1(b.key)));
        key->setEnabled(false);
        connect(key, &QAction::triggered, this, [this, command = b.command] { RunTagCommand(command); });
        addAction(key);
        tagKeys_.push_back(key);
    }
}

// QMainWindow would show a status tip as a temporary message over the ordinary panes. Taking the
// event here puts the text into pane 0 and leaves the others in sight; an empty tip clears pane 0
// again.
bool CMainFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        SetStatusText(0, ui::fromQt(static_cast<QStatusTipEvent*>(event)->tip()));
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::UpdateLockPanes() {
    // The low bit of GetKeyState is the key's toggle, not whether it is held down.
    SetStatusText(4, (win::GetKeyState(win::VK_CAPITAL) & 1) != 0 ? "CAP" : "");
    SetStatusText(5, (win::GetKeyState(win::VK_NUMLOCK) & 1) != 0 ? "NUM" : "");
}

namespace {

// A key with Control or Alt, or a function key, may be an accelerator.
bool MayBeAccelerator(const QKeyEvent& key) {
    // Control+S, F5 and Delete pass; a plain or shifted letter does not, so pressing one during
    // typing does not bring on a refresh of the commands.
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0 ||
           (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) || key.key() == Qt::Key_Delete;
}

}  // namespace

// Looks through the menu commands alone; the tag keys are separate actions in tagKeys_. Disabled
// actions are passed over, so the states must be fresh before the call.
QAction* CMainFrame::Accelerator(const QKeySequence& key) const {
    for (const auto& [id, action] : actions_)
        if (action->isEnabled() && action->shortcut() == key) return action;
    return nullptr;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The commands' states of this moment decide, as an accelerator asks for them first; the
    // toolbars' buttons follow each key and click, as they follow each message on Windows.
    // Only those events are looked at: an object being destroyed still gets others.
    const bool input =
        (event->type() == QEvent::ShortcutOverride && MayBeAccelerator(*static_cast<QKeyEvent*>(event))) ||
        event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease;
    if (input) {
        // Input in another window, such as a dialog, changes nothing here.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) ShowViewCommands();
    }
    // A key that is an accelerator and a menu title's mnemonic too (Alt+A, Marks, and the
    // Table menu) runs the accelerator, as on Windows, where accelerators come first.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        // Accelerator considers enabled actions alone, so their states are worked out first.
        ShowViewCommands();
        if (QAction* accelerator = Accelerator(static_cast<QShortcutEvent*>(event)->key())) {
            accelerator->trigger();
            // Ends the delivery of the event, so the menu title's mnemonic does not act as well.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // After the event loop has counted the key's toggle.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            QTimer::singleShot(0, this, [this] { UpdateLockPanes(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// Takes out the entries of the last opening and puts the current ones before Exit. As each is
// inserted directly before Exit they keep their order, and the separator added last stands between
// them and Exit.
void CMainFrame::ListRecentFiles() {
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    const std::vector<std::string>& files = app_.RecentFiles().Entries();
    QAction* exit = actions_.at(kAppExit);
    for (std::size_t i = 0; i < files.size(); ++i) {
        QString text = ui::toQt(files[i]);
        // A single ampersand in a path would be read as a mnemonic and vanish from the text: "A&B"
        // has to be given as "A&&B".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first file becomes "&1" and its path. The path is filled in last, so a "%1" inside
        // it is not taken for a place to fill.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text), fileMenu_);
        a->setObjectName(QStringLiteral("cmd%1").arg(kFileMruFirst + static_cast<int>(i)));
        // Passes the position, not the path; the two agree because the entries are made again
        // whenever the menu opens.
        connect(a, &QAction::triggered, this, [this, i] { app_.OpenRecentFile(i); });
        fileMenu_->insertAction(exit, a);
        recentActions_.push_back(a);
    }
    if (files.empty()) return;
    QAction* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    fileMenu_->insertAction(exit, separator);
    recentActions_.push_back(separator);
}

QAction* CMainFrame::Action(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

// A pane number outside 0 to 6 is ignored, and so is a pane not made yet, so texts may arrive
// before CreateBars.
void CMainFrame::SetStatusText(int pane, const std::string& text) {
    if (pane < 0 || pane > 6 || panes_[static_cast<std::size_t>(pane)] == nullptr) return;
    panes_[static_cast<std::size_t>(pane)]->setText(ui::toQt(text));
}

std::string CMainFrame::StatusText(int pane) const {
    if (pane < 0 || pane > 6 || panes_[static_cast<std::size_t>(pane)] == nullptr) return {};
    return ui::fromQt(panes_[static_cast<std::size_t>(pane)]->text());
}

void CMainFrame::Show() {
    // Started hidden, the frame shows no window: the boxes it asks for show by themselves.
    if (win::StartupShowCommand() == win::SW_HIDE) {
        // The idle step runs without a visible window too, so the clock, the backups and the
        // preloading go on.
        idle_.start();
        return;
    }
    if (maximizeAtShow_) {
        showMaximized();
    } else {
        show();
    }
    idle_.start();
}

// Called from the idle step and from the clock timer. It returns true when the text changed or the
// timer was armed, which makes IdleWork ask for another turn; a second call within the same minute
// finds neither and returns false.
bool CMainFrame::UpdateClock() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    bool did = false;
    const std::string text = ClockText(now.wHour, now.wMinute);
    if (text != clockShown_) {
        clockShown_ = text;
        SetStatusText(3, text);
        // Tied to a change of the shown time, so the backups are looked at no more than once a
        // minute.
        AutoBackupDocuments();
        did = true;
    }
    // Without the mark each idle step would start the timer over and it might not come to fire.
    if (!clockArmed_) {
        clockArmed_ = true;
        clock_.start(ClockTimerInterval(now.wSecond));
        did = true;
    }
    return did;
}

void CMainFrame::AutoBackupDocuments() {
    if (values.options.doAutoBackup == 0) return;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    for (CQMEditorDoc* doc : app_.Documents()) {
        // The interval is in minutes and the times are in seconds. With 10 minutes and a last
        // backup at 1000 the limit is 1600, and the copy is written from 1601 on.
        if (doc->LastBackup() + values.options.autoBackupInterval * 60 < now) {
            // The time is set before the copy is written, so a document whose backup fails waits a
            // full interval for the next attempt.
            doc->SetLastBackup(now);
            doc->AutoBackup();
        }
    }
}

// Does a little work for each call: true asks for another turn, false lets the idle timer stop.
// The lock panes are refreshed each time, then the clock and the active view get their turn, and
// the reference lists wait until neither has anything to do.
bool CMainFrame::IdleWork() {
    // A fault point lets tests throw from inside the event loop.
    if (win::fault::Fire("editor.idle.text")) throw std::string("Fault injected at the idle step.");
    if (win::fault::Fire("editor.idle")) throw 1;
    // And, once a document holds changes, the exhaustion a hostile file could cause.
    const std::vector<CQMEditorDoc*> documents = app_.Documents();
    if (std::any_of(documents.begin(), documents.end(), [](CQMEditorDoc* doc) { return doc->IsModified(); }) &&
        win::fault::Fire("editor.idle.modified"))
        throw std::bad_alloc();
    UpdateLockPanes();
    if (UpdateClock()) return true;
    if (view::EditorViewWidget* widget = ActiveView(); widget != nullptr && widget->View().OnIdleUpdate() != 0) {
        return true;
    }
    // The preload is tried once. OnOptions clears the mark when the references page was shown,
    // which lets a later idle step load the lists again.
    if (refListsTried_) return false;
    PreloadReferenceLists(values.options, app_.TagLib(), refLists_);
    refListsTried_ = true;
    return true;
}

// Any nonzero answer of the help call counts as success. The busy cursor lasts until the method
// returns.
bool CMainFrame::CallHelp(int kind, int context) {
    ui::BusyCursor busy;
    return app_.Help().QmCallRoboHelp(ui::HandleOf(this), app_.HelpFile().c_str(), kind == 1 ? 15 : 1,
                                      static_cast<std::uint32_t>(context), values.options.ieHelpOptions) != 0;
}

// Menu items, toolbar buttons and the catalogued dialogs all come through here. The cases are the
// commands that work without a document's view or find the document themselves; the rest goes on
// to RunEditCommand. The refresh at the end is needed because a command can change the active
// window, the selection or the display options.
void CMainFrame::Run(int command) {
    switch (command) {
        case kFileOpen:
            app_.OnFileOpen();
            break;
        case kHelpWebSite:
            OpenWebAddress(addresses.webSite);
            break;
        case kFileNew:
            OnFileNew();
            break;
        case kFileSave:
            OnFileSave();
            break;
        case kFileSaveAs:
            OnFileSaveAs();
            break;
        case kFileClose:
            OnFileClose();
            break;
        case kAppExit:
            // Goes through closeEvent, which can still refuse when the modified documents are not
            // settled.
            close();
            break;
        case kViewTagsBar:
            OnViewTagsBar();
            break;
        case kWindowCascade:
            mdi_->cascadeSubWindows();
            break;
        case kWindowTile:
            mdi_->tileSubWindows();
            break;
        case kHelp:
            CallHelp(1, 34902);
            break;
        case kAppAbout:
            OnAppAbout();
            break;
        case kToolsOptions:
            OnOptions();
            break;
        case kFilePrintSetup:
            printer_.OnFilePrintSetup(ui::HandleOf(this));
            break;
        default:
            RunEditCommand(command);
            break;
    }
    ShowViewCommands();
}

// Null without an active document window, and also when that window has already released its view.
view::EditorViewWidget* CMainFrame::ActiveView() const {
    auto* child = dynamic_cast<CChildFrame*>(mdi_->activeSubWindow());
    return child != nullptr ? child->View() : nullptr;
}

// The Edit, View and Insert commands go to the active document window's view.
void CMainFrame::RunEditCommand(int command) {
    // The command is offered in turn to the table of handlers, to OnAttributeCommand, to the
    // switch, and last to the view's display options and table commands. The first that knows it
    // ends the search.
    view::EditorViewWidget* widget = ActiveView();
    if (widget == nullptr) return;
    view::CQMEditorView& view = widget->View();
    using ViewCommand = void (view::CQMEditorView::*)();
    static constexpr std::pair<int, ViewCommand> kViewCommands[] = {
        {kEditFind, &view::CQMEditorView::OnEditFind},
        {kEditReplace, &view::CQMEditorView::OnEditReplace},
        {kEditNext, &view::CQMEditorView::OnEditNext},
        {kEditFindTags, &view::CQMEditorView::OnEditFindTags},
        {kDeleteElement, &view::CQMEditorView::OnDeleteElement},
        {kEditBracketReplacement, &view::CQMEditorView::OnEditBracketReplacement},
        {kEditRevisions, &view::CQMEditorView::OnEditRevisions},
        {kEditExecuteRevisions, &view::CQMEditorView::OnEditExecuteRevisions},
        {kEditUndeleteRevisions, &view::CQMEditorView::OnEditUndeleteRevisions},
        {kEditDeleteAddedRevisions, &view::CQMEditorView::OnEditDeleteAddedRevisions},
        {kEditRemoveAllRevisions, &view::CQMEditorView::OnEditRemoveAllRevisions},
        {kToolsChangeCase, &view::CQMEditorView::OnFormatChangeCase},
        {kInsertTags, &view::CQMEditorView::OnInsertTags},
        {kEditRemoveTags, &view::CQMEditorView::OnRemoveTags},
        {kInsertPageBreak, &view::CQMEditorView::OnPageBreak},
        {kOpenLoggedSection, &view::CQMEditorView::OnBrowseHyperlink},
        {kOpenReferencedSection, &view::CQMEditorView::OnOpenReferencedSection},
        {kBrowseHyperlink, &view::CQMEditorView::OnBrowseHyperlink},
    };
    for (const auto& [id, run] : kViewCommands) {
        if (id != command) continue;
        (view.*run)();
        return;
    }
    // Returns true when the command was an attribute command and has been carried out, so the
    // switch is not reached.
    if (view.OnAttributeCommand(command)) return;
    switch (command) {
        case kEditUndo:
            view.OnEditUndo();
            break;
        case kEditRedo:
            view.OnEditRedo();
            break;
        case kEditCut:
            view.OnEditCut();
            break;
        case kEditCopy:
            view.OnEditCopy();
            break;
        case kEditPaste:
            view.OnEditPaste();
            break;
        case kEditDelete:
            view.OnEditDelete();
            break;
        case kEditCopyWithoutTags:
            view.OnEditCopyWithoutTags();
            break;
        case kEditGoToPage:
            view.OnEditGoToPage();
            break;
        case kInsertFile:
            view.OnInsertFile();
            break;
        case kViewZoomIn:
            view.OnViewZoomIn();
            break;
        case kViewZoomOut:
            view.OnViewZoomOut();
            break;
        case kToolsValidate:
            view.OnToolsValidate();
            break;
        case kToolsCheckReference:
            view.OnCheckReference();
            break;
        case kInsertAddTailoring:
            view.OnAddTailoringOptions();
            break;
        case kInsertRemoveTailoring:
            view.OnRemoveTailoringOptions();
            break;
        case kViewTailoringOptions:
            view.OnTailoringOptions();
            break;
        case kToolsSpellCheck:
            view.OnSpellCheck();
            break;
        case kFormatMargins:
            view.OnFormatMargins();
            break;
        case kFormatFont:
            view.OnFormatFont();
            break;
        case kFilePrintDraft:
            view.OnFilePrint();
            break;
        case kFilePrintPreview:
            view.OnFilePrintPreview();
            break;
        default:
            // What no case names is tried as a display option; OnTableCommand gets it when that
            // was not one.
            if (!view.OnViewOption(command)) view.OnTableCommand(command);
            break;
    }
}

// The commands of the view are there while a document window is active; the display
// options show as the active view has them.
void CMainFrame::ShowViewCommands() {
    // This runs after key releases, clicks, commands, menu openings and changes of window, so it
    // should stay quick and change nothing but the actions' states. The commands in the first list
    // need no more than a view; the later steps ask the view for its own rules.
    view::EditorViewWidget* widget = ActiveView();
    for (int command : {kEditGoToPage,
                        kToolsSpellCheck,
                        kFormatMargins,
                        kFormatFont,
                        kFilePrintDraft,
                        kFilePrintPreview,
                        kViewZoomIn,
                        kViewZoomOut,
                        kViewTags,
                        kViewNotes,
                        kViewRevisions,
                        kViewMarks,
                        kViewEnglish,
                        kViewMetric,
                        kViewBoth,
                        kViewColors,
                        kToolsCheckReference,
                        kEditFind,
                        kEditReplace,
                        kEditBracketReplacement,
                        kEditRevisions,
                        kEditExecuteRevisions,
                        kEditUndeleteRevisions,
                        kEditDeleteAddedRevisions,
                        kEditRemoveAllRevisions,
                        kEditRemoveTags,
                        kEditFindTags,
                        kToolsIndentationAmount}) {
        if (QAction* a = Action(command)) a->setEnabled(widget != nullptr);
    }
    // Validation needs more than an open view: the view itself says whether it can be done.
    actions_.at(kToolsValidate)->setEnabled(widget != nullptr && widget->View().CanValidate());
    for (int command = kFirstTagCommand; command <= kLastTagCommand; ++command) {
        if (QAction* button = tagsBar_->ButtonAction(command)) button->setEnabled(widget != nullptr);
    }
    for (QAction* key : tagKeys_) key->setEnabled(widget != nullptr);
    ShowToolCommands(widget);
    ShowDisplayChecks(widget);
}

void CMainFrame::ShowDisplayChecks(view::EditorViewWidget* widget) {
    // Without a view the default options are shown for tags, notes, revisions and marks, while
    // colors, units, numbering and revision marking are cleared.
    const view::DisplayOptions shown = widget != nullptr ? widget->View().Options() : view::DisplayOptions{};
    const CQMEditorDoc* doc = widget != nullptr ? widget->View().GetDocument() : nullptr;
    // setChecked does not send triggered, so showing a state here does not run its command.
    actions_.at(kViewTags)->setChecked(shown.tags != 0);
    actions_.at(kViewNotes)->setChecked(shown.notes != 0);
    actions_.at(kViewRevisions)->setChecked(shown.revisions != 0);
    actions_.at(kViewMarks)->setChecked(shown.marks != 0);
    actions_.at(kViewColors)->setChecked(widget != nullptr && shown.colors != 0);
    // Relies on the three unit commands being numbered in a row: units 2 checks kViewEnglish + 1.
    for (int units = 1; units <= 3; ++units)
        actions_.at(kViewEnglish + units - 1)->setChecked(widget != nullptr && shown.units == units);
    // A numbering style from 4 up shows the item unchecked.
    actions_.at(kViewNumericParagraphs)->setChecked(doc != nullptr && doc->NumberingStyle() < 4);
    actions_.at(kEditRevisions)->setChecked(doc != nullptr && doc->RevisionMarking());
}

// The editor tools and the Edit commands follow their rules over the active view.
void CMainFrame::ShowToolCommands(view::EditorViewWidget* widget) {
    using Rule = bool (view::CQMEditorView::*)() const;
    // Pairs a command with the question the view answers for it. Commands may share one: a page
    // break can be inserted where a file can, and cutting and deleting ask the same.
    static constexpr std::pair<int, Rule> kRules[] = {
        {kInsertAddTailoring, &view::CQMEditorView::OnUpdateAddTailoringOptions},
        {kInsertRemoveTailoring, &view::CQMEditorView::OnUpdateRemoveTailoringOptions},
        {kViewTailoringOptions, &view::CQMEditorView::OnUpdateTailoringOptions},
        {kToolsChangeCase, &view::CQMEditorView::OnUpdateChangeCase},
        {kEditNext, &view::CQMEditorView::OnUpdateEditNext},
        {kInsertTags, &view::CQMEditorView::OnUpdateInsertTag},
        {kInsertPageBreak, &view::CQMEditorView::OnUpdateInsertFile},
        {kInsertFile, &view::CQMEditorView::OnUpdateInsertFile},
        {kToolsToggleIndentation, &view::CQMEditorView::OnUpdateToggleIndentation},
        {kToolsToggleLeftMargin, &view::CQMEditorView::OnUpdateToggleLeftMargin},
        {kEditCut, &view::CQMEditorView::CanCutOrDelete},
        {kEditDelete, &view::CQMEditorView::CanCutOrDelete},
        {kEditCopy, &view::CQMEditorView::CanCopy},
        {kEditCopyWithoutTags, &view::CQMEditorView::CanCopy},
        {kEditPaste, &view::CQMEditorView::CanPaste},
        {kEditUndo, &view::CQMEditorView::CanUndo},
        {kEditRedo, &view::CQMEditorView::CanRedo},
        {kViewNumericParagraphs, &view::CQMEditorView::OnUpdateNumericParagraphs},
        {kFileSave, &view::CQMEditorView::OnUpdateSave},
    };
    // Without a view the question is not asked and the command is disabled. actions_.at throws for
    // an unknown id, so a command listed here must have a menu row.
    for (const auto& [command, rule] : kRules)
        actions_.at(command)->setEnabled(widget != nullptr && (widget->View().*rule)());
    // The Table menu's grid commands follow the active grid.
    for (const Command& c : kCommands) {
        // Comparing the first six characters takes in the submenus, such as "T&able/...", as well.
        // Commands that are not built are passed over and stay disabled from CreateMenus.
        if (c.caption == nullptr || !c.built || std::string_view(c.menu).substr(0, 6) != "T&able") continue;
        actions_.at(c.id)->setEnabled(widget != nullptr && widget->View().OnUpdateTableCommand(c.id));
    }
}

// Taken from the window and not from its view, so it also answers once the view is released.
CQMEditorDoc* CMainFrame::ActiveDocument() const {
    auto* child = dynamic_cast<CChildFrame*>(mdi_->activeSubWindow());
    return child != nullptr ? &child->Document() : nullptr;
}

void CMainFrame::OnFileSave() {
    CQMEditorDoc* doc = ActiveDocument();
    if (doc == nullptr) return;
    app_.OnFileSave(*doc);
    // Saving can change the title and what the view shows, so the window is brought up to date.
    if (auto* child = dynamic_cast<CChildFrame*>(children_[doc])) child->Refresh();
}

void CMainFrame::OnFileSaveAs() {
    CQMEditorDoc* doc = ActiveDocument();
    // If the application reports that nothing was saved, the window keeps its title.
    if (doc == nullptr || !app_.OnFileSaveAs(*doc)) return;
    if (auto* child = dynamic_cast<CChildFrame*>(children_[doc])) child->Refresh();
}

void CMainFrame::OnFileNew() {
    if (switches.m_bNoNewOrSaveAs) return;
    const auto& templates = app_.Templates();
    std::size_t chosen = 0;
    // The type is asked for only when there is a choice; a single template is used at once.
    // Cancelling, or accepting without a selected row, creates nothing.
    if (templates.size() > 1) {
        std::vector<std::string> names;
        for (const auto& t : templates) names.push_back(t->GetDocString(2));
        CNewTypeDlg dialog(names, this);
        if (ui::ShowModal(dialog) != QDialog::Accepted || dialog.Chosen() < 0) return;
        chosen = static_cast<std::size_t>(dialog.Chosen());
    }
    app_.OnFileNew(*templates.at(chosen));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Drags without URLs are left unaccepted, so they do not reach dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    activateWindow();
    OpenDroppedFiles(event->mimeData()->urls());
    event->acceptProposedAction();
}

// Web addresses are skipped. A local file is first turned into the Windows form of its path, which
// the application's documents are opened by; a path that has no such form comes back empty and is
// passed over.
void CMainFrame::OpenDroppedFiles(const QList<QUrl>& files) {
    for (const QUrl& url : files) {
        if (!url.isLocalFile()) continue;
        const std::string path = win::WindowsPath(url.toLocalFile().toStdString());
        if (!path.empty()) app_.OpenDocumentFile(path);
    }
}

void CMainFrame::OnFileClose() {
    if (CQMEditorDoc* doc = ActiveDocument()) app_.CloseDocumentFile(doc->GetPathName());
}

void CMainFrame::OnAppAbout() {
    AboutBox box(this);
    ui::ShowModal(box);
}

void CMainFrame::OnOptions() {
    EditorOptions& o = values.options;
    // The sheet works on a copy of the options, so cancelling it leaves the current ones
    // untouched.
    COptionsSheet sheet(OptionsPages{o, SmartHighlighting(o), false}, this);
    connect(&sheet, &COptionsSheet::helpRequested, this, [this](int context) {
        if (context != 0) CallHelp(1, context);
    });
    if (ui::ShowModal(sheet) != QDialog::Accepted) return;
    const OptionsPages page = sheet.Values();
    EditorOptions chosen = page.options;
    int groups = kSaveOptions | kEditOptions | kPreloadOptions;
    // If the references page was opened, its values are taken and its group is saved too. If not,
    // the four reference options keep their old values and are left out of the groups to save.
    if (page.referencesShown) {
        const std::string& path = chosen.referenceFilePath;
        // A list file that does not exist is not kept: both its name and its path are emptied.
        if (path.empty() || win::GetFileAttributes(path.c_str()) == win::INVALID_FILE_ATTRIBUTES) {
            chosen.masterReferenceFile.clear();
            chosen.referenceFilePath.clear();
        }
        refListsTried_ = false;
        groups |= kReferenceListOptions;
    } else {
        chosen.masterReferenceFile = o.masterReferenceFile;
        chosen.referenceFilePath = o.referenceFilePath;
        chosen.preloadReferenceFile = o.preloadReferenceFile;
        chosen.preloadReferenceOpt = o.preloadReferenceOpt;
    }
    SetSmartHighlighting(chosen, page.smartHighlighting);
    // Turning the update check on needs the user's and the disk's consent, so the new value is
    // held back: the old one goes in with the other options. When the check goes from 0 to 1, it
    // is set to 1, EnableOrxlUpdates runs, and a refusal puts it back to 0. Any other change is
    // simply written.
    const bool enabling = o.checkForNewOrxl == 0 && chosen.checkForNewOrxl != 0;
    const int check = chosen.checkForNewOrxl;
    chosen.checkForNewOrxl = o.checkForNewOrxl;
    // The other new options must be in place before EnableOrxlUpdates, which reads the reference
    // file name from values.options and may replace it.
    o = chosen;
    if (enabling) {
        o.checkForNewOrxl = 1;
        if (!EnableOrxlUpdates()) o.checkForNewOrxl = 0;
    } else {
        o.checkForNewOrxl = check;
    }
    // Saved only now, when the update check has its final value.
    SaveOptions(o, groups);
    RefreshAllViews();
}

// The frame's values are renewed first and the views load their settings after. Windows whose view
// has been released are skipped.
void CMainFrame::RefreshAllViews() {
    TakeEditOptions();
    for (auto& [doc, child] : children_) {
        auto* c = dynamic_cast<CChildFrame*>(child);
        if (c != nullptr && c->View() != nullptr) c->View()->View().LoadDisplaySettings(1);
    }
}

void CMainFrame::SetUseReferenceDialog(int value) {
    values.options.useRefDlg = value;
    SaveOptions(values.options, kEditOptions);
    RefreshAllViews();
}

// True means the automatic check may stay on; false makes OnOptions turn it off again. The steps
// go from finding the list's path, through a writable folder, to the offer to use the list for
// checking references.
bool CMainFrame::EnableOrxlUpdates() {
    char path[261] = {};
    const int found = app_.TagLib().GetORXLPath(path, sizeof path);
    if (found < 0) {
        ui::ShowMessage(
            "The Quillmark Editor was unable to determine the correct ORXL path, and so will be unable "
            "to automatically check for updates.",
            "ORXL Inaccessible", win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    const std::string list = win::LowerCase(path);
    // Keeps the closing backslash: "c:\lists\a.txt" gives "c:\lists\". Without a backslash rfind
    // gives npos, which wraps to 0 with the 1 added, and the folder is empty.
    const std::string folder = list.substr(0, list.rfind('\\') + 1);
    if (!CQMEditorApp::IsFolderWritable(folder)) {
        // A missing folder is a likely reason for the failure, so it is made once and tested
        // again.
        app_.TagLib().QMMakePath(folder.c_str());
        if (!CQMEditorApp::IsFolderWritable(folder)) return false;
    }
    // The list is already in use, so there is nothing to ask.
    if (win::EqualNoCase(values.options.masterReferenceFile, kOrxlName)) return true;
    if (ui::ShowMessage("You have chosen to check automatically for updates to the Orvex Reference Ledger (ORXL), "
                        "but the Quillmark Editor is not currently using the ORXL for checking references.  The "
                        "Editor will check for updates only when it uses the ORXL.\n\nWould you like the Editor to "
                        "start using the ORXL for reference checking?",
                        "Use ORXL?", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        // Answering no refuses the use of the list, not the check for updates, so the check stays
        // on.
        return true;
    }
    if (found == 0) CheckOrxlUpdate(list);
    // Looked at after the update attempt, which may have created the file. A file that is still
    // missing or is read-only ends the matter before any option changes.
    const win::DWORD attributes = win::GetFileAttributes(list.c_str());
    if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_READONLY) != 0) {
        ui::ShowMessage(
            "The new reference list file " + list + " cannot be created, and will not be used for reference updating.",
            "Could Not Update ORXL File", win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    // The options change only when the file is known to be there, and the lists are then loaded
    // from it at once.
    values.options.masterReferenceFile = kOrxlName;
    values.options.referenceFilePath = list;
    refLists_.Reload(list);
    return true;
}

bool CMainFrame::CheckOrxlUpdate(const std::string& list) {
    // The qualifier is needed: this method hides the free function of the same name. The function
    // calls the lambda when it wants the user's answer; OK becomes yes, anything else no, and the
    // check box is passed on whichever button was pressed.
    return shell::CheckOrxlUpdate(list, app_.Extend(), values.options, addresses, [this](bool& dontAsk) {
        CQuestChek question(this);
        const int answer = ui::ShowModal(question);
        dontAsk = question.CheckState() != 0;
        return answer == win::IDOK ? win::IDYES : win::IDNO;
    });
}

// The reference lists and the views reach the application and the frame through these hooks, which
// hold this frame. The destructor takes back the ones set outside the frame's own members.
void CMainFrame::WireReferenceLists() {
    RefListHooks hooks;
    hooks.openDocumentList = [this](const std::string& path, bool wait) -> QmRef* {
        CQMEditorDoc* doc = app_.FindOpenDocument(path);
        // Null for a document that is not open, so the caller can tell it has to look elsewhere.
        return doc == nullptr ? nullptr : doc->GetArticleReferences(wait, !wait);
    };
    hooks.checkForNewOrxl = [this] { return values.options.checkForNewOrxl != 0; };
    hooks.orxlPath = [this] {
        // Filled with zeros, so the result is an empty text if the call writes nothing.
        char path[261] = {};
        app_.TagLib().GetORXLPath(path, sizeof path);
        return std::string(path);
    };
    hooks.checkOrxlUpdate = [this](const std::string& path) { CheckOrxlUpdate(path); };
    refLists_.SetHooks(std::move(hooks));
    SetFrameRefLists(&refLists_);
    // Opens the document and finds its window in children_, which DocumentOpened fills. Null comes
    // back if the document did not open, has no window here or has lost its view.
    view::SetDocumentViewOpener([this](const std::string& path) -> view::CQMEditorView* {
        CQMEditorDoc* doc = app_.OpenDocumentFile(path);
        auto child = doc != nullptr ? children_.find(doc) : children_.end();
        auto* frame = child != children_.end() ? dynamic_cast<CChildFrame*>(child->second) : nullptr;
        return frame != nullptr && frame->View() != nullptr ? &frame->View()->View() : nullptr;
    });
}

void CMainFrame::OnViewTagsBar() {
    tagsBar_->setVisible(!tagsBar_->isVisible());
    actions_[kViewTagsBar]->setChecked(tagsBar_->isVisible());
}

void CMainFrame::DocumentOpened(CQMEditorDoc& doc, const CQMMultiDocTemplate& owner) {
    const FileIcons& icons = CQMEditorApp::Icons();
    // Template resource 130 takes the section icon, 131 the document icon and any other the
    // general one.
    const int icon = owner.Resource() == 130 ? icons.section : owner.Resource() == 131 ? icons.document : icons.other;
    auto* child = new CChildFrame(app_, doc, icon, mdi_);
    // The callbacks are set before ShowDocument, so status texts and command changes from the
    // first display already reach the frame.
    child->View()->statusText = [this](int pane, const std::string& text) { SetStatusText(pane, text); };
    // Goes directly to RunEditCommand: the view can ask for view commands here, but not for those
    // of the frame that Run handles.
    child->View()->commandSink = [this](int command) { RunEditCommand(command); };
    child->View()->commandsChanged = [this] { ShowViewCommands(); };
    child->View()->fileNamePrompt = [](std::string& path, int maximum, const std::string& filter) {
        return PromptForFileName(path, maximum, "", filter, "", 0, false);
    };
    mdi_->addSubWindow(child);
    children_[&doc] = child;
    child->showMaximized();
    // Options may have changed since the last document was opened, so they are copied again before
    // the window gets the values. The pointer to viewValues_ is to the frame's own member, shared
    // by the document windows.
    TakeEditOptions();
    viewValues_.printer = &printer_;
    child->ShowDocument(&viewValues_);
    ShowViewCommands();
    child->View()->setFocus();
    // The new window changes the count for the others too: with the second one open, the first
    // must get its item enabled as well.
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        if (auto* c = dynamic_cast<CChildFrame*>(w)) c->UpdateNextWindowItem();
    }
    // The idle timer may have stopped for lack of work, and a new document brings some. A frame
    // that is not visible is not started here.
    if (!idle_.isActive() && isVisible()) idle_.start();
}

// The entry leaves children_ first, so no other method finds the window while it ends. Retire then
// ends the view at once, while the document is still there. The window itself is deleted later
// because this can be reached from its own closeEvent, which must still return. A document without
// an entry is ignored.
void CMainFrame::DocumentClosing(CQMEditorDoc& doc) {
    const auto it = children_.find(&doc);
    if (it == children_.end()) return;
    QMdiSubWindow* child = it->second;
    children_.erase(it);
    if (auto* c = dynamic_cast<CChildFrame*>(child)) c->Retire();
    mdi_->removeSubWindow(child);
    child->hide();
    child->deleteLater();
}

void CMainFrame::PostClose() {
    // Queued, so the closing starts after the present event handler has returned and the caller is
    // not closed from under itself.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

// Puts together the frame's title, the titles of the document windows, panes 1 to 6 and the grid
// of the active document, in that order. Pane 0 is left out, as it holds the passing status tips.
std::string CMainFrame::SnapshotText() const {
    std::string text = ui::fromQt(windowTitle()) + "\n";
    for (QMdiSubWindow* w : mdi_->subWindowList()) text += ui::fromQt(w->windowTitle()) + "\n";
    for (int pane = 1; pane <= 6; ++pane) text += StatusText(pane) + "\n";
    if (const CQMEditorDoc* doc = ActiveDocument()) text += editor::table::GridSnapshot(*doc);
    return text;
}

void CMainFrame::SavePlacementAndBars() {
    const QRect frame = frameGeometry();
    // The position is taken with the window's border and the size without it, because that is how
    // Create uses them: move places the outer frame, while resize sets the inner size. Mixing them
    // up would shift or grow the window with each start.
    WritePlacement(Rect{frame.x(), frame.y(), width(), height()}, isMaximized());
    WriteTagsBarLayout(tagsBar_->Layout());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Asked first, as this is the step that can still refuse; nothing has been saved or closed by
    // then.
    if (!app_.SaveAllModified()) {
        event->ignore();
        return;
    }
    emit aboutToClose();
    // The placement and the tags bar are written while the window still stands as the user left
    // it.
    SavePlacementAndBars();
    for (CQMEditorDoc* doc : app_.Documents()) app_.CloseDocument(doc);
    // The timers stop last, so neither an idle step nor a backup runs on the closed frame.
    idle_.stop();
    clock_.stop();
    event->accept();
}

}  // namespace editor::shell
