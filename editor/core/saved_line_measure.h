#pragma once
// The scale at which a save lays out its soft line ends, one for every view and every run:
// each text is measured in its element's font at 96 pixels an inch, and the line is the
// 8.5-inch page less the root element's margins. So a file keeps its line ends whatever
// window, zoom or printer the editor had when it was saved.
#include <string_view>

#include "editor/core/font_set.h"
#include "platform/win_types.h"

namespace editor {

class StackEntry;
class TSGMLStack;

class SavedLineMeasure {
public:
    SavedLineMeasure();
    ~SavedLineMeasure();
    SavedLineMeasure(const SavedLineMeasure&) = delete;
    SavedLineMeasure& operator=(const SavedLineMeasure&) = delete;

    // The line width in pixels for the document's root margins.
    static int LineWidth(const TSGMLStack& document);
    // The width of the text in pixels in the font in force at the entry (the body font
    // without one).
    int Measure(std::string_view text, const StackEntry* fontEntry);

private:
    win::HFONT FontFor(const StackEntry& entry);

    win::HDC dc_ = 0;
    win::HFONT selected_ = 0;  // the font last selected into the context, kept while measuring
    FontSet fonts_;
};

}  // namespace editor
