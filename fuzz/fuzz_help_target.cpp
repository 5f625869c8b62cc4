// Help targets of any bytes: the redirect page of any target's address holds the address's
// location as one script string, which reads back whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/scratch.h"
#include "libs/help/help_target.h"
#include "libs/help/redirect_page.h"

namespace {

constexpr std::string_view kHead = "<html>\r\n<script language=\"Javascript\">\r\n<!--\r\ndocument.location=\"";
constexpr std::string_view kTail = "\";\r\n//-->\r\n</script>\r\n</html>";

// The string as a script reads it, or nothing when it ends early or holds "</".
std::optional<std::string> ReadBack(std::string_view quoted) {
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] == '"' || quoted.substr(i, 2) == "</") return std::nullopt;
        if (quoted[i] != '\\') {
            out += quoted[i];
        } else if (i + 1 < quoted.size() && quoted[i + 1] == 'x' && i + 3 < quoted.size()) {
            out += static_cast<char>(std::stoi(std::string(quoted.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else if (i + 1 < quoted.size()) {
            out += quoted[++i];
        } else {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::Root();
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const auto address = qmhelp::WebHelpAddress(input->rest, input->pick % 16, 1625);
    if (!address) return 0;
    const std::string location = qmhelp::RedirectLocation(*address);
    const std::string page = qmhelp::RedirectPageText(location);
    const bool framed = page.size() >= kHead.size() + kTail.size() && page.compare(0, kHead.size(), kHead) == 0 &&
                        page.compare(page.size() - kTail.size(), kTail.size(), kTail) == 0;
    const auto read =
        framed ? ReadBack(std::string_view(page).substr(kHead.size(), page.size() - kHead.size() - kTail.size()))
               : std::nullopt;
    if (read != location) qmfuzz::Finding("a location that does not read back", input->rest);
    return 0;
}
