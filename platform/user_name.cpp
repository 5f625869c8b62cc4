/*
 * Gives the login name in the Windows calling style: the caller passes a buffer and its size, and
 * the size comes back as the bytes written or needed.
 */
#include "platform/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/last_error.h"

namespace win {

namespace {

// The login name of the effective user, else of $USER.
std::string LoginName() {
    std::vector<char> scratch(4096);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings lie in scratch, so the name is copied into the result before scratch is
    // destroyed.
    if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found != nullptr)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user == nullptr ? std::string() : user;
}

}  // namespace

BOOL GetUserName(LPSTR buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string name = Utf8ToCp1252(LoginName());
    // The count includes the closing null: a four-letter name needs 5, and a size of 4 fails.
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    if (buffer == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}

}  // namespace win
