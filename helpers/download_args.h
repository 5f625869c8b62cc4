#pragma once
// The download helper's command line, "/progress " when the dialog is wanted, then
// "URL:", the address, one blank, the target file name, and optionally "/" and the log
// file name; and the files it names in the download folder. Both names must be bare file
// names, so the helper deletes and writes inside its folder only.
#include <optional>
#include <string>
#include <string_view>

namespace helpers {

struct DownloadRequest {
    bool progress = false;  // "/prog" before "URL:"
    std::string url;
    std::string targetName;
    std::optional<std::string> logName;
};

// The request of the line; nothing without "URL:" or without a blank after the address.
std::optional<DownloadRequest> ParseDownloadArgs(std::string_view line);

// A name of a file in the folder itself: not empty, no "\", "/" or ":", not "." or "..".
bool IsBareName(std::string_view name);

// The folder (ending with "\") and the name joined, when the name is bare and the path
// fits in 260 characters with its terminator; nothing otherwise.
std::optional<std::string> FileInFolder(const std::string& folder, std::string_view name);

// The line the log holds after a failed download, CR LF included.
std::string FailureLine(std::string_view url, std::string_view targetPath);

}  // namespace helpers
