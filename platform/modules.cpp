#include "platform/modules.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/builtin_modules.h"
#include "platform/cp1252.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/state.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// What a module handle stands for: a built-in export table, or a library (or the
// executable) opened with dlopen. Permanent modules are never unloaded.
struct Module : HandleObject {
    const BuiltinModule* builtin = nullptr;
    void* dl = nullptr;
    const link_map* map = nullptr;
    fs::path host;
    bool permanent = false;
    int refs = 1;
    ~Module() override {
        if (dl != nullptr && !permanent) ::dlclose(dl);
    }
};

// Loaded modules by identity: a built-in module's file name, or a library's canonical
// host path (which always begins with "/"). Recursive, since a library's initialisers
// may load libraries in turn.
struct Registry {
    std::recursive_mutex mutex;
    std::map<std::string, HMODULE> byKey;
    // Loaded libraries by the folded bare name they were loaded under ("qmtaglib.dll"): a
    // bare name of a loaded library stands for it, as on Windows, without the program
    // folder being looked at again until a reset of the platform's state (which may name
    // another program folder).
    std::map<std::string, HMODULE> byBareName;
    HMODULE executable = 0;
};

fs::path ExecutableFile() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

const link_map* LinkMapOf(void* dl) {
    link_map* map = nullptr;
    return ::dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

HMODULE Register(Registry& r, const std::string& key, std::shared_ptr<Module> m) {
    HMODULE h = AddHandle(HandleKind::Module, std::move(m));
    r.byKey[key] = h;
    return h;
}

// The registry with the executable's module in it. Never destroyed: modules stay loaded
// until the process ends.
Registry* NewRegistry() {
    auto* r = new Registry;
    auto exe = std::make_shared<Module>();
    exe->dl = ::dlopen(nullptr, RTLD_NOW);
    exe->map = LinkMapOf(exe->dl);
    exe->host = ExecutableFile();
    exe->permanent = true;
    r->executable = Register(*r, exe->host.string(), exe);
    RegisterStateReset([r] {
        std::lock_guard lock(r->mutex);
        r->byBareName.clear();
    });
    return r;
}

Registry& TheRegistry() {
    static Registry* r = NewRegistry();
    return *r;
}

std::shared_ptr<Module> FindModule(HMODULE module) {
    if (module == 0) module = TheRegistry().executable;
    return FindHandleAs<Module>(HandleKind::Module, module);
}

HMODULE Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

BOOL Refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Splits a Windows file name into its folder part (through the last separator, or the
// drive of "C:name") and its leaf.
std::pair<std::string, std::string> SplitLeaf(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/");
    if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') cut = 1;
    if (cut == std::string_view::npos) return {std::string(), std::string(name)};
    return {std::string(name.substr(0, cut + 1)), std::string(name.substr(cut + 1))};
}

// A built-in module answers to its file name and to its name without extension.
const BuiltinModule* FindBuiltin(std::string_view name) {
    for (const BuiltinModule& m : BuiltinModules()) {
        std::string_view file = m.fileName;
        if (EqualNoCase(name, file) || EqualNoCase(name, file.substr(0, file.rfind('.')))) return &m;
    }
    return nullptr;
}

fs::path PlatformLibraryFile() {
    Dl_info info{};
    std::error_code ec;
    if (::dladdr(reinterpret_cast<void*>(&PlatformLibraryFile), &info) == 0) return {};
    return fs::canonical(info.dli_fname, ec);
}

HMODULE BuiltinHandle(const BuiltinModule& b) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.byKey.find(b.fileName); it != r.byKey.end()) return it->second;
    auto m = std::make_shared<Module>();
    m->builtin = &b;
    m->host = PlatformLibraryFile();
    m->permanent = true;
    return Register(r, b.fileName, m);
}

// A library's file name: one without extension is completed with ".dll".
std::string CompletedLeaf(std::string leaf) {
    if (leaf.find('.') == std::string::npos) leaf += ".dll";
    return leaf;
}

// The canonical host file a library name stands for, empty when there is none: a bare
// name lies in the program folder.
fs::path LibraryFile(std::string_view name) {
    auto [folder, leaf] = SplitLeaf(name);
    if (folder.empty()) folder = ProgramFolder() + "\\";
    leaf = CompletedLeaf(std::move(leaf));
    std::error_code ec;
    fs::path file = ProgramFileHostPath(folder + leaf);
    if (file.empty() || !fs::is_regular_file(file, ec)) return {};
    return fs::canonical(file, ec);
}

// The key of a bare library name (no folder part), completed as LibraryFile completes it
// and folded; empty for a name with a folder.
std::string BareNameKey(std::string_view name) {
    auto [folder, leaf] = SplitLeaf(name);
    return folder.empty() ? FoldCase(CompletedLeaf(std::move(leaf))) : std::string();
}

// The library loaded under this bare name, its count raised; 0 when none is.
HMODULE AgainByBareName(const std::string& bare) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.byBareName.find(bare);
    if (it == r.byBareName.end()) return 0;
    if (auto m = FindModule(it->second); m && !m->permanent) ++m->refs;
    return it->second;
}

HMODULE OpenLibrary(const fs::path& file) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.byKey.find(file.string()); it != r.byKey.end()) {
        if (auto m = FindModule(it->second); m && !m->permanent) ++m->refs;
        return it->second;
    }
    void* dl = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (dl == nullptr) return Fail(ERROR_BAD_EXE_FORMAT);
    auto m = std::make_shared<Module>();
    m->dl = dl;
    m->map = LinkMapOf(dl);
    m->host = file;
    return Register(r, file.string(), m);
}

FARPROC BuiltinExportOf(const BuiltinModule& b, const char* name) {
    for (const BuiltinExport& e : b.exports)
        if (std::strcmp(e.name, name) == 0) return e.proc;
    return nullptr;
}

// The symbol when it is defined in the module itself, not in one of its dependencies.
FARPROC OwnSymbol(const Module& m, const char* name) {
    void* sym = ::dlsym(m.dl, name);
    Dl_info info{};
    link_map* owner = nullptr;
    if (sym == nullptr || ::dladdr1(sym, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        owner != m.map)
        return nullptr;
    return reinterpret_cast<FARPROC>(sym);
}

}  // namespace

fs::path ProgramFileHostPath(std::string_view winPath) {
    auto [folder, leaf] = SplitLeaf(winPath);
    if (EndsWithNoCase(leaf, ".dll")) return HostPath(folder + "lib" + leaf.substr(0, leaf.size() - 4) + ".so");
    if (EndsWithNoCase(leaf, ".exe")) return HostPath(folder + leaf.substr(0, leaf.size() - 4));
    return HostPath(winPath);
}

HMODULE LoadLibrary(const char* name) {
    if (name == nullptr || *name == '\0') return Fail(ERROR_INVALID_PARAMETER);
    if (const BuiltinModule* b = FindBuiltin(name)) return BuiltinHandle(*b);
    const std::string bare = BareNameKey(name);
    if (!bare.empty())
        if (HMODULE loaded = AgainByBareName(bare); loaded != 0) return loaded;
    fs::path file = LibraryFile(name);
    if (file.empty()) return Fail(ERROR_MOD_NOT_FOUND);
    const HMODULE module = OpenLibrary(file);
    if (module != 0 && !bare.empty()) {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        r.byBareName.try_emplace(bare, module);
    }
    return module;
}

BOOL FreeLibrary(HMODULE module) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<Module> m = module == 0 ? nullptr : FindModule(module);
    if (!m) return Refuse(ERROR_INVALID_HANDLE);
    if (!m->permanent && --m->refs == 0) {
        r.byKey.erase(m->host.string());
        std::erase_if(r.byBareName, [&](const auto& entry) { return entry.second == module; });
        RemoveHandle(HandleKind::Module, module);
    }
    return TRUE;
}

HMODULE GetModuleHandle(const char* name) {
    Registry& r = TheRegistry();
    if (name == nullptr) return r.executable;
    if (const BuiltinModule* b = FindBuiltin(name)) return BuiltinHandle(*b);
    fs::path file = LibraryFile(name);
    std::lock_guard lock(r.mutex);
    auto it = file.empty() ? r.byKey.end() : r.byKey.find(file.string());
    return it == r.byKey.end() ? Fail(ERROR_MOD_NOT_FOUND) : it->second;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    std::shared_ptr<Module> m = FindModule(module);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    FARPROC proc = name == nullptr ? nullptr : m->builtin ? BuiltinExportOf(*m->builtin, name) : OwnSymbol(*m, name);
    if (proc == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
    return proc;
}

fs::path ModuleHostFile(HMODULE module) {
    std::shared_ptr<Module> m = FindModule(module);
    return m ? m->host : fs::path();
}

}  // namespace win
