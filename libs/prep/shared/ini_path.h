#pragma once
#include <cstdint>

namespace qmprep {

// The full path of a settings file in the INI folder, from QmTagLib's GetIniPath, or the
// bare name when the library, its function or the folder gives nothing. A null buffer, a
// null or empty name or a size below 1 leaves the buffer untouched. Returns the buffer.
char* ResolveIniPath(char* buffer, int32_t size, const char* fileName);

}  // namespace qmprep
