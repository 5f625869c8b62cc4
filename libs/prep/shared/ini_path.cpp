#include "libs/prep/shared/ini_path.h"

#include "libs/abi/QmTagLib.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/modules.h"

namespace qmprep {

char* ResolveIniPath(char* buffer, int32_t size, const char* fileName) {
    if (buffer == nullptr || fileName == nullptr || *fileName == '\0' || size <= 0) return buffer;
    *buffer = '\0';
    if (win::HMODULE lib = win::LoadLibrary("QmTagLib.dll"); lib != 0) {
        if (auto* getIniPath = win::ProcAs<decltype(&GetIniPath)>(lib, "GetIniPath"))
            getIniPath(fileName, buffer, size);
        win::FreeLibrary(lib);
    }
    if (*buffer == '\0') BoundedCopy(buffer, fileName, static_cast<std::size_t>(size));
    return buffer;
}

}  // namespace qmprep
