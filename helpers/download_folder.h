#pragma once
// The download helper's folder: the current folder (the explorer starts it in its
// download folder); when that cannot be read, the default working directory of the
// settings followed by "\Downloads", made when missing.
#include <optional>
#include <string>

namespace helpers {

// The folder with a trailing "\"; nothing when neither can be had.
std::optional<std::string> GetDownloadFolder();

}  // namespace helpers
