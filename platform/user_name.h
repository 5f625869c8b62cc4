#pragma once
// The name of the user the program runs as, as GetUserName gives it.
#include "platform/win_types.h"

namespace win {

// GetUserName: the login name of the process's user into the buffer, NUL-terminated; the
// size (in and out) counts the NUL. FALSE with ERROR_INSUFFICIENT_BUFFER and the size needed
// when the buffer is too short.
BOOL GetUserName(LPSTR buffer, DWORD* size);

}  // namespace win
