/*
 * Chooses fontconfig's configuration through the process environment, which programs started later
 * inherit.
 */
#include "platform/fonts.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace win {

namespace {

// A variable set to an empty text counts as unset, so it does not keep PinFonts from acting.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool PinFonts() {
    if (Named("FONTCONFIG_FILE") || Named("FONTCONFIG_PATH")) return false;
    const std::filesystem::path conf = ProgramHostFolder() / "fonts.conf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(conf, ec)) return false;
    return ::setenv("FONTCONFIG_FILE", conf.c_str(), 1) == 0;
}

}  // namespace win
