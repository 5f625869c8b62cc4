#include <atomic>

#include "libs/abi/QmTagLib.h"

namespace {

constexpr uint32_t kProcessAttach = 1;
constexpr uint32_t kThreadAttach = 2;

// The module handle the entry point was given. The string resources are a table inside
// the library, so nothing loads through it; the entry point keeps its defined contract.
std::atomic<uint32_t> g_module{0};

}  // namespace

QM_EXPORT int32_t QMAPI DllMain(uint32_t hInstance, uint32_t reason, void* /*reserved*/) {
    if (reason == kProcessAttach || reason == kThreadAttach) g_module = hInstance;
    return 1;
}
