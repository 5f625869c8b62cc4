#pragma once
// The library entry point every library of the system has (DllMain's contract): it keeps
// the instance handle as the module handle when a process or a thread attaches and
// always reports success. String resources and dialogs are tables inside each library,
// so nothing loads through the handle.
#include <atomic>
#include <cstdint>

namespace qmcommon {

constexpr uint32_t kProcessAttach = 1;
constexpr uint32_t kThreadAttach = 2;

// Stores the handle in `module` for process and thread attach; returns 1.
inline int32_t KeepModuleHandle(std::atomic<uint32_t>& module, uint32_t hInstance, uint32_t reason) {
    if (reason == kProcessAttach || reason == kThreadAttach) module = hInstance;
    return 1;
}

}  // namespace qmcommon

// Defines the library's DllMain export over a module handle of its own; the library's
// header of exports declares it.
#define QM_DEFINE_LIBRARY_ENTRY()                                                 \
    namespace {                                                                   \
    std::atomic<uint32_t> g_moduleHandle{0};                                      \
    }                                                                             \
    QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void*) { \
        return qmcommon::KeepModuleHandle(g_moduleHandle, hInstance, reason);     \
    }
