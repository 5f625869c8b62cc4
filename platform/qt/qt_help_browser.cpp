/*
 * Shows help pages in Qt WebEngine windows behind the HelpBrowser interface, each browser holding
 * one top-level widget with an engine view and, for the popup role, a toolbar. Calls go from the
 * interface to the view, while the engine's signals come back through the callbacks
 * commandStateChange, documentComplete, placementRequested and newWindow. A toolbar click does not
 * navigate by itself but is sent as a window message to the browser's own handle. Closing the
 * window or quitting the application deletes the widgets while the browser object may live on, so
 * it holds them by QPointer.
 */
#include "platform/qt/qt_help_browser.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>
#include <vector>

#include "platform/help_browser.h"
#include "platform/paths.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_modeless.h"
#include "platform/window.h"

namespace ui {

namespace {

constexpr win::UINT kCommand = 0x0111;  // WM_COMMAND

// One toolbar button. The id is both the command sent on a click and the action's data, by which
// EnableButton finds it.
struct Button {
    int id;
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
};
constexpr Button kButtons[] = {{1001, "cmdBack", "Back", QStyle::SP_ArrowBack},
                               {1002, "cmdForward", "Forward", QStyle::SP_ArrowForward},
                               {1003, "cmdPrint", "Print", QStyle::SP_FileIcon}};

// The Windows path is turned into the host's first. The anchor is set as a fragment, because
// fromLocalFile would take a "#" in the path as part of the file name.
QUrl PageUrl(const std::string& page, const std::string& anchor) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(win::HostPath(page).string()));
    if (!anchor.empty()) url.setFragment(toQt(anchor));
    return url;
}

class QtHelpBrowser;

// The engine's page, which asks its browser where a window the page opens goes.
class HelpPage : public QWebEnginePage {
public:
    HelpPage(QtHelpBrowser* owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    // Not owned, only asked. The page's Qt parent is the view, so the page goes with the window
    // and not through this pointer.
    QtHelpBrowser* owner_;
};

// A window the engine opens of its own for a declined request: a bare view, gone once closed.
QWebEnginePage* OwnWindow() {
    // The view has no parent, so closing it or quitting the application is what frees it. The view
    // is also the context of the quit connection, which therefore ends with a view closed earlier
    // and cannot delete it twice.
    auto* view = new QWebEngineView;
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, view, [view] { delete view; });
    view->show();
    return view->page();
}

class QtHelpBrowser : public HelpBrowser {
public:
    explicit QtHelpBrowser(HelpRole role) : role_(role) {
        window_ = new QWidget;
        window_->setObjectName(role == HelpRole::Popup ? "qmHelpWindow" : "qmHelpStub");
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // Closing a help window must not count as closing the last window, which would end the
        // program.
        window_->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (role == HelpRole::Popup) layout->addWidget(MakeToolbar());
        view_ = new QWebEngineView(window_);
        view_->setObjectName("qmHelpView");
        // The page has to be in place before Connect, which hooks the signals of page_ as well as
        // those of view_.
        page_ = new HelpPage(this, view_);
        view_->setPage(page_);
        layout->addWidget(view_);
        Connect();
        // The window goes with the event loop, so nothing of it outlives the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window_, [this] { delete window_.data(); });
        // Registered here and not on first show, so that Handle also answers for a stub, which
        // Place never shows.
        RegisterWindow(window_);
    }
    // A window still there when the application is gone is left alone: Qt has ended.
    ~QtHelpBrowser() override {
        // A window closed earlier has cleared window_. Deleting it here also ends the connections
        // that capture this, since the window is their context.
        if (QCoreApplication::instance() != nullptr && window_) delete window_.data();
    }

    QWebEnginePage* EnginePage() const { return page_; }

    // Returns before the page has loaded; the end of loading is told through documentComplete.
    void Navigate(const std::string& page, const std::string& anchor) override {
        if (view_) view_->load(PageUrl(page, anchor));
    }
    void NavigateUrl(const std::string& url) override {
        if (view_) view_->load(QUrl(toQt(url)));
    }
    void Back() override {
        if (view_) view_->back();
    }
    void Forward() override {
        if (view_) view_->forward();
    }
    void PrintToPdf(const std::string& pdfPath, std::function<void(bool)> done) override {
        if (!page_) return done(false);
        // Connected before printing starts so that the result cannot be missed, and for a single
        // signal, so that a later print does not call this done again.
        QObject::connect(
            page_, &QWebEnginePage::pdfPrintingFinished, window_,
            [done](const QString&, bool written) { done(written); }, Qt::SingleShotConnection);
        page_->printToPdf(QString::fromStdString(win::HostPath(pdfPath).string()));
    }
    void SetCaption(const std::string& caption) override {
        if (window_) window_->setWindowTitle(toQt(caption));
    }
    std::string Caption() const override { return window_ ? fromQt(window_->windowTitle()) : std::string(); }
    void SetIconFrom(win::HWND window) override {
        if (!window_) return;
        // The icon is taken from the given window, or from the application when the handle has no
        // widget; the style's question mark stands in when that icon is null.
        QWidget* from = WindowOf(window);
        QIcon icon = from != nullptr ? from->windowIcon() : QApplication::windowIcon();
        if (icon.isNull()) icon = window_->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        window_->setWindowIcon(icon);
    }
    void Place(const HelpPlacement& placement) override {
        if (!window_ || role_ != HelpRole::Popup) return;
        window_->move(placement.x, placement.y);
        window_->resize(placement.width, placement.height);
        // Read before show, after which the window would count as visible. A later Place on a
        // visible window only moves and resizes it and takes no script steps.
        const bool first = !window_->isVisible();
        window_->show();
        ScriptNote("Help\t" + Caption() + "\t" + Page() + "\t" + std::to_string(placement.x) + " " +
                   std::to_string(placement.y) + " " + std::to_string(placement.width) + " " +
                   std::to_string(placement.height) + "\n");
        // A script works the window as a person would once it shows, by the name "qmHelpWindow".
        if (first)
            if (std::optional<std::string> steps = TakeModelessFormSteps("qmHelpWindow", Caption()))
                RunWindowSteps(window_, *steps, [] {});
    }
    HelpPlacement WindowFor(const HelpPlacement& client) const override {
        // The frame is measured from the shown window; before that its margins count as 0 and the
        // client rectangle comes back unchanged. With margins of 8 left, 30 top, 8 right and 8
        // bottom, a client area of 640 x 480 at (108, 130) gives a window of 656 x 518 at (100,
        // 100).
        const QMargins frame = window_ && window_->isVisible()
                                   ? QMargins(window_->geometry().left() - window_->frameGeometry().left(),
                                              window_->geometry().top() - window_->frameGeometry().top(),
                                              window_->frameGeometry().right() - window_->geometry().right(),
                                              window_->frameGeometry().bottom() - window_->geometry().bottom())
                                   : QMargins();
        return {client.x - frame.left(), client.y - frame.top(), client.width + frame.left() + frame.right(),
                client.height + frame.top() + frame.bottom()};
    }
    HelpPlacement Screen() const override {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
        return {area.x(), area.y(), area.width(), area.height()};
    }
    win::HWND Handle() const override { return window_ ? HandleOf(window_) : 0; }
    // The reverse of PageUrl: a local file is given as its Windows path with "#" and the anchor,
    // another address as it stands. A view that is gone gives an empty text.
    std::string Page() const override {
        if (!view_) return {};
        const QUrl url = view_->url();
        if (!url.isLocalFile()) return fromQt(url.toString());
        std::string page = win::WindowsPath(url.toLocalFile().toStdString());
        if (url.hasFragment()) page += "#" + fromQt(url.fragment());
        return page;
    }
    std::string FrameName() const override { return frameName_; }
    // False when no button has the id, which is so for each id on a stub, as it has no toolbar.
    bool EnableButton(int id, bool enabled) override {
        for (QAction* action : actions_) {
            if (action->data().toInt() != id) continue;
            action->setEnabled(enabled);
            return true;
        }
        return false;
    }
    bool ForegroundIsDialog() const override {
        return QApplication::activeModalWidget() != nullptr ||
               qobject_cast<QDialog*>(QApplication::activeWindow()) != nullptr;
    }

private:
    // The toolbar, child 1000: each button sends its command to the window, whose window
    // procedure the library may have replaced.
    QToolBar* MakeToolbar() {
        auto* toolbar = new QToolBar(window_);
        toolbar->setObjectName("tbHelp");
        toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        for (const Button& button : kButtons) {
            QAction* action = toolbar->addAction(window_->style()->standardIcon(button.icon), button.caption);
            action->setObjectName(button.name);
            action->setData(button.id);
            const int id = button.id;
            // A click on Back sends WM_COMMAND with wParam 1001. The handle is asked for at the
            // click because the window is registered only after its toolbar is built.
            QObject::connect(action, &QAction::triggered, window_,
                             [this, id] { win::SendMessage(Handle(), kCommand, static_cast<win::WPARAM>(id), 0); });
            actions_.push_back(action);
        }
        return toolbar;
    }

    void Connect() {
        // The success flag is ignored, so a failed load is reported as complete too.
        QObject::connect(view_, &QWebEngineView::loadFinished, window_, [this](bool) {
            ReportHistory();
            // The script answers later, so frameName_ can still hold the previous page's name
            // while documentComplete runs.
            page_->runJavaScript(QStringLiteral("window.name"),
                                 [this](const QVariant& name) { frameName_ = fromQt(name.toString()); });
            if (documentComplete) documentComplete();
        });
        QObject::connect(view_, &QWebEngineView::urlChanged, window_, [this](const QUrl&) { ReportHistory(); });
        QObject::connect(page_, &QWebEnginePage::geometryChangeRequested, window_, [this](const QRect& rect) {
            if (placementRequested) placementRequested({rect.x(), rect.y(), rect.width(), rect.height()});
        });
    }

    void ReportHistory() {
        if (!commandStateChange || !view_) return;
        // Command 1 is forward and 2 is back, the reverse of the toolbar's order. Both are sent on
        // each report, whether or not they changed.
        commandStateChange(1, view_->history()->canGoForward());
        commandStateChange(2, view_->history()->canGoBack());
    }

    HelpRole role_;
    QPointer<QWidget> window_;
    QPointer<QWebEngineView> view_;
    QPointer<HelpPage> page_;
    std::vector<QAction*> actions_;
    std::string frameName_;
};

QWebEnginePage* HelpPage::createWindow(WebWindowType) {
    // Without a newWindow callback, or when it answers null, the engine gets a bare window.
    // Otherwise it loads its content into the page returned here, so the target needs no Navigate
    // call.
    HelpBrowser* target = owner_->newWindow ? owner_->newWindow() : nullptr;
    if (target == nullptr) return OwnWindow();
    // The cast relies on newWindow handing back a browser made by the factory below.
    return static_cast<QtHelpBrowser*>(target)->EnginePage();
}

}  // namespace

void InstallQtHelpBrowser() {
    SetHelpBrowserFactory(
        [](HelpRole role) -> std::unique_ptr<HelpBrowser> { return std::make_unique<QtHelpBrowser>(role); });
}

}  // namespace ui
