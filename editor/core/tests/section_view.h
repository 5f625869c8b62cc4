#pragma once
// A view for the section writer's tests: its strip settings as set, a line 420 pixels wide
// and every character measured as 7 pixels, or (rounded) as 6.5 pixels with each text's
// width rounded up, as a real font's widths do not add up over the cuts of a text.
#include <string_view>

#include "editor/core/document.h"

namespace editor_test {

class SectionView : public editor::CEditorView {
public:
    bool StripEmptyWhite() const override { return strip; }
    bool StripLines() const override { return lines; }
    int LineStart() const override { return 0; }
    int LineWidth() const override { return 420; }
    int MeasureText(std::string_view text, const editor::StackEntry*) override {
        const int size = static_cast<int>(text.size());
        return rounded ? (size * 13 + 1) / 2 : size * 7;
    }
    bool strip = true;
    bool rounded = false;
    bool lines = false;
};

}  // namespace editor_test
