/*
 * Each call reads Support.ini afresh from the program folder, with no caching, so an edit to the
 * file shows on the next call; values are cut at 511 characters.
 */
#include "explorer/support/SupportContact.h"

#include "explorer/base/StartupGlobals.h"
#include "platform/profile.h"

namespace Support {

namespace {

constexpr int kValueSize = 512;

}  // namespace

std::string SupportValue(const std::string& key) {
    const std::string file = Startup::Globals().sProgramFolder + "\\Support.ini";
    char value[kValueSize] = {};
    win::GetPrivateProfileString("Support", key.c_str(), "", value, sizeof value, file.c_str());
    return value;
}

}  // namespace Support
