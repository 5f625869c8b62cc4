#pragma once
// The library's help window: web help shown in a browser window of its own. The view
// shows our own pages without script, so the library reads the web help suffix itself:
// "#<id=N" shows the page the context map (cshmap.js beside the page) gives N, the
// contents for an unknown N; "#<cmd=toc" the contents; "#<cmd=idx" and "#<cmd=fts" the
// index; ">>wnd=" names no window here.
#include <map>
#include <string>
#include <string_view>

namespace qmhelp {

// A page to show: its Windows path and the anchor inside it (empty: its top).
struct HelpTopic {
    std::string page;
    std::string anchor;
};

// The context map's entries, from lines `<id>: "<page>",`.
std::map<int, std::string> ParseContextMap(std::string_view text);

// The topic a local web help address shows.
HelpTopic ResolveTopic(std::string_view address);

// The help window's caption for the caller's: cut at its first "-", then " - Help"; an
// empty caption stays empty.
std::string PopupCaption(std::string_view callerCaption);

// Shows a local address in the help window (made on first need, made anew once closed);
// false for a web address, a caller window of -1, or when no window can be made, which
// sends the address to the redirect page instead.
bool NavigateHelpWindow(const std::string& address);

// Closes the help window and forgets it.
void ReleaseHelpWindows();

}  // namespace qmhelp
