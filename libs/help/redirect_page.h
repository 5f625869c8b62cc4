#pragma once
// The redirect page: a small page whose script sends the browser to a help address, which
// the shell or the hosted browser opens in place of an address it cannot take whole (a
// local page followed by "#<id=5"). It lies in a folder private to the user, since its
// name is fixed and its content is what the next browser runs.
#include <string>
#include <string_view>

namespace qmhelp {

constexpr std::string_view kRedirectPageName = "robohelp_csh.htm";

// The folder of the page as a Windows path with a trailing "\": "Quillmark" in
// $XDG_RUNTIME_DIR (else in the temporary folder), made with mode 0700.
std::string RedirectFolder();

// The location the page sends the browser to: an address holding "://" unchanged; a local
// address as "file://", the host path of its page percent-encoded, then its suffix.
std::string RedirectLocation(std::string_view address);

// The text inside the page's script string: "\", the double quote, "</", a "<" before
// "!" or "script", and control characters escaped; every other byte as it stands.
std::string ScriptString(std::string_view text);

// The whole page for a location.
std::string RedirectPageText(std::string_view location);

// The length the page's path needs, its terminator included; the path is written into the
// buffer only when it fits.
int GetRedirectPagePath(char* buffer, int size);

// Writes the page for the address (mode 0600, through the atomic writer) and leaves its
// path in the buffer; the needed length as above, nothing written when it does not fit.
int WriteRedirectPage(std::string_view address, char* buffer, int size);

// Opens the page for the address with the shell's "open"; when the shell cannot, starts
// the fallback browser. 0 when opened (or when the page's path does not fit), else the
// fallback's answer.
int OpenRedirectPage(std::string_view address);

// Starts the desktop's browser, sensible-browser of the system's program folders, with the
// address's location as its one argument; 0 when started, -1 when not.
int StartFallbackBrowser(std::string_view address);

}  // namespace qmhelp
