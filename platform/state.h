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

// Registers a function that puts one module's program-wide values back to their first values.
// Only a test sandbox runs these, when a test case starts and ends, so that the cases of one
// test program share no state; a change of the environment (the drive map) leaves them alone.
// For code that is never unloaded (a program's own); a library uses ModuleState.
void RegisterModuleStateReset(std::function<void()> reset);

// A module reset held beside a library's state (a table, a flag, a cache of a run) for as
// long as the library is loaded: unloading the library takes the reset out again, so no
// reset outlives its code.
class ModuleState {
public:
    explicit ModuleState(std::function<void()> reset);
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

private:
    unsigned long long id_;
};

// Runs every registered module reset, in the order of registration.
void ResetModuleState();

}  // namespace win
