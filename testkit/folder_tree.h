#pragma once
// A host folder read whole, for tests that compare what a run left behind.
#include <filesystem>
#include <map>
#include <string>

#include "testkit/sandbox.h"

namespace testkit {

// Every file below a host folder: its path relative to the folder ("/" separated) and
// bytes; empty when the folder is missing.
inline std::map<std::string, std::string> ReadTree(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).generic_string()] = Sandbox::ReadHost(entry.path());
    return files;
}

}  // namespace testkit
