#include "platform/state.h"

#include <mutex>
#include <vector>

namespace win {

namespace {
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
using Resets = std::vector<std::function<void()>>;
Resets& CacheResets() {
    static Resets resets;
    return resets;
}
Resets& ModuleResets() {
    static Resets resets;
    return resets;
}

void Register(Resets& resets, std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    resets.push_back(std::move(reset));
}

// Runs a copy, so that a reset may register another.
void RunAll(const Resets& resets) {
    Resets copy;
    {
        std::lock_guard lock(ResetMutex());
        copy = resets;
    }
    for (auto& reset : copy) reset();
}
}  // namespace

void RegisterStateReset(std::function<void()> reset) { Register(CacheResets(), std::move(reset)); }

void ResetPlatformState() { RunAll(CacheResets()); }

void RegisterModuleStateReset(std::function<void()> reset) { Register(ModuleResets(), std::move(reset)); }

void ResetModuleState() { RunAll(ModuleResets()); }

}  // namespace win
