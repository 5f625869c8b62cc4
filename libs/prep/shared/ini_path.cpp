#include "libs/prep/shared/ini_path.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "libs/abi/QmTagLib.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/state.h"

namespace qmprep {
namespace {

// The paths the library gave, kept while the registry (which names the folder) is unchanged:
// its lookup reads the registry and binds the library every time.
struct KeptPath {
    std::string name;
    int32_t size;
    std::string path;
    std::string folder;
};

struct KeptPaths {
    std::mutex mutex;
    unsigned long long registry = 0;
    std::vector<KeptPath> paths;
};

KeptPaths& Kept() {
    static KeptPaths kept;
    static const win::ModuleState reset([] {
        std::lock_guard lock(kept.mutex);
        kept.paths.clear();
    });
    return kept;
}

bool IsFolder(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A kept path, while its folder is still there: the library makes a missing folder again.
std::optional<std::string> KeptPathOf(KeptPaths& kept, const char* fileName, int32_t size) {
    const unsigned long long registry = win::RegChangeCount();
    if (registry != kept.registry) {
        kept.paths.clear();
        kept.registry = registry;
    }
    for (const KeptPath& entry : kept.paths)
        if (entry.name == fileName && entry.size == size && IsFolder(entry.folder)) return entry.path;
    return std::nullopt;
}

// The library's answer; empty when it gives none (a failed lookup may leave the folder alone
// in the buffer, which is no settings file).
std::string LibraryPath(const char* fileName, int32_t size) {
    std::string path(static_cast<std::size_t>(size), '\0');
    bool found = false;
    if (win::HMODULE lib = win::LoadLibrary("QmTagLib.dll"); lib != 0) {
        if (auto* getIniPath = win::ProcAs<decltype(&GetIniPath)>(lib, "GetIniPath"))
            found = getIniPath(fileName, path.data(), size) == 1;
        win::FreeLibrary(lib);
    }
    path.resize(found ? path.find('\0') : 0);
    return path;
}

void Keep(KeptPaths& kept, const char* fileName, int32_t size, const std::string& path) {
    std::erase_if(kept.paths, [&](const KeptPath& entry) { return entry.name == fileName && entry.size == size; });
    kept.paths.push_back({fileName, size, path, path.substr(0, path.rfind('\\'))});
}

}  // namespace

char* ResolveIniPath(char* buffer, int32_t size, const char* fileName) {
    if (buffer == nullptr || fileName == nullptr || *fileName == '\0' || size <= 0) return buffer;
    KeptPaths& kept = Kept();
    std::lock_guard lock(kept.mutex);
    std::optional<std::string> path = KeptPathOf(kept, fileName, size);
    if (!path) {
        path = LibraryPath(fileName, size);
        if (!path->empty()) Keep(kept, fileName, size, *path);
    }
    BoundedCopy(buffer, path->empty() ? fileName : path->c_str(), static_cast<std::size_t>(size));
    return buffer;
}

}  // namespace qmprep
