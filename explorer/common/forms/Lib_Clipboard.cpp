/*
 * Collects the local files whose URLs are on the clipboard and appends their Windows paths to the
 * caller's list.
 */
#include "explorer/common/forms/Lib_Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "explorer/startup/TraceScope.h"
#include "platform/paths.h"

namespace Lib {
namespace {

std::vector<std::string> ClipboardFiles() {
    std::vector<std::string> files;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard with only text or a picture has no URLs and gives an empty list.
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        // Web addresses are URLs too, and are passed over.
        if (!url.isLocalFile()) continue;
        const std::string name = win::WindowsPath(url.toLocalFile().toStdString());
        if (!name.empty()) files.push_back(name);
    }
    return files;
}

}  // namespace

// The result tells whether this call found files, not whether the list holds names from before.
bool GetClipboardFiles(win::HWND, std::vector<std::string>* names) {
    DebugTrace::TraceScope trace(3, "Lib:GetClipboardFiles");
    if (names == nullptr) return false;
    const std::vector<std::string> files = ClipboardFiles();
    names->insert(names->end(), files.begin(), files.end());
    return !files.empty();
}

}  // namespace Lib
