#pragma once
// The files a conversion to Word takes from one of the explorer's lists.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/base/ExplorerViews.h"

namespace MainWindow {

// Fills result with the list's selected items (all of them when all is set): under the tag
// "Word Files" its Word documents as shown, under "Sections" its sections with ".sec"
// appended, nothing under any other tag. 0 when none was taken, else 1 for sections and 5
// for Word documents.
std::int16_t GetWQUILLConverts(const ExplorerList& view, std::vector<std::string>& result, bool all);

}  // namespace MainWindow
