#pragma once
// WinINet's connection state: whether the machine is connected and how. Here a machine is
// connected when a network interface other than loopback is up; there is no modem
// connection. QM_NETWORK=offline or online overrides what the interfaces say.
#include "platform/win_types.h"

namespace win {

constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;

// InternetGetConnectedState: TRUE with INTERNET_CONNECTION_LAN in `flags` when connected,
// FALSE with the flags 0 otherwise.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

// InternetAttemptConnect: 0 (ERROR_SUCCESS) when connected, ERROR_NOT_CONNECTED otherwise.
DWORD InternetAttemptConnect(DWORD reserved);

}  // namespace win
