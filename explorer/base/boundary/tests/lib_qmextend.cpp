// A stand-in for libQMExtend.so with the exports the explorer calls.
#include "libs/abi/QMExtend.h"
#include "libs/abi/qmapi.h"

#include <cstdint>

QM_EXPORT int32_t DownloadURLToFile(const char*, const char*) { return 0; }
QM_EXPORT int32_t QMGetTickCount32() { return 123456; }
QM_EXPORT int32_t ZeroFile(const char* name) { return name != nullptr && name[0] != '\0'; }
