#include "editor/shell/frame_helpers.h"

#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/ui_dialogs.h"

namespace editor::shell {

bool PromptForFileName(std::string& name, int maximum, const std::string& title, const std::string& filter,
                       const std::string& folder, win::DWORD flags, bool save) {
    const std::string proposed = save ? name : std::string();
    std::string text = !filter.empty() && filter.size() <= 299 ? filter : std::string(kDefaultFilter);
    const char separator = text.back();
    for (char& c : text) {
        if (c == separator) c = '\0';
    }
    ui::FileRequest request;
    request.title = title.empty() ? "Specify File" : title.substr(0, 79);
    request.filter = text + '\0';
    request.initialFolder = folder;
    request.fileName = proposed;
    request.flags = flags != 0 ? flags : win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
    name = "*.*";
    const std::optional<ui::FileChoice> choice = save ? ui::AskSaveFile(request) : ui::AskOpenFile(request);
    if (!choice || choice->paths.empty()) return false;
    const std::string& path = choice->paths.front();
    if (static_cast<int>(path.size()) < maximum) {
        name = path;
        return true;
    }
    ui::ShowMessage(qmcommon::Format("Path specified is too long.  Please specify a path shorter than %d characters.",
                                     maximum),
                    "Path Too Long", win::MB_OK | win::MB_ICONWARNING);
    return false;
}

bool OpenWebAddress(const std::string& address) {
    const bool web = (address.size() > 7 && win::EqualNoCase(address.substr(0, 7), "http://")) ||
                     (address.size() > 8 && win::EqualNoCase(address.substr(0, 8), "https://"));
    if (!web) return false;
    return win::ShellExecute(0, "open", address.c_str(), nullptr, nullptr, 1) > 32;
}

}  // namespace editor::shell
