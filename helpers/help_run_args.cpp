/*
 * Finds the switches from left to right, each later search starting behind the part already read,
 * and fills the request from the pieces between them.
 */
#include "helpers/help_run_args.h"

#include <cstdlib>

namespace helpers {

namespace {

// A decimal number as the C library reads it: leading blanks, one sign, digits up to the
// first other character; no digits give 0.
uint32_t Number(std::string_view text) { return static_cast<uint32_t>(std::atoi(std::string(text).c_str())); }

}  // namespace

// "C:\a b.hlp /h:12 /t:1 /c:5" gives the file "C:\a b.hlp", window 12, command 1 and data 5.
// Blanks inside the file name survive, as only those right before "/h:" are trimmed.
std::optional<HelpRunRequest> ParseHelpRunArgs(std::string_view line) {
    const std::size_t handle = line.find("/h:");
    if (line.empty() || handle == std::string_view::npos) return std::nullopt;
    std::size_t fileEnd = handle;
    while (fileEnd > 0 && line[fileEnd - 1] == ' ') --fileEnd;
    const std::size_t handleEnd = line.find(' ', handle + 3);
    if (handleEnd == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(handleEnd + 1);
    const std::size_t command = rest.find("/t:");
    if (command == std::string_view::npos) return std::nullopt;
    // The blank is required even when no data follows: "/t:1" at the very end of the line gives
    // nothing.
    const std::size_t commandEnd = rest.find(' ', command + 3);
    if (commandEnd == std::string_view::npos) return std::nullopt;
    HelpRunRequest request;
    request.helpFile = std::string(line.substr(0, fileEnd));
    request.window = Number(line.substr(handle + 3, handleEnd - handle - 3));
    request.command = Number(rest.substr(command + 3, commandEnd - command - 3));
    const std::string_view after = rest.substr(commandEnd + 1);
    if (const std::size_t data = after.find("/c:"); data != std::string_view::npos)
        request.data = Number(after.substr(data + 3));
    return request;
}

}  // namespace helpers
