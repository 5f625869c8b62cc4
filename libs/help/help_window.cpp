#include "libs/help/help_window.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "libs/help/help_state.h"
#include "libs/help/help_target.h"
#include "libs/help/redirect_page.h"
#include "platform/file_io.h"
#include "platform/help_browser.h"
#include "platform/printers.h"
#include "platform/shell.h"
#include "platform/state.h"
#include "platform/ui.h"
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
constexpr int kHistoryForward = 1;
constexpr int kHistoryBack = 2;
constexpr std::string_view kContents = "contents.htm";
constexpr std::string_view kIndex = "index.htm";
constexpr std::string_view kPrintFile = "helpprint.pdf";
constexpr std::string_view kRegisteredFrame = "__WebHelpCshRegistered";

// The stub browser, the popup help window and what the popup's events keep.
struct Windows {
    std::unique_ptr<ui::HelpBrowser> stub;
    std::unique_ptr<ui::HelpBrowser> popup;
    win::LONG previousProc = 0;
    bool dialog = false;  // a dialog was in the foreground when the last navigation started
    HelpWindowPlacement placement;
};

Windows& TheWindows() {
    static Windows windows;
    static const bool registered = (State(), win::RegisterModuleStateReset([] { ReleaseHelpWindows(); }), true);
    (void)registered;
    return windows;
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

// On the built-in PDF printer the page goes to the file the user names; on any other the
// PDF is printed as the shell prints one.
void PrintShownPage(ui::HelpBrowser& browser) {
    if (win::DefaultPrinterName() == win::kPdfPrinterName) {
        const std::optional<std::string> output = ui::AskPdfOutput(browser.Handle(), RedirectFolder() + "Help.htm");
        if (output) browser.PrintToPdf(*output, [](bool) {});
        return;
    }
    const std::string pdf = RedirectFolder() + std::string(kPrintFile);
    browser.PrintToPdf(pdf, [pdf](bool written) {
        if (written) win::ShellExecute(0, "print", pdf.c_str(), nullptr, nullptr, 1);
    });
}

ui::HelpBrowser* GetHelpPopupBrowser();

win::LRESULT HelpPopupWndProc(win::HWND hwnd, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    const win::LONG previous = TheWindows().previousProc;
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

// A completed page places the popup: with no placement asked for, at the right half of the
// screen's upper half; after one, where the page asked, once.
void OnDocumentComplete() {
    Windows& windows = TheWindows();
    ui::HelpBrowser* browser = windows.popup.get();
    if (browser == nullptr) return;
    HelpWindowPlacement& asked = windows.placement;
    if (asked.width == -1) {
        const ui::HelpPlacement screen = browser->Screen();
        browser->Place({screen.x + screen.width / 2, screen.y, screen.width / 2, screen.height / 2});
    } else if (asked.width > 0) {
        browser->Place(PlacedWindow(browser->WindowFor({asked.left, asked.top, asked.width, asked.height})));
        asked.width = 0;
    }
}

void OnPlacementRequested(const ui::HelpPlacement& client) {
    TheWindows().placement = {client.x, client.y, client.width, client.height};
}

// The toolbar follows the page's history.
void OnCommandStateChange(int command, bool enabled) {
    ui::HelpBrowser* browser = TheWindows().popup.get();
    if (browser == nullptr) return;
    if (command == kHistoryForward) browser->EnableButton(kForward, enabled);
    if (command == kHistoryBack) browser->EnableButton(kBack, enabled);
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
    Windows& windows = TheWindows();
    if (!windows.popup || windows.popup->Handle() == 0) {
        windows.popup = ui::MakeHelpBrowser(ui::HelpRole::Popup);
        if (!windows.popup) return nullptr;
        // A window made anew has no place yet: its first page puts it at the default place.
        windows.placement = {};
        windows.popup->documentComplete = OnDocumentComplete;
        windows.popup->placementRequested = OnPlacementRequested;
        windows.popup->commandStateChange = OnCommandStateChange;
        windows.previousProc =
            win::SetWindowLong(windows.popup->Handle(), win::GWL_WNDPROC, win::WindowProcValue(&HelpPopupWndProc));
    }
    RefreshFromCaller(*windows.popup);
    return windows.popup.get();
}

// A popup whose page named its window as the registered help frame.
ui::HelpBrowser* FindRegisteredHelpBrowser() {
    ui::HelpBrowser* popup = TheWindows().popup.get();
    if (popup == nullptr || popup->Handle() == 0 || popup->FrameName() != kRegisteredFrame) return nullptr;
    return popup;
}

// Where a window the stub's page asks for opens: from a dialog always the popup; else the
// registered frame, then the popup; with the caller window -1 never the popup.
ui::HelpBrowser* HelpStubNewWindow() {
    const bool noCaller = State().callerWindow == kNoCallerWindow;
    if (TheWindows().dialog) return noCaller ? nullptr : GetHelpPopupBrowser();
    if (ui::HelpBrowser* registered = FindRegisteredHelpBrowser()) return registered;
    return noCaller ? nullptr : GetHelpPopupBrowser();
}

ui::HelpBrowser* GetHelpStubBrowser() {
    Windows& windows = TheWindows();
    if (!windows.stub) {
        windows.stub = ui::MakeHelpBrowser(ui::HelpRole::Stub);
        if (windows.stub) windows.stub->newWindow = HelpStubNewWindow;
    }
    return windows.stub.get();
}

// A web address in the stub, whose page asks for the help window itself.
bool NavigateHelpStub(const std::string& address) {
    ui::HelpBrowser* stub = GetHelpStubBrowser();
    if (stub == nullptr) return false;
    std::string url = address;
    if (!IsLocalPage(address))
        url += std::string(address.find('?') == std::string::npos ? "?" : "&") + "cmd=newwnd&rtype=iefrm";
    TheWindows().dialog = stub->ForegroundIsDialog();
    stub->NavigateUrl(url);
    return true;
}

// A local page straight in the popup: our pages carry no script of their own, so the
// library reads the suffix and shows the topic it names.
bool NavigateLocalPage(const std::string& address) {
    if (State().callerWindow == kNoCallerWindow) return false;
    if (!IsLocalPage(address.substr(0, address.find("#<")))) return false;
    ui::HelpBrowser* browser = GetHelpPopupBrowser();
    if (browser == nullptr) return false;
    TheWindows().dialog = browser->ForegroundIsDialog();
    const HelpTopic topic = ResolveTopic(address);
    browser->Navigate(topic.page, topic.anchor);
    return true;
}

}  // namespace

ui::HelpPlacement PlacedWindow(ui::HelpPlacement window) {
    window.x = std::max(window.x, 0);
    window.y = std::max(window.y, 0);
    return window;
}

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
    return IsWebAddress(address) ? NavigateHelpStub(address) : NavigateLocalPage(address);
}

void ReleaseHelpWindows() {
    Windows& windows = TheWindows();
    windows.stub.reset();
    windows.popup.reset();
    windows.previousProc = 0;
    windows.placement = {};
}

}  // namespace qmhelp
