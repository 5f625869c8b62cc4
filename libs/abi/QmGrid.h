#pragma once
// The exports of libQmGrid.so that printing binds by name: a grid made from a table's
// workbook block, printed one grid page at a time into the box the layout gives, and
// destroyed. The table fields of the scan state cross as GridTableState.
#include <cstdint>

#include "libs/abi/qmapi.h"

struct GridTableState {
    int32_t gridPage;     // the page of the grid to print next (0: no table in progress)
    int32_t headerRows;   // HEADERROWS, 0 to 4
    int32_t borders;      // BORDERS, 0 to 3
    int32_t borderStyle;  // BSTYLE, 0 to 2
    int32_t tableFontStep;
    const void* formats;  // tag format table, pointed at the grid's own while it works
    const void* add;
    const void* del;
    const void* srf;
    const void* rid;
    int32_t count;
};

QM_EXPORT void* QMAPI CreateGridFromBuffer(uint32_t hInstance, uint32_t hWnd, uint32_t hdc, const char* text,
                                           uint32_t format, int32_t columnTop, int32_t bottomDepth,
                                           int32_t left, int32_t rightDepth, int32_t bottom, int32_t startY,
                                           int32_t right, GridTableState* state);
// 0: the table goes on past the page; above 1: the y where it ended; 1 or less: an error.
// A nonzero flag lays the page out without drawing; it is set from the grid after it.
QM_EXPORT int32_t QMAPI PrintQMGrid(void* grid, int32_t page, int32_t* flag);
QM_EXPORT int32_t QMAPI DestroyQMGrid(void* grid);
