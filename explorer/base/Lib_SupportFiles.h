#pragma once
// Moving the support files that the user may place elsewhere: the agencies' reference
// list (ORXL) with its companion files.
#include <string>

namespace Lib {

// Copies the ORXL list to the new path, stores "ORXL Path", deletes the old file and moves
// its companions "locORXLDate.txt" and "orxlOld.ref"; true when the list was moved.
bool MoveORXLFile(std::string oldPath, std::string newPath);

}  // namespace Lib
