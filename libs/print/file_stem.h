#pragma once
// The stem of a file name: the name up to its last point.
#include <cstddef>
#include <string>

namespace qmprint {

// The name up to its last point; the whole name when it has none.
inline std::string StemOf(const std::string& name) {
    const std::size_t point = name.find_last_of('.');
    return point == std::string::npos ? name : name.substr(0, point);
}

}  // namespace qmprint
