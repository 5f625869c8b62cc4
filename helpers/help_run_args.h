#pragma once
// The help launcher's command line: the help file, then "/h:" and a window handle, a
// blank, "/t:" and a help command, a blank, and optionally "/c:" and the command's data.
// The switches are found by exact, case-sensitive search.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace helpers {

struct HelpRunRequest {
    std::string helpFile;
    uint32_t window = 0;
    uint32_t command = 0;
    uint32_t data = 0;
};

// The request of the line; nothing when "/h:", the blank after the handle, "/t:" or the
// blank after the command is missing.
std::optional<HelpRunRequest> ParseHelpRunArgs(std::string_view line);

}  // namespace helpers
