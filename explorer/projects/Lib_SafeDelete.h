#pragma once
// Which folders a command may delete with all they hold when a location file or a tree
// node names them: a folder that exists, reached without a link, that is none of the
// places the program or the user lives in.
#include <string>

namespace Lib {

// The folder as it resolves, when it may be deleted; empty when it does not exist, a link
// on its way leads elsewhere, or it is (or holds) a drive root, the home folder, a working
// directory, the program folder or the INI folder.
std::string DeletableFolder(const std::string& folder);

}  // namespace Lib
