/*
 * Sorts help targets by extension or scheme and builds the address that web help opens.
 * WebHelpAddress looks up the command, splits the target at its first ">" and builds either the
 * local or the server form, depending on whether the page passes the ".htm" test. The functions
 * keep no state and open nothing, so they can be called in any order.
 */
#include "libs/help/help_target.h"

#include "libs/common/format.h"
#include "platform/cp1252.h"

namespace qmhelp {

namespace {

struct CommandSuffix {
    uint32_t command;
    const char* localPage;  // the suffix of a local page; the context's is made from the data
};

// The rows also serve as the list of accepted commands. Server addresses need a command to be
// found here but do not use its suffix.
constexpr CommandSuffix kSuffixes[] = {
    {kDisplayTopic, "#<id=0"}, {kTableOfContents, "#<cmd=toc"}, {kIndex, "#<cmd=idx"},
    {kSearch, "#<cmd=fts"},    {kHelpContext, nullptr},
};

const CommandSuffix* SuffixOf(uint32_t command) {
    for (const CommandSuffix& row : kSuffixes)
        if (row.command == command) return &row;
    return nullptr;
}

// Page "a.htm", window "main", command 15 and data 42 give "a.htm#<id=42>>wnd=main". Data above
// 0x7FFFFFFF comes out negative.
std::string BuildLocalHelpTarget(const WebTarget& target, const CommandSuffix& suffix, uint32_t data) {
    std::string address =
        target.page + (suffix.localPage != nullptr ? std::string(suffix.localPage)
                                                   : qmcommon::Format("#<id=%d", static_cast<int>(data)));
    if (target.window) address += ">>wnd=" + *target.window;
    return address;
}

std::string BuildServerHelpTarget(const WebTarget& target, const CommandSuffix& suffix, uint32_t data) {
    const bool hasQuery = target.page.find('?') != std::string::npos;
    // Only the context command passes its data on; the others send 0. With data 42, "help" becomes
    // "help?ctxid=42" and "help?x=1" becomes "help?x=1&ctxid=42".
    const int context = suffix.command == kHelpContext ? static_cast<int>(data) : 0;
    std::string address = target.page + (hasQuery ? "&" : "?") + qmcommon::Format("ctxid=%d", context);
    if (target.window) address += ">" + *target.window;
    return address;
}

}  // namespace

bool HasExtension(std::string_view text, std::string_view extension) {
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view tail = text.substr(dot);
    // Only the start of the tail is compared, so ".html" passes the ".htm" test, while a tail such
    // as ".hl" is too short.
    return tail.size() >= 4 && win::EqualNoCase(tail.substr(0, extension.size()), extension);
}

bool IsWinHelpFile(std::string_view target) { return HasExtension(target, ".hlp"); }

bool IsHtmlHelpFile(std::string_view target) { return HasExtension(target, ".chm"); }

bool IsWebAddress(std::string_view target) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (target.size() >= scheme.size() && win::EqualNoCase(target.substr(0, scheme.size()), scheme)) return true;
    return false;
}

// Looks at the extension alone, so a web address can pass as well; callers that need a file on
// disk must also ask IsWebAddress.
bool IsLocalPage(std::string_view page) { return !page.empty() && HasExtension(page, ".htm"); }

WebTarget SplitWebTarget(std::string_view target) {
    const std::size_t mark = target.find('>');
    if (mark == std::string_view::npos) return {std::string(target), std::nullopt};
    // Later ">" characters stay in the window part. A target ending in ">" gives a window that is
    // present but empty, unlike one without the mark.
    return {std::string(target.substr(0, mark)), std::string(target.substr(mark + 1))};
}

std::optional<std::string> WebHelpAddress(std::string_view target, uint32_t command, uint32_t data) {
    const CommandSuffix* suffix = SuffixOf(command);
    if (target.empty() || suffix == nullptr) return std::nullopt;
    const WebTarget split = SplitWebTarget(target);
    return IsLocalPage(split.page) ? BuildLocalHelpTarget(split, *suffix, data)
                                   : BuildServerHelpTarget(split, *suffix, data);
}

}  // namespace qmhelp
