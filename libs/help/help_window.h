#pragma once
// The library's help windows, on the platform's browser: a hidden stub browser navigated to
// a help server's address, whose page asks for the help window, and the popup help window
// that takes those requests (unless a window registered as the help frame does), placed as
// its pages ask, captioned after the caller, with Back, Forward and Print. Our own local
// pages carry no script, so the library reads their web help suffix itself and shows the
// topic in the popup: "#<id=N" the page the context map (cshmap.js beside the page) gives
// N, the contents for an unknown N; "#<cmd=toc" the contents; "#<cmd=idx" and "#<cmd=fts"
// the index; ">>wnd=" names no window here.
#include <map>
#include <string>
#include <string_view>

#include "platform/help_browser.h"

namespace qmhelp {

// A page to show: its Windows path and the anchor inside it (empty: its top).
struct HelpTopic {
    std::string page;
    std::string anchor;
};

// The place and size a page asked for its window (its client area); width -1: none given,
// 0: already applied.
struct HelpWindowPlacement {
    int left = 0;
    int top = 0;
    int width = -1;
    int height = 0;
};

// The window rectangle for an asked placement, moved right and down so that neither its
// left nor its top edge lies off the screen.
ui::HelpPlacement PlacedWindow(ui::HelpPlacement window);

// The context map's entries, from lines `<id>: "<page>",`.
std::map<int, std::string> ParseContextMap(std::string_view text);

// The topic a local web help address shows.
HelpTopic ResolveTopic(std::string_view address);

// The help window's caption for the caller's: cut at its first "-", then " - Help"; an
// empty caption stays empty.
std::string PopupCaption(std::string_view callerCaption);

// Shows the address: a web address through the stub browser, a local one in the popup
// help window (both made on first need, the popup made anew once closed); false when no
// browser can be made, or for a local address with the caller window -1, which sends the
// address to the redirect page instead.
bool NavigateHelpWindow(const std::string& address);

// Closes the stub and the popup and forgets them.
void ReleaseHelpWindows();

}  // namespace qmhelp
