/*
 * Cuts the command line apart by plain text searches and turns the names found in it into paths of
 * one folder. Parsing judges no name; FileInFolder does, so a path comes out only for a name that
 * IsBareName accepts.
 */
#include "helpers/download_args.h"

#include "helpers/path_limit.h"

namespace helpers {

std::optional<DownloadRequest> ParseDownloadArgs(std::string_view line) {
    const std::size_t marker = line.find("URL:");
    if (marker == std::string_view::npos) return std::nullopt;
    const std::size_t urlStart = marker + 4;
    const std::size_t blank = line.find(' ', urlStart);
    if (blank == std::string_view::npos) return std::nullopt;
    DownloadRequest request;
    request.progress = line.substr(0, marker).find("/prog") != std::string_view::npos;
    request.url = std::string(line.substr(urlStart, blank - urlStart));
    const std::string_view rest = line.substr(blank + 1);
    const std::size_t slash = rest.find('/');
    request.targetName = std::string(rest.substr(0, slash));
    if (slash != std::string_view::npos) request.logName = std::string(rest.substr(slash + 1));
    return request;
}

bool IsBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

std::optional<std::string> FileInFolder(const std::string& folder, std::string_view name) {
    // The 1 counts the terminator, so folder and name together may reach 259 characters.
    if (!IsBareName(name) || folder.size() + name.size() + 1 > kMaxPath) return std::nullopt;
    return folder + std::string(name);
}

std::string FailureLine(std::string_view url, std::string_view targetPath) {
    return "Failed to download URL " + std::string(url) + " to local file " + std::string(targetPath) + ".\r\n";
}

}  // namespace helpers
