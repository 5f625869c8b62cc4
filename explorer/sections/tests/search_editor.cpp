// Stands in for the editor's batch replacement: takes the file from its command line (up
// to the first "/"), reads "LastSearch", "LastReplace" and "Ignore Upper and Lower" from
// the settings store, replaces every occurrence, saves, and writes "SearchResult" ("1" when
// it replaced); with "/y" it only looks for the text and saves nothing. QM_SEARCH_EDITOR_RECORD names a file that gets
// its command line; QM_SEARCH_EDITOR_SAVE=0 reports success without saving.
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "explorer/base/Tools_SettingsStore.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/processes.h"
#include "platform/text.h"

namespace {

std::string Setting(const char* key) { return Tools::QMGetSetting(Tools::kAppName, "Settings", key, ""); }

bool Replace(std::string& text, const std::string& search, const std::string& replacement, bool ignoreCase) {
    bool replaced = false;
    for (std::size_t at = 0;;) {
        at = ignoreCase ? win::FoldCase(text).find(win::FoldCase(search), at) : text.find(search, at);
        if (at == std::string::npos || search.empty()) return replaced;
        text.replace(at, search.size(), replacement);
        at += replacement.size();
        replaced = true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string arguments = win::JoinedCommandLine(argc, argv);
    if (const char* record = std::getenv("QM_SEARCH_EDITOR_RECORD")) std::ofstream(record) << arguments << "\n";
    const std::string path(win::TrimChars(arguments.substr(0, arguments.find('/')), " "));
    std::optional<std::string> text = win::ReadFileBytes(path);
    const std::string ignore = Setting("Ignore Upper and Lower");
    const bool replaced =
        text && Replace(*text, Setting("LastSearch"), Setting("LastReplace"), ignore == "True" || ignore == "1");
    const bool finding = arguments.find("/y") != std::string::npos;
    const char* save = std::getenv("QM_SEARCH_EDITOR_SAVE");
    if (replaced && !finding && (save == nullptr || std::string(save) != "0")) win::ReplaceFileBytes(path, *text);
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "SearchResult", replaced ? "1" : "0");
    return 0;
}
