#include "libs/help/help_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "libs/help/help_state.h"
#include "libs/help/help_target.h"
#include "libs/help/redirect_page.h"
#include "platform/file_io.h"
#include "platform/help_browser.h"
#include "platform/shell.h"
#include "platform/state.h"
#include "platform/window.h"

namespace qmhelp {

namespace {

constexpr win::UINT kCommand = 0x0111;     // WM_COMMAND
constexpr win::UINT kAppCommand = 0x0319;  // WM_APPCOMMAND
constexpr int kBack = 1001;
constexpr int kForward = 1002;
constexpr int kPrint = 1003;
constexpr int kAppBack = 1;
constexpr int kAppForward = 2;
constexpr std::string_view kContents = "contents.htm";
constexpr std::string_view kIndex = "index.htm";
constexpr std::string_view kPrintFile = "helpprint.pdf";

struct Popup {
    std::unique_ptr<ui::HelpBrowser> browser;
    win::LONG previousProc = 0;
};

Popup& ThePopup() {
    static Popup popup;
    static const bool registered = (State(), win::RegisterModuleStateReset([] { ReleaseHelpWindows(); }), true);
    (void)registered;
    return popup;
}

std::string FolderOf(std::string_view page) {
    const std::size_t slash = page.rfind('\\');
    return slash == std::string_view::npos ? std::string() : std::string(page.substr(0, slash + 1));
}

std::string ContextPage(const std::string& folder, std::string_view id) {
    const auto map = ParseContextMap(win::ReadFileBytes(folder + "cshmap.js").value_or(""));
    const auto it = map.find(std::atoi(std::string(id).c_str()));
    return it != map.end() ? it->second : std::string(kContents);
}

// The page a suffix names, relative to the help folder; empty for none.
std::string SuffixPage(const std::string& folder, std::string_view suffix) {
    if (suffix.substr(0, 5) == "#<id=") return ContextPage(folder, suffix.substr(5));
    if (suffix == "#<cmd=toc") return std::string(kContents);
    if (suffix == "#<cmd=idx" || suffix == "#<cmd=fts") return std::string(kIndex);
    return {};
}

void PrintShownPage(ui::HelpBrowser& browser) {
    const std::string pdf = RedirectFolder() + std::string(kPrintFile);
    if (browser.PrintToPdf(pdf)) win::ShellExecute(0, "print", pdf.c_str(), nullptr, nullptr, 1);
}

ui::HelpBrowser* GetHelpPopupBrowser();

win::LRESULT HelpPopupWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const win::LONG previous = ThePopup().previousProc;
    if (message == kCommand || message == kAppCommand) {
        ui::HelpBrowser* browser = GetHelpPopupBrowser();
        const int command =
            message == kCommand ? static_cast<int>(wParam & 0xFFFF) : static_cast<int>((lParam >> 16) & 0x0FFF);
        const bool back = message == kCommand ? command == kBack : command == kAppBack;
        const bool forward = message == kCommand ? command == kForward : command == kAppForward;
        if (browser != nullptr && back) browser->Back();
        if (browser != nullptr && forward) browser->Forward();
        if (browser != nullptr && message == kCommand && command == kPrint) PrintShownPage(*browser);
    }
    return win::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// With no placement asked for by a page, every page shown puts the window back at the
// right half of the screen's upper half.
void OnDocumentComplete() {
    ui::HelpBrowser* browser = ThePopup().browser.get();
    if (browser == nullptr) return;
    const ui::HelpPlacement screen = browser->Screen();
    browser->Place({screen.x + screen.width / 2, screen.y, screen.width / 2, screen.height / 2});
}

void RefreshFromCaller(ui::HelpBrowser& browser) {
    const win::HWND caller = EngineWindow(State().callerWindow);
    if (caller == 0 || caller == browser.Handle()) return;
    browser.SetIconFrom(caller);
    auto window = win::FindWindowObject(caller);
    const std::string caption = window ? window->Title() : std::string();
    if (!caption.empty()) browser.SetCaption(PopupCaption(caption));
}

ui::HelpBrowser* GetHelpPopupBrowser() {
    Popup& popup = ThePopup();
    if (!popup.browser || popup.browser->Handle() == 0) {
        popup.browser = ui::MakeHelpBrowser();
        if (!popup.browser) return nullptr;
        popup.browser->documentComplete = OnDocumentComplete;
        popup.previousProc =
            win::SetWindowLong(popup.browser->Handle(), win::GWL_WNDPROC, win::WindowProcValue(&HelpPopupWndProc));
    }
    RefreshFromCaller(*popup.browser);
    return popup.browser.get();
}

}  // namespace

std::map<int, std::string> ParseContextMap(std::string_view text) {
    std::map<int, std::string> map;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        const std::size_t colon = line.find(':');
        const std::size_t open = line.find('"', colon == std::string::npos ? 0 : colon);
        const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (colon == std::string::npos || close == std::string::npos) continue;
        char* after = nullptr;
        const long id = std::strtol(line.c_str(), &after, 10);
        if (after == line.c_str()) continue;
        map.emplace(static_cast<int>(id), line.substr(open + 1, close - open - 1));
    }
    return map;
}

HelpTopic ResolveTopic(std::string_view address) {
    const std::string_view local = address.substr(0, address.find(">>wnd="));
    const std::size_t mark = std::min(local.find("#<"), local.size());
    const std::string page(local.substr(0, mark));
    const std::string folder = FolderOf(page);
    std::string topic = SuffixPage(folder, local.substr(mark));
    if (topic.empty()) return {page, {}};
    const std::size_t hash = topic.find('#');
    if (hash == std::string::npos) return {folder + topic, {}};
    return {folder + topic.substr(0, hash), topic.substr(hash + 1)};
}

std::string PopupCaption(std::string_view callerCaption) {
    if (callerCaption.empty()) return {};
    return std::string(callerCaption.substr(0, callerCaption.find('-'))) + " - Help";
}

bool NavigateHelpWindow(const std::string& address) {
    if (IsWebAddress(address) || State().callerWindow == kNoCallerWindow) return false;
    if (!IsLocalPage(address.substr(0, address.find("#<")))) return false;
    ui::HelpBrowser* browser = GetHelpPopupBrowser();
    if (browser == nullptr) return false;
    const HelpTopic topic = ResolveTopic(address);
    browser->Navigate(topic.page, topic.anchor);
    return true;
}

void ReleaseHelpWindows() {
    Popup& popup = ThePopup();
    popup.browser.reset();
    popup.previousProc = 0;
}

}  // namespace qmhelp
