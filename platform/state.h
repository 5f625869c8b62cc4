#pragma once
// The layer caches what it reads from the environment (the drive map, the registry
// connection, the program folder). A test sandbox that changes the environment resets
// those caches through here.
#include <functional>

namespace win {

// Registers a function that drops one service's cached state.
void RegisterStateReset(std::function<void()> reset);

// Drops every service's cached state; the next call reads the environment anew.
void ResetPlatformState();

}  // namespace win
