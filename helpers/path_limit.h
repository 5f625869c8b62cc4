#pragma once
// The longest path the helpers handle: 260 characters with the terminator, as Windows
// counts a full path.
#include <cstddef>

namespace helpers {

inline constexpr std::size_t kMaxPath = 260;

}  // namespace helpers
