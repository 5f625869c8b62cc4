// QMDownload: downloads the address of its command line into a file of the download
// folder, silently or with a progress dialog, and reports only through that file and a
// log file.
#include <QApplication>

#include "helpers/download_args.h"
#include "helpers/download_dialog.h"
#include "helpers/download_folder.h"
#include "helpers/download_run.h"
#include "platform/processes.h"
#include "platform/qt/qt_ui.h"

namespace {

bool DownloadWithDialog(int& argc, char** argv, const std::string& url, const std::string& target) {
    QApplication app(argc, argv);
    ui::InstallQtUi();
    helpers::DownloadDialog dialog(url, target);
    dialog.exec();
    return dialog.Succeeded() && dialog.result() == QDialog::Accepted;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string line = win::JoinedCommandLine(argc, argv);
    if (line.empty()) return 0;
    const auto request = helpers::ParseDownloadArgs(line);
    if (!request) return 0;
    const auto folder = helpers::GetDownloadFolder();
    if (!folder) return 0;
    helpers::RunDownload(*request, *folder, [&](const std::string& url, const std::string& target) {
        return DownloadWithDialog(argc, argv, url, target);
    });
    return 0;
}
