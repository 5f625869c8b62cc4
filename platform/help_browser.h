#pragma once
// The browser control the help library hosts, on the desktop's web engine: a page with its
// history and scripts, in a window of its own. A stub browser never shows; a popup is a
// captioned, sizable top-level window with a toolbar (child 1000) whose buttons send the
// window WM_COMMAND 1001 (back), 1002 (forward) and 1003 (print). The Qt layer provides it
// (platform/qt); a process without a GUI has none, and MakeHelpBrowser answers null, as a
// control that cannot be made. Under QM_UI_SCRIPT each placing of a popup is logged as
// "Help\t<caption>\t<page>\t<x> <y> <w> <h>".
#include <functional>
#include <memory>
#include <string>

#include "platform/win_types.h"

namespace ui {

struct HelpPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class HelpRole { Stub, Popup };

class HelpBrowser {
public:
    virtual ~HelpBrowser() = default;
    // Shows the local page (a Windows path) at the anchor (empty: its top), as a new step of
    // the history.
    virtual void Navigate(const std::string& page, const std::string& anchor) = 0;
    // Opens a web address (http:// or https://) as a new step of the history.
    virtual void NavigateUrl(const std::string& url) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    // Renders the page shown into a PDF file at that Windows path; `done` runs on the
    // caller's thread once the file is written (true) or cannot be (false).
    virtual void PrintToPdf(const std::string& pdfPath, std::function<void(bool)> done) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;
    // Takes the window icon of that window (the application's when it has none).
    virtual void SetIconFrom(win::HWND window) = 0;
    // Moves and sizes the window (frame included) and shows it.
    virtual void Place(const HelpPlacement& placement) = 0;
    // The frame the window's styles add around a client area of that placement.
    virtual HelpPlacement WindowFor(const HelpPlacement& client) const = 0;
    virtual HelpPlacement Screen() const = 0;
    // The window's handle; 0 once the window is gone (the user closed it).
    virtual win::HWND Handle() const = 0;
    // The page shown: a local file's Windows path (then "#" and its fragment), else its address.
    virtual std::string Page() const = 0;
    // The name its page gave its window (window.name), as read when the page was complete.
    virtual std::string FrameName() const = 0;
    // Enables or disables a toolbar button; false when the window has no such button.
    virtual bool EnableButton(int id, bool enabled) = 0;
    // Whether the window in the foreground is a dialog (a modal form).
    virtual bool ForegroundIsDialog() const = 0;

    // Runs after each page has been loaded (a navigation, a link, back or forward).
    std::function<void()> documentComplete;
    // The history's states: command 1 (forward) or 2 (back) and whether it can be done.
    std::function<void(int command, bool enabled)> commandStateChange;
    // The page asked for the window's place and size (window.moveTo, resizeTo).
    std::function<void(const HelpPlacement& client)> placementRequested;
    // The page asked for a new window: the browser to open it in; null declines, and the
    // engine opens a window of its own.
    std::function<HelpBrowser*()> newWindow;
};

using HelpBrowserFactory = std::function<std::unique_ptr<HelpBrowser>(HelpRole role)>;

// Installs the maker of browser windows (null: none); the previous one is returned.
HelpBrowserFactory SetHelpBrowserFactory(HelpBrowserFactory factory);

// A new browser of that role, hidden until placed; null when none can be made.
std::unique_ptr<HelpBrowser> MakeHelpBrowser(HelpRole role);

// Appends the line to the log of the QM_UI_SCRIPT handler when that is the handler in
// force; nothing otherwise.
void ScriptNote(const std::string& line);

}  // namespace ui
