/*
 * Closes a leftover window found by its caption, on a detached thread so that the caller does not
 * wait. The thread looks, sleeps and looks again until it has posted one close or its tries run
 * out.
 */
#include "libs/help/redirector_closing.h"

#include <chrono>
#include <thread>

#include "libs/help/library_pin.h"
#include "platform/cp1252.h"
#include "platform/window.h"

namespace qmhelp {

namespace {

constexpr std::size_t kSearchLength = 309;
constexpr std::size_t kCaptionLength = 360;
constexpr auto kTryInterval = std::chrono::milliseconds(500);

void CloseRedirectorThread(std::string searchText, int tries) {
    // The first look comes at once; 10 tries without a find sleep about 5 seconds in all.
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (win::HWND found = FindWindowByTitle(searchText)) {
            win::PostMessage(found, win::WM_CLOSE, 0, 0);
            return;
        }
        std::this_thread::sleep_for(kTryInterval);
    }
}

}  // namespace

std::string RedirectorSearchText(std::string_view helpFile) {
    std::string text(helpFile.substr(0, kSearchLength));
    const std::size_t slash = text.rfind('\\');
    if (slash == std::string::npos) return text;
    text = text.substr(0, slash + 1) + "whcsh_home.htm";
    // "C:\Help\QM4.htm" gives "c:\help\whcsh_home.htm". The cut is made again because the new name
    // can be longer than the old one, and the lower case is needed because FindWindowByTitle
    // lowers the caption but not the search text.
    return win::LowerCase(text.substr(0, kSearchLength));
}

int RedirectorTries(int requested) { return requested >= 1 && requested <= 20 ? requested : 10; }

void StartRedirectorClosing(std::string_view helpFile, int requestedTries) {
    if (helpFile.empty()) return;
    PinLibrary();
    std::thread(CloseRedirectorThread, RedirectorSearchText(helpFile), RedirectorTries(requestedTries)).detach();
}

win::HWND FindWindowByTitle(std::string_view searchText) {
    for (win::HWND hwnd : win::WindowHandles()) {
        auto window = win::FindWindowObject(hwnd);
        if (!window || !window->TopLevel()) continue;
        const std::string caption = window->Title().substr(0, kCaptionLength);
        if (!caption.empty() && win::LowerCase(caption).find(searchText) != std::string::npos) return hwnd;
    }
    return 0;
}

}  // namespace qmhelp
