#pragma once
// Modules: binding libraries and their exports by name, as LoadLibrary and GetProcAddress
// do. A Windows system library name (kernel32, user32, shlwapi, ...) is a built-in module
// of this layer whose exports are the layer's functions under their Windows names; any
// other library "X.dll" is the host file "libX.so", found in the program folder for a bare
// name and in the named folder otherwise. Nothing else is searched (not the current
// folder, not LD_LIBRARY_PATH). Libraries are opened with RTLD_NOW | RTLD_LOCAL.
#include <filesystem>
#include <string_view>

#include "platform/win_types.h"

namespace win {

// The generic exported-function type; callers cast it to their own function type, or use
// ProcAs below.
using FARPROC = void (*)();

// LoadLibrary: the module of that name, loaded on first use and counted on each call, so
// loading it again gives the same handle. A name without extension is completed with
// ".dll"; names compare without case. 0 with ERROR_MOD_NOT_FOUND when no file of that
// name is there, ERROR_BAD_EXE_FORMAT when the file is there but does not load (a missing
// dependency included).
HMODULE LoadLibrary(const char* name);

// FreeLibrary: drops one count of a loaded module and unloads it at zero. Built-in modules
// and the executable stay, as the system's own libraries do on Windows.
BOOL FreeLibrary(HMODULE module);

// GetModuleHandle: the handle of a module already loaded, without counting it; a null name
// gives the executable's module. 0 with ERROR_MOD_NOT_FOUND when it is not loaded.
HMODULE GetModuleHandle(const char* name);

// GetProcAddress: the export of that name (compared with case) of the module itself; an
// export that only a library's dependency has is not found. Module 0 is the executable.
// Null with ERROR_PROC_NOT_FOUND, or ERROR_INVALID_HANDLE for an unknown module.
FARPROC GetProcAddress(HMODULE module, const char* name);

// GetProcAddress cast to the caller's function-pointer type.
template <class Fn>
Fn ProcAs(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

// The host file of a program file named by a Windows path: "X.exe" is the host file "X"
// and "X.dll" is "libX.so" in that folder, matched without case; other names as HostPath
// gives them.
std::filesystem::path ProgramFileHostPath(std::string_view winPath);

// The host file of a module: the library file, libQmPlatform.so for a built-in module,
// the executable for 0 and for GetModuleHandle(nullptr); empty for an unknown handle.
std::filesystem::path ModuleHostFile(HMODULE module);

}  // namespace win
