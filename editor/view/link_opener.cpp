/*
 * Decides whether the address of a document's link is opened and by what. OpenHyperlink trims the
 * address, gives the listed web and mail schemes to the shell, and accepts anything else only as
 * the full path of an existing file with a listed extension, after the user says Yes. An address
 * that fails these tests ends in Refuse. The name and path checks before it can also be called on
 * their own.
 */
#include "editor/view/link_opener.h"

#include <array>

#include "editor/view/qm_editor_view.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kShowNormal = 1;
constexpr std::array<std::string_view, 3> kWebSchemes{"http://", "https://", "mailto:"};
constexpr std::array<std::string_view, 4> kEditorKinds{".sec", ".prn", ".rpt", ".toc"};
constexpr std::array<std::string_view, 3> kOtherDocumentKinds{".htm", ".html", ".txt"};

bool StartsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && win::EqualNoCase(text.substr(0, head.size()), head);
}

template <std::size_t N>
bool HasKind(std::string_view path, const std::array<std::string_view, N>& kinds) {
    for (std::string_view kind : kinds) {
        if (win::EndsWithNoCase(path, kind)) return true;
    }
    return false;
}

void Refuse(std::string_view address) {
    std::string text = "This hyperlink is not opened: ";
    text.append(address);
    text += "\n\nOnly web and mail addresses and document files are opened from a link.";
    ui::ShowMessage(text, "Browse to Hyperlink", win::MB_OK | win::MB_ICONWARNING);
}

}  // namespace

// Letters are tested as ASCII ranges, so accented bytes fail. "A.1" passes, "A..1" and "A\1"
// don't, and an empty name is turned down.
bool IsPlainSectionName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && c != ' ' && c != '.' && c != '-' && c != '_') return false;
    }
    return true;
}

bool FileExists(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsEditorFileKind(std::string_view path) { return HasKind(path, kEditorKinds); }

int OpenHyperlink(std::string_view address) {
    const std::string text(win::TrimChars(address, " \t\r\n"));
    for (std::string_view scheme : kWebSchemes) {
        if (StartsWithNoCase(text, scheme) && text.size() > scheme.size()) {
            // ShellExecute reports success with a value above 32.
            return win::ShellExecute(0, "open", text.c_str(), nullptr, nullptr, kShowNormal) > 32 ? 1 : 0;
        }
    }
    const bool editorKind = IsEditorFileKind(text);
    // A file is named by its full path: a relative name would depend on the current folder.
    const bool full = (text.size() > 2 && text[1] == ':' && text[2] == '\\') || text.rfind("\\\\", 0) == 0;
    // The disk is asked last, once the form of the name has passed: "C:\a.sec" gets that far,
    // "a.sec" and "C:\a?.sec" don't.
    if (!full || text.find('*') != std::string::npos || text.find('?') != std::string::npos ||
        !(editorKind || HasKind(text, kOtherDocumentKinds)) || !FileExists(text)) {
        Refuse(text);
        return 0;
    }
    std::string question = "Open the file " + text + "?";
    if (ui::ShowMessage(question, "Browse to Hyperlink", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return 0;
    if (editorKind) return OpenDocumentView(text) != nullptr ? 1 : 0;
    return win::OpenWithOtherApplication(text.c_str()) > 32 ? 1 : 0;
}

}  // namespace editor::view
