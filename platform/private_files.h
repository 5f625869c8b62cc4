#pragma once
// Files that one user's programs hand to each other or to the browser: a folder no other
// user may read, and the file:// address of a file (UrlCreateFromPath).
#include <string>
#include <string_view>

namespace win {

// "Quillmark" in $XDG_RUNTIME_DIR when that names an absolute folder, else in the
// temporary folder; made when missing, with mode 0700. Its Windows path with a trailing "\".
std::string PrivateFolder();

// The file:// address of a Windows path: its host path with every byte but letters,
// digits and "-._~/" percent-encoded.
std::string FileUrl(std::string_view winPath);

}  // namespace win
