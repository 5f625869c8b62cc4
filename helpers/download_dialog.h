#pragma once
// The download helper's progress dialog: it shows the address, downloads on a worker
// thread of its own, shows the progress, and offers Cancel. It ends with OK once the
// file is whole in place, as cancelled otherwise.
#include <QDialog>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "helpers/download_progress.h"
#include "platform/url_download.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace helpers {

// The transfer the worker runs: the platform's URL download service, or a test's stand-in.
using Fetcher = std::function<win::DownloadResult(const std::string& url, const std::string& target,
                                                  const win::DownloadProgress& progress)>;

class DownloadDialog : public QDialog {
public:
    DownloadDialog(std::string url, std::string target, Fetcher fetch = win::URLDownloadToFile);
    ~DownloadDialog() override;

    // Whether the file arrived whole.
    bool Succeeded() const { return result_ == win::DownloadResult::Done; }

    // Cancel, Escape and the close box.
    void reject() override;
    // OK, the hidden default button and Enter: waits for the worker first.
    void accept() override;

private:
    void StartDownload();
    void OnProgress(std::uint64_t done, std::uint64_t total);
    void OnDownloadDone();
    void WaitForWorker();

    std::string url_;
    std::string target_;
    Fetcher fetch_;
    DownloadProgressText texts_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    bool cancelRequested_ = false;
    win::DownloadResult result_ = win::DownloadResult::Failed;
    QLabel* address_;
    QProgressBar* bar_;
    QLabel* completed_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

}  // namespace helpers
