// The exports QmCallRoboHelp and QmCallHtmHlp: the choice of engine for a help target, the
// bookkeeping of probed and unserved web addresses, and the choice of route for web help.
#include <string>

#include "libs/abi/QmHtmHlp.h"
#include "libs/common/export_guard.h"
#include "libs/help/help_state.h"
#include "libs/help/help_target.h"
#include "libs/help/help_window.h"
#include "libs/help/redirect_page.h"
#include "libs/help/redirector_closing.h"
#include "libs/help/server_probe.h"
#include "platform/files.h"
#include "platform/help_engines.h"
#include "platform/internet.h"

namespace qmhelp {

namespace {

// Used by QmCallRoboHelp; callers of CloseRoboRedirector pass their own number.
constexpr int kRedirectorTries = 10;

void NoteServed(const std::string& target) {
    HelpState& state = State();
    win::DWORD flags = 0;
    // Without a connection, or on a modem, the address is marked unserved with no probe. It is not
    // noted as probed, so a later call on another connection can still probe it.
    if (!win::InternetGetConnectedState(&flags, 0) || (flags & win::INTERNET_CONNECTION_MODEM) != 0) {
        state.noServerUrls.insert(target);
    } else if (IsLocalPage(target) || state.probedUrls.count(target) != 0) {
        state.noServerUrls.erase(target);
    } else {
        // Noted in probedUrls straight after, so later calls skip the probe for this address.
        const int served = ProbeHelpServer(target);
        state.probedUrls.insert(target);
        if (served) state.noServerUrls.erase(target);
        else state.noServerUrls.insert(target);
    }
}

void OpenHelpTarget(const std::string& address) {
    // The redirect page is both the route when useBrowser is 0 and the fallback when the help
    // window cannot be navigated.
    if (State().useBrowser != 0 && NavigateHelpWindow(address)) return;
    OpenRedirectPage(address);
}

// 0 for a local page that is not there, so the caller can say the help file is missing.
int ShowWebHelp(const std::string& target, uint32_t command, uint32_t data) {
    const auto address = WebHelpAddress(target, command, data);
    // An empty target or an unknown command opens nothing but gives 1, because 0 is kept for a
    // missing page.
    if (!address) return 1;
    const WebTarget split = SplitWebTarget(target);
    // The page is tested without its ">window" part, which is no part of the file name. A web
    // address ending in ".htm" also passes IsLocalPage, so it is excluded before the disk is
    // asked.
    if (IsLocalPage(split.page) && !IsWebAddress(split.page) &&
        win::GetFileAttributes(split.page.c_str()) == win::INVALID_FILE_ATTRIBUTES)
        return 0;
    OpenHelpTarget(*address);
    return 1;
}

int ShowHelpFile(win::HWND window, const std::string& target, uint32_t command, uint32_t data) {
    if (IsWinHelpFile(target)) {
        // WinHelp has its own number for the context command, so that one is translated; other
        // commands go through unchanged.
        win::WinHelp(window, target.c_str(), command == kHelpContext ? win::HELP_CONTEXT : command, data);
        return 1;
    }
    if (IsHtmlHelpFile(target)) {
        win::HtmlHelp(window, target.c_str(), command, data);
        return 1;
    }
    return ShowWebHelp(target, command, data);
}

int HelpDispatch(uint32_t caller, const std::string& target, uint32_t command, uint32_t data) {
    // Stored as passed, -1 included; only the engine call below turns -1 into 0.
    State().callerWindow = caller;
    if (IsWebAddress(target)) {
        NoteServed(target);
        // Reads the mark NoteServed has just updated, so the order matters. An unserved address
        // gives 0 and no engine is started.
        if (State().noServerUrls.count(target) != 0) return 0;
    }
    return ShowHelpFile(EngineWindow(caller), target, command, data);
}

}  // namespace

}  // namespace qmhelp

int32_t QmCallRoboHelp(uint32_t hWnd, const char* helpFile, uint32_t command, uint32_t data, int32_t browser) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        // Set before the dispatch, since OpenHelpTarget reads it to choose the route.
        qmhelp::State().useBrowser = browser;
        const std::string target = helpFile != nullptr ? helpFile : "";
        const int32_t result = qmhelp::HelpDispatch(hWnd, target, command, data);
        // Comes after the dispatch, which may have opened the redirect page, and runs whatever the
        // result was.
        if (browser == 0) qmhelp::StartRedirectorClosing(target, qmhelp::kRedirectorTries);
        return result;
    });
}

int32_t QmCallHtmHlp(uint32_t hWnd, const char* helpFile, uint32_t command, uint32_t data) {
    return qmcommon::ExportGuard(
        0, [&]() -> int32_t { return static_cast<int32_t>(win::HtmlHelp(hWnd, helpFile, command, data)); });
}

int32_t CloseRoboRedirector(const char* pszFile, int32_t nTries) {
    return qmcommon::ExportGuard(0, [&]() -> int32_t {
        if (pszFile != nullptr) qmhelp::StartRedirectorClosing(pszFile, nTries);
        return 0;
    });
}
