#pragma once
// The name of the running system as people know it, where Windows gives its product name.
#include <string>

namespace win {

// PRETTY_NAME of /etc/os-release (else of /usr/lib/os-release), unquoted, in Windows-1252;
// "Linux" when neither names one.
std::string SystemDisplayName();

}  // namespace win
