#pragma once
// The help target syntax: which engine a target goes to, and the web help address built
// from a page or server address, a help command and its data.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qmhelp {

// Help commands in the numbering of the HTML Help engine.
constexpr uint32_t kDisplayTopic = 0;
constexpr uint32_t kTableOfContents = 1;
constexpr uint32_t kIndex = 2;
constexpr uint32_t kSearch = 3;
constexpr uint32_t kHelpContext = 15;

// Whether the text from the last "." on has at least 4 characters and begins with the
// extension (".hlp", ".chm", ".htm"), case ignored.
bool HasExtension(std::string_view text, std::string_view extension);

bool IsWinHelpFile(std::string_view target);
bool IsHtmlHelpFile(std::string_view target);
// A target beginning "http://" or "https://", case ignored.
bool IsWebAddress(std::string_view target);
// A page that is not empty and passes the ".htm" test.
bool IsLocalPage(std::string_view page);

// A web target split at its first ">": the page and, when there was a ">", the window.
struct WebTarget {
    std::string page;
    std::optional<std::string> window;
};
WebTarget SplitWebTarget(std::string_view target);

// The address web help opens for the target, command and data; nothing for an empty
// target or a command outside the table (0, 1, 2, 3, 15).
std::optional<std::string> WebHelpAddress(std::string_view target, uint32_t command, uint32_t data);

}  // namespace qmhelp
