#pragma once
// The browser control the help library hosts: a captioned, sizable top-level window that
// shows local pages, with a history. The Qt layer provides it (platform/qt); a process
// without a GUI has none, and MakeHelpBrowser answers null, as a control that cannot be
// made. Under QM_UI_SCRIPT each page the window shows is logged as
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

class HelpBrowser {
public:
    virtual ~HelpBrowser() = default;
    // Shows the local page (a Windows path) at the anchor (empty: its top), as a new step of
    // the history.
    virtual void Navigate(const std::string& page, const std::string& anchor) = 0;
    virtual void Back() = 0;
    virtual void Forward() = 0;
    // Renders the page shown into a PDF file at that Windows path; false when it cannot.
    virtual bool PrintToPdf(const std::string& pdfPath) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual std::string Caption() const = 0;
    // Takes the window icon of that window (the application's when it has none).
    virtual void SetIconFrom(win::HWND window) = 0;
    // Moves and sizes the window (frame included) and shows it.
    virtual void Place(const HelpPlacement& placement) = 0;
    virtual HelpPlacement Screen() const = 0;
    // The window's handle; 0 once the window is gone (the user closed it).
    virtual win::HWND Handle() const = 0;
    // The page shown: its Windows path, then "#" and the anchor when there is one.
    virtual std::string Page() const = 0;
    // Runs after each page has been laid out (a navigation, a link, back or forward).
    std::function<void()> documentComplete;
};

using HelpBrowserFactory = std::function<std::unique_ptr<HelpBrowser>()>;

// Installs the maker of browser windows (null: none); the previous one is returned.
HelpBrowserFactory SetHelpBrowserFactory(HelpBrowserFactory factory);

// A new browser window, hidden until placed; null when none can be made.
std::unique_ptr<HelpBrowser> MakeHelpBrowser();

// Appends the line to the log of the QM_UI_SCRIPT handler when that is the handler in
// force; nothing otherwise.
void ScriptNote(const std::string& line);

}  // namespace ui
