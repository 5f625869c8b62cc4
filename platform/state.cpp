#include "platform/state.h"

#include <mutex>
#include <vector>

namespace win {

namespace {
std::mutex& ResetMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterStateReset(std::function<void()> reset) {
    std::lock_guard lock(ResetMutex());
    Resets().push_back(std::move(reset));
}

void ResetPlatformState() {
    std::vector<std::function<void()>> copy;
    {
        std::lock_guard lock(ResetMutex());
        copy = Resets();
    }
    for (auto& reset : copy) reset();
}

}  // namespace win
