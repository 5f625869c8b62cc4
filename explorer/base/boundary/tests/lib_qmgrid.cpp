// A stand-in for libQmGrid.so with the export the explorer calls.
#include "libs/abi/qmapi.h"

#include <cstdint>

QM_EXPORT int32_t SaveTablesToXMLSpreadSheet(uint32_t hWnd, char*, char*, char*) {
    return hWnd == 0 ? 0 : 2;
}
