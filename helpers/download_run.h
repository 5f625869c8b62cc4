#pragma once
// One run of the download helper: the files of its request in the download folder, the
// silent download through QMExtend, and the log line of a failure.
#include <functional>
#include <string>

#include "helpers/download_args.h"

namespace helpers {

// Downloads with the dialog: true when the file arrived whole.
using DialogDownload = std::function<bool(const std::string& url, const std::string& target)>;

// Carries out the request in the folder (ending with "\"): deletes an earlier target and
// log, downloads silently or through `withDialog`, and writes the log line on failure.
// Names that are not bare touch nothing; a bare log name still gets its line.
void RunDownload(const DownloadRequest& request, const std::string& folder, const DialogDownload& withDialog);

// DownloadURLToFile of QMExtend, bound by name; false when it or the library is missing.
bool DownloadSilently(const std::string& url, const std::string& target);

}  // namespace helpers
