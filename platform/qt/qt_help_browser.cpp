#include "platform/qt/qt_help_browser.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPdfWriter>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "platform/cp1252.h"
#include "platform/help_browser.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/shell.h"

namespace ui {

namespace {

QUrl PageUrl(const std::string& page, const std::string& anchor) {
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(win::HostPath(page).string()));
    if (!anchor.empty()) url.setFragment(toQt(anchor));
    return url;
}

// The mouse's back and forward buttons walk the history, as in a browser.
class HistoryButtons : public QObject {
public:
    explicit HistoryButtons(QTextBrowser* view) : QObject(view), view_(view) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::BackButton) view_->backward();
        else if (button == Qt::ForwardButton) view_->forward();
        else return false;
        return true;
    }

private:
    QTextBrowser* view_;
};

class QtHelpBrowser : public HelpBrowser {
public:
    QtHelpBrowser() {
        auto* view = new QTextBrowser;
        view_ = view;
        view->setObjectName("qmHelpWindow");
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setAttribute(Qt::WA_QuitOnClose, false);
        view->setOpenLinks(false);
        view->viewport()->installEventFilter(new HistoryButtons(view));
        QObject::connect(view, &QTextBrowser::anchorClicked, view, [this](const QUrl& url) { Follow(url); });
        // The view's source() still names the page before while it reports a new one.
        QObject::connect(view, &QTextBrowser::sourceChanged, view, [this](const QUrl& url) {
            shown_ = url;
            if (documentComplete) documentComplete();
        });
        // The window goes with the event loop, so nothing of it outlives the application.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, view, [view] { delete view; });
        RegisterWindow(view);
    }
    // A window still there when the application is gone is left alone: Qt has ended.
    ~QtHelpBrowser() override {
        if (QCoreApplication::instance() != nullptr && view_) delete view_.data();
    }

    void Navigate(const std::string& page, const std::string& anchor) override {
        if (view_) view_->setSource(PageUrl(page, anchor));
    }
    void Back() override {
        if (view_) view_->backward();
    }
    void Forward() override {
        if (view_) view_->forward();
    }
    bool PrintToPdf(const std::string& pdfPath) override {
        if (!view_) return false;
        QPdfWriter writer(QString::fromStdString(win::HostPath(pdfPath).string()));
        writer.setTitle(view_->documentTitle());
        view_->document()->print(&writer);
        return true;
    }
    void SetCaption(const std::string& caption) override {
        if (view_) view_->setWindowTitle(toQt(caption));
    }
    std::string Caption() const override { return view_ ? fromQt(view_->windowTitle()) : std::string(); }
    void SetIconFrom(win::HWND window) override {
        if (!view_) return;
        QWidget* from = WindowOf(window);
        QIcon icon = from != nullptr ? from->windowIcon() : QApplication::windowIcon();
        if (icon.isNull()) icon = view_->style()->standardIcon(QStyle::SP_MessageBoxQuestion);
        view_->setWindowIcon(icon);
    }
    void Place(const HelpPlacement& placement) override {
        if (!view_) return;
        view_->move(placement.x, placement.y);
        view_->resize(placement.width, placement.height);
        view_->show();
        ScriptNote("Help\t" + Caption() + "\t" + Page() + "\t" + std::to_string(placement.x) + " " +
                   std::to_string(placement.y) + " " + std::to_string(placement.width) + " " +
                   std::to_string(placement.height) + "\n");
    }
    HelpPlacement Screen() const override {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
        return {area.x(), area.y(), area.width(), area.height()};
    }
    win::HWND Handle() const override { return view_ ? HandleOf(view_) : 0; }
    std::string Page() const override {
        if (!view_) return {};
        const QUrl& source = shown_;
        std::string page = win::WindowsPath(source.toLocalFile().toStdString());
        if (source.hasFragment()) page += "#" + fromQt(source.fragment());
        return page;
    }

private:
    // A link to a local page opens here; any other address goes to the desktop's browser.
    void Follow(const QUrl& link) {
        const QUrl url = view_->source().resolved(link);
        if (url.isLocalFile()) view_->setSource(url);
        else win::ShellExecute(0, "open", fromQt(url.toString()).c_str(), nullptr, nullptr, 1);
    }

    QPointer<QTextBrowser> view_;
    QUrl shown_;
};

}  // namespace

void InstallQtHelpBrowser() {
    SetHelpBrowserFactory([]() -> std::unique_ptr<HelpBrowser> { return std::make_unique<QtHelpBrowser>(); });
}

}  // namespace ui
