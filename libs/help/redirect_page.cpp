/*
 * Turns a help address into a page on disk and has a browser show it. The address is made into a
 * location, escaped for a script string and set between a fixed head and tail; the page is written
 * under one fixed name and its path handed to the shell. When the shell refuses, the same location
 * goes straight to a browser program as an argument.
 */
#include "libs/help/redirect_page.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/private_files.h"
#include "platform/processes.h"
#include "platform/shell.h"

namespace qmhelp {

namespace {

constexpr int kMaxPath = 260;
constexpr std::string_view kPageHead = "<html>\r\n<script language=\"Javascript\">\r\n<!--\r\ndocument.location=\"";
constexpr std::string_view kPageTail = "\";\r\n//-->\r\n</script>\r\n</html>";
// The system's program folders, where the desktop's browser lies.
constexpr const char* kSystemPrograms[] = {"/usr/bin/sensible-browser", "/bin/sensible-browser"};

// A "<" that would open a comment or a script inside the page's script.
bool OpensMarkup(std::string_view after) {
    return (!after.empty() && after[0] == '!') || (after.size() >= 6 && win::EqualNoCase(after.substr(0, 6), "script"));
}

}  // namespace

std::string RedirectFolder() { return win::PrivateFolder(); }

std::string RedirectLocation(std::string_view address) {
    if (address.find("://") != std::string_view::npos) return std::string(address);
    const std::string_view cut = address.substr(0, kMaxPath);
    // With no suffix, find gives npos and min turns that into the end of the text.
    // "C:\H\a.htm#<id=5" splits at 10, so only the path goes through FileUrl and the suffix keeps
    // its "#" and "<".
    const std::size_t suffix = std::min(cut.find("#<"), cut.size());
    return win::FileUrl(cut.substr(0, suffix)) + std::string(cut.substr(suffix));
}

std::string ScriptString(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up are not taken for control characters where char is
        // signed.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The first test that fits wins: "<!" becomes "\x3C!", while for "</" only "<\" is added
        // here and the next round adds the "/".
        if (c == '\\' || c == '"') out += {'\\', static_cast<char>(c)};
        else if (c == '<' && OpensMarkup(text.substr(i + 1))) out += "\\x3C";
        else if (c == '<' && i + 1 < text.size() && text[i + 1] == '/') out += "<\\";
        else if (c < 0x20 || c == 0x7F) out += qmcommon::Format("\\x%02X", static_cast<int>(c));
        else out += static_cast<char>(c);
    }
    return out;
}

std::string RedirectPageText(std::string_view location) {
    return std::string(kPageHead) + ScriptString(location) + std::string(kPageTail);
}

int GetRedirectPagePath(char* buffer, int size) {
    const std::string path = RedirectFolder() + std::string(kRedirectPageName);
    const int needed = static_cast<int>(path.size()) + 1;
    if (buffer != nullptr && needed <= size) std::memcpy(buffer, path.c_str(), path.size() + 1);
    return needed;
}

int WriteRedirectPage(std::string_view address, char* buffer, int size) {
    const int needed = GetRedirectPagePath(buffer, size);
    if (needed > size || needed > kMaxPath) return needed;
    win::AtomicWriter page(buffer);
    if (!page.IsOpen()) return needed;
    ::fchmod(fileno(page.Stream()), 0600);
    if (page.Write(RedirectPageText(RedirectLocation(address)))) page.Commit();
    return needed;
}

int OpenRedirectPage(std::string_view address) {
    char path[kMaxPath];
    // Above 260 the path was not copied, so the local array is unset and must not reach the shell.
    if (WriteRedirectPage(address, path, kMaxPath) > kMaxPath) return 0;
    // ShellExecute reports success with a value above 32.
    if (win::ShellExecute(0, "open", path, nullptr, nullptr, 1) > 32) return 0;
    return StartFallbackBrowser(address);
}

int StartFallbackBrowser(std::string_view address) {
    for (const char* program : kSystemPrograms) {
        win::HANDLE started = win::StartHostProgram(program, {win::Cp1252ToUtf8(RedirectLocation(address))});
        if (started == 0) continue;
        win::CloseProcessHandle(started);
        return 0;
    }
    return -1;
}

}  // namespace qmhelp
