#pragma once
// The maker's web host: every address on it is built from the setting "Settings"/"Web Host"
// and a path.
#include <string>

namespace Support {

// The setting "Settings"/"Web Host"; without it QM_WEB_HOST, else the maker's own host.
std::string WebHost();

// The address of a page on the web host, empty when the host is no http or https address.
std::string WebPageAddress(const std::string& path);

}  // namespace Support
