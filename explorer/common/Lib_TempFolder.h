#pragma once
// The explorer's scratch folders: a folder with a guaranteed amount of free space on its
// drive, taken from the system's temporary folder or a "temp" folder of a working
// directory, optionally a fresh, uniquely named sub-folder of its own.
#include <cstdint>
#include <string>

namespace Tools {

// The first candidate that qualifies: the system's temporary folder, then each working
// directory + "\temp\" in list order (made when missing, and removed again when it does
// not qualify). Empty when none does. minFree 0 or less asks for no free space.
std::string QMTempDir(std::int32_t minFree, bool makeUnique);

// The folder to use in the candidate: the candidate itself, or with makeUnique a new
// empty sub-folder named like a "qmt" temporary file; empty when the candidate does not
// exist, the folder cannot be made, or its drive has less than minFree bytes free.
std::string QMCheckTempDir(const std::string& candidate, std::int32_t minFree, bool makeUnique);

}  // namespace Tools
