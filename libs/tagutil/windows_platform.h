#pragma once
// The platform numbers GetWindowsPlatform answers with.
#include <cstdint>

namespace tagutil {

inline constexpr int32_t kPlatform9x = 1;
inline constexpr int32_t kPlatformNT = 2;

}  // namespace tagutil
