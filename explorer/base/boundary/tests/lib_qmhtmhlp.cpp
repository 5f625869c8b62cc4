// A stand-in for libQmHtmHlp.so with the export the explorer calls.
#include "libs/abi/qmapi.h"

#include <cstdint>

QM_EXPORT int32_t QmCallRoboHelp(int32_t, char*, int32_t uCommand, int32_t, int32_t) { return uCommand; }
