// A stand-in for libQmHtmHlp.so with the export the explorer calls.
#include "libs/abi/QmHtmHlp.h"
#include "libs/abi/qmapi.h"

#include <cstdint>

QM_EXPORT int32_t QmCallRoboHelp(uint32_t, const char*, uint32_t uCommand, uint32_t, int32_t) {
    return static_cast<int32_t>(uCommand);
}
