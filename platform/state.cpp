#include "platform/state.h"

#include <map>
#include <mutex>
#include <vector>

namespace win {

namespace {
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& CacheResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// The module resets by registration number; never destroyed, so that a library's state
// leaves it safely however late the library goes.
struct ModuleResets {
    std::map<unsigned long long, std::function<void()>> resets;
    unsigned long long next = 0;
};
ModuleResets& Modules() {
    static ModuleResets* modules = new ModuleResets;
    return *modules;
}

unsigned long long AddModuleReset(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    ModuleResets& modules = Modules();
    modules.resets.emplace(modules.next, std::move(reset));
    return modules.next++;
}
}  // namespace

void RegisterStateReset(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    CacheResets().push_back(std::move(reset));
}

// Runs a copy, so that a reset may register another.
void ResetPlatformState() {
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard lock(ResetMutex());
        copy = CacheResets();
    }
    for (auto& reset : copy) reset();
}

void RegisterModuleStateReset(std::function<void()> reset) { AddModuleReset(std::move(reset)); }

ModuleState::ModuleState(std::function<void()> reset) : id_(AddModuleReset(std::move(reset))) {}

ModuleState::~ModuleState() {
    std::lock_guard lock(ResetMutex());
    Modules().resets.erase(id_);
}

void ResetModuleState() {
    std::vector<unsigned long long> ids;
    {
        std::lock_guard lock(ResetMutex());
        for (const auto& entry : Modules().resets) ids.push_back(entry.first);
    }
    // A reset may register another, or unload a library whose resets then leave the
    // registry: each is looked up again before it runs, outside the lock.
    for (unsigned long long id : ids) {
        std::function<void()> reset;
        {
            std::lock_guard lock(ResetMutex());
            const auto found = Modules().resets.find(id);
            if (found == Modules().resets.end()) continue;
            reset = found->second;
        }
        reset();
    }
}

}  // namespace win
