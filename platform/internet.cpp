/*
 * Answers both connection questions from one check, which obeys QM_NETWORK first and otherwise
 * looks through the network interfaces.
 */
#include "platform/internet.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>

namespace win {

namespace {

constexpr DWORD kErrorNotConnected = 2250;

bool InterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    // Stops at the first match. ifa_addr can be null for an entry without an address, and such an
    // entry does not count; `list` stays at the head, which freeifaddrs needs.
    for (ifaddrs* entry = list; entry != nullptr && !up; entry = entry->ifa_next)
        up = entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
    freeifaddrs(list);
    return up;
}

bool Connected() {
    const char* forced = std::getenv("QM_NETWORK");
    if (forced != nullptr && std::strcmp(forced, "offline") == 0) return false;
    // Other values, even "Online", fall through to the interfaces.
    if (forced != nullptr && std::strcmp(forced, "online") == 0) return true;
    return InterfaceUp();
}

}  // namespace

BOOL InternetGetConnectedState(DWORD* flags, DWORD) {
    const bool connected = Connected();
    if (flags != nullptr) *flags = connected ? INTERNET_CONNECTION_LAN : 0;
    return connected ? TRUE : FALSE;
}

DWORD InternetAttemptConnect(DWORD) { return Connected() ? 0 : kErrorNotConnected; }

}  // namespace win
