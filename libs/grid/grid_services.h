#pragma once
// The grid library's scan of a file for its tables, each handed on to be saved as a
// spreadsheet file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "libs/abi/QmGrid.h"

namespace qmgrid {

constexpr int kMaxTables = 1000;

// An integer attribute of a TAB start tag (the text up to its first ">"), its value quoted
// or bare; the default when it is missing or outside minimum..maximum.
int GetIntAttribute(std::string_view tag, std::string_view name, int fallback, int minimum, int maximum);

// Whether a file name has no folder in it (no separator, drive or "..").
bool IsBareFileName(std::string_view name);

using SaveTable = std::function<int32_t(int table, GridTableState& state, const std::string& text, const char* fileOnly,
                                        const char* folder)>;

// Reads the file at `path` and hands each table's workbook block on, numbered from 1: the
// number of "<TAB" found (at most 1,000; one without "</WBK>" counted and ending the scan);
// 0 for a missing argument, a name that is not bare, or a file that cannot be read.
int32_t SaveTables(const char* fileOnly, const char* path, const char* folder, const SaveTable& save);

}  // namespace qmgrid
