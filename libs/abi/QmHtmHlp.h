#pragma once
// The export of libQmHtmHlp.so, the help library, that the editor binds by name.
#include <cstdint>

#include "libs/abi/qmapi.h"

QM_EXPORT int32_t QMAPI QmCallRoboHelp(uint32_t hWnd, const char* helpFile, uint32_t command,
                                       uint32_t data, int32_t browser);
