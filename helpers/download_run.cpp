/*
 * Clears the request's old files, downloads in one of two ways and turns a failure into a log
 * line. The deletions come first, so that a file of an earlier run is not taken for this one's
 * result.
 */
#include "helpers/download_run.h"

#include "libs/abi/QMExtend.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace helpers {

bool DownloadSilently(const std::string& url, const std::string& target) {
    if (url.empty() || target.empty()) return false;
    win::HMODULE extend = win::LoadLibrary("QMExtend.dll");
    if (extend == 0) return false;
    auto download = win::ProcAs<decltype(&DownloadURLToFile)>(extend, "DownloadURLToFile");
    const bool done = download != nullptr && download(url.c_str(), target.c_str()) != 0;
    // Freed only after the call, since download points into the library.
    win::FreeLibrary(extend);
    return done;
}

void RunDownload(const DownloadRequest& request, const std::string& folder, const DialogDownload& withDialog) {
    const auto log = request.logName ? FileInFolder(folder, *request.logName) : std::nullopt;
    const auto target = FileInFolder(folder, request.targetName);
    if (log) win::DeleteFile(log->c_str());
    if (target) win::DeleteFile(target->c_str());
    bool done = false;
    if (target) done = request.progress ? withDialog(request.url, *target) : DownloadSilently(request.url, *target);
    // done also stays false when the target name was refused, so that case gets its line too.
    if (!done && log) win::ReplaceFileBytes(*log, FailureLine(request.url, folder + request.targetName));
}

}  // namespace helpers
