#pragma once
// Fault-injection points, so tests can make a write fail at a chosen step instead of
// racing a sleep. A child process arms points from QM_FAULT ("name" or "name:N", several
// separated by commas): the point fails on its N-th hit (1 when N is left out).
#include <string_view>

namespace win::fault {

// Arms a point to fire on its n-th hit from now (n >= 1). Re-arming replaces the count.
void Arm(std::string_view point, int n = 1);

// Arms a point to fire on every hit from now until Clear, as a resource that stays short.
void ArmAlways(std::string_view point);

// Disarms every point.
void Clear();

// Called by the layer at a point; true when the point fires now. A point that fired
// with the action "exit" ("name:N:exit" in QM_FAULT) ends the process at once instead.
bool Fire(std::string_view point);

}  // namespace win::fault
