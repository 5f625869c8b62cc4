#pragma once
// The exports of libQmGrid.so: a grid made from a table's workbook block, printed one grid
// page at a time into the box the layout gives, and destroyed (printing binds these by
// name); a file's tables saved as spreadsheet files (the explorer). The table fields of
// the printing library's scan state cross as GridTableState.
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
    const void* stack;  // the printing library's open elements (a tagformat::FormatStack), read only
};

QM_EXPORT void* QMAPI CreateGridFromBuffer(uint32_t hInstance, uint32_t hWnd, uint32_t hdc, const char* text,
                                           uint32_t format, int32_t columnTop, int32_t bottomDepth, int32_t left,
                                           int32_t rightDepth, int32_t bottom, int32_t startY, int32_t right,
                                           GridTableState* state);
// 0: the table goes on past the page; above 1: the y where it ended; 1 or less: an error.
// A nonzero flag lays the page out without drawing; it is set from the grid after it.
QM_EXPORT int32_t QMAPI PrintQMGrid(void* grid, int32_t page, int32_t* flag);
QM_EXPORT int32_t QMAPI DestroyQMGrid(void* grid);

// A grid read from a spreadsheet file (no options record).
QM_EXPORT void* QMAPI CreateGridFromFile(uint32_t hInstance, uint32_t hWnd, uint32_t hdc, const char* path,
                                         uint32_t format, int32_t columnTop, int32_t bottom, int32_t bottomDepth,
                                         int32_t left, int32_t rightDepth, int32_t startY, int32_t right);
// Lays a grid out for printing in the box given in points; `measureOnly` draws nothing.
QM_EXPORT void QMAPI SetUpGrid(uint32_t hdc, void* grid, uint32_t format, int32_t columnTop, int32_t bottomDepth,
                               int32_t left, int32_t rightDepth, int32_t bottom, int32_t startY, int32_t right,
                               int32_t measureOnly);
// Saves each table of the file as "<folder>\<file>_T%03d_%05d_%05d.xml": the number of
// tables found; 0 for a missing argument or a file name that is not a bare name.
QM_EXPORT int32_t QMAPI SaveTablesToXMLSpreadSheet(uint32_t hWnd, const char* fileOnly, const char* path,
                                                   const char* folder);
// One table's spreadsheet file: 1, or 0 when it could not be made.
QM_EXPORT int32_t QMAPI CreateGridsSaveSpreadSheets(uint32_t hWnd, int32_t table, GridTableState* state,
                                                    const char* text, const char* fileOnly, const char* folder);
// The font-family callback of the tag format module.
QM_EXPORT int32_t QMAPI EnumFontFamProc(const void* logFont, const void* metric, uint32_t fontType, intptr_t owner);
