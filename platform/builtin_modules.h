#pragma once
// The Windows system libraries that LoadLibrary finds inside this layer: per library its
// file name and its exports, each one a Windows name and the layer's function that keeps
// that behaviour with the Windows argument list.
#include <span>

#include "platform/modules.h"

namespace win {

struct BuiltinExport {
    const char* name;  // the exported Windows name, "GetPrivateProfileStringA"
    FARPROC proc;
};

struct BuiltinModule {
    const char* fileName;  // "kernel32.dll"
    std::span<const BuiltinExport> exports;
};

// Every built-in module, in no particular order.
std::span<const BuiltinModule> BuiltinModules();

}  // namespace win
