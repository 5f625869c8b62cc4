/*
 * Runs one transfer on a worker thread while the dialog stays responsive. The constructor builds
 * the widgets and leaves the start to a zero timer; StartDownload makes the thread, whose progress
 * and end come back as queued calls to OnProgress and OnDownloadDone. A joinable worker_ means a
 * transfer is under way or not yet collected. The atomic cancelled_ tells the worker to stop, and
 * result_, which the worker writes, is settled once WaitForWorker has joined it.
 */
#include "helpers/download_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <system_error>
#include <type_traits>

#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace helpers {

namespace {

constexpr const char* kTitle = "Quillmark File Download";
constexpr const char* kInvalidResource = "Invalid web resource file.  Please contact Quillmark support.";
constexpr const char* kThreadFailed = "Error creating download thread.  Please contact Quillmark support.";
constexpr const char* kCancelled = "Download canceled by user.  Quillmark was unable to obtain the requested file.";

// Dialog units of the layout to pixels of the dialog's font (MS Sans Serif 8 point).
QRect Units(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

template <class W>
W* Place(QWidget* parent, const char* name, QRect where, const char* text = nullptr) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(where);
    // QProgressBar has no setText, so this branch must be dropped at compile time for it.
    if constexpr (!std::is_same_v<W, QProgressBar>) {
        if (text != nullptr) widget->setText(text);
        // Our fonts run wider than the layout's: a text never gets cut.
        widget->resize(std::max(where.width(), widget->sizeHint().width()), where.height());
    }
    return widget;
}

void Message(const char* text, win::UINT icon) { win::MessageBox(0, text, kTitle, win::MB_OK | icon); }

}  // namespace

DownloadDialog::DownloadDialog(std::string url, std::string target, Fetcher fetch)
    : url_(std::move(url)), target_(std::move(target)), fetch_(std::move(fetch)) {
    setObjectName("DownloadDialog");
    setWindowTitle(kTitle);
    // 251 by 81 units give 376 by 131 pixels, as the integer divisions drop the fractions.
    setFixedSize(Units(0, 0, 251, 81).size());
    setWindowIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    Place<QLabel>(this, "lblDownloading", Units(5, 5, 56, 10), "Downloading file:");
    address_ = Place<QLabel>(this, "lblUrl", Units(6, 14, 240, 8), "URL");
    bar_ = Place<QProgressBar>(this, "progress", Units(6, 28, 240, 10));
    bar_->setTextVisible(false);
    bar_->setStyleSheet(
        "QProgressBar { background: #FFFFFF; border: 1px solid gray; }"
        "QProgressBar::chunk { background: rgb(100, 240, 100); }");
    completed_ = Place<QLabel>(this, "lblCompleted", Units(6, 42, 240, 8), "Completed");
    cancel_ = Place<QPushButton>(this, "cancel", Units(100, 60, 50, 14), "Cancel");
    ok_ = Place<QPushButton>(this, "ok", Units(200, 60, 50, 14), "OK");
    ok_->setDefault(true);
    ok_->hide();
    connect(cancel_, &QPushButton::clicked, this, &DownloadDialog::reject);
    connect(ok_, &QPushButton::clicked, this, &DownloadDialog::accept);
    if (url_.empty() || target_.empty()) {
        // Clicked from the event loop, since closing the dialog before exec() shows it would have
        // no effect.
        QTimer::singleShot(0, this, [this] { cancel_->click(); });
        return;
    }
    address_->setText(ui::toQt(url_));
    QTimer::singleShot(0, this, [this] { StartDownload(); });
}

DownloadDialog::~DownloadDialog() {
    // The next progress report then returns false to the fetcher. The join must come before the
    // members go: the worker uses them, and destroying a joinable std::thread ends the program.
    cancelled_ = true;
    WaitForWorker();
}

void DownloadDialog::StartDownload() {
    if (worker_.joinable()) return;
    if (!win::IsSecureAddress(url_)) {
        Message(kInvalidResource, win::MB_ICONERROR);
        return;
    }
    // The dialog waits for the worker before it goes, and calls posted to it go with it.
    try {
        worker_ = std::thread([this] {
            const win::DownloadResult result = fetch_(url_, target_, [this](std::uint64_t done, std::uint64_t total) {
                // Widgets may be touched on the GUI thread only, so the numbers travel there by
                // copy.
                QMetaObject::invokeMethod(
                    this, [this, done, total] { OnProgress(done, total); }, Qt::QueuedConnection);
                return !cancelled_;
            });
            result_ = result;
            QMetaObject::invokeMethod(
                this, [this] { OnDownloadDone(); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        // worker_ stays unjoinable here, so the dialog remains open and Cancel closes it at once.
        Message(kThreadFailed, win::MB_ICONERROR);
    }
}

void DownloadDialog::OnProgress(std::uint64_t done, std::uint64_t total) {
    if (const auto texts = texts_.Report(done, total)) {
        completed_->setText(ui::toQt(texts->completed));
        setWindowTitle(ui::toQt(texts->caption));
        if (texts->disableCancel) cancel_->setEnabled(false);
    }
    // The bar counts in int, hence the caps. A total of 0 makes the range 0 to 0, which Qt shows
    // as a busy bar.
    bar_->setRange(0, static_cast<int>(std::min<std::uint64_t>(total, INT32_MAX)));
    bar_->setValue(static_cast<int>(std::min<std::uint64_t>(done, INT32_MAX)));
}

void DownloadDialog::OnDownloadDone() {
    WaitForWorker();
    cancel_->setEnabled(false);
    // A cancel wins over a file that arrived whole in the meantime.
    if (Succeeded() && !cancelled_) QDialog::accept();
    else QDialog::reject();
}

void DownloadDialog::WaitForWorker() {
    if (worker_.joinable()) worker_.join();
}

void DownloadDialog::reject() {
    if (!worker_.joinable()) {
        QDialog::reject();
        return;
    }
    // While a transfer runs, the closing is left to OnDownloadDone. The flag is set before the
    // message, so a further call made while that is open returns here.
    if (cancelRequested_) return;
    cancelRequested_ = true;
    cancelled_ = true;
    Message(kCancelled, win::MB_ICONINFORMATION);
}

void DownloadDialog::accept() {
    WaitForWorker();
    if (Succeeded() && !cancelled_) QDialog::accept();
    else QDialog::reject();
}

}  // namespace helpers
