#pragma once
// Formatted tables in printed files: the TAB element's workbook block handed to the grid
// library, placed between the margins with the element's attributes, carried over page
// breaks, and the layout's scan state kept intact across the grid's calls.
#include "libs/abi/QmGrid.h"
#include "libs/print/tagged_layout.h"
#include "platform/win_types.h"

namespace qmprint {

// The grid library's three functions; a missing one makes every table an error.
struct TableGrid {
    decltype(&CreateGridFromBuffer) create = nullptr;
    decltype(&PrintQMGrid) print = nullptr;
    decltype(&DestroyQMGrid) destroy = nullptr;
    uint32_t instance = 0;  // the printing library's module
};

// The functions of a loaded grid library (none for 0).
TableGrid TableGridOf(win::HMODULE grid);

// Prints the table of the request (its "<TAB" token at tagPosition): above 1 the y where it
// ended, 0 it goes on past the page, -1 an error.
int PrintTable(TableRequest& request, win::HDC dc, const TableGrid& grid);

// Destroys a grid left in progress and resets the table fields.
void ReleaseTable(TagScanState& state, const TableGrid& grid);

}  // namespace qmprint
