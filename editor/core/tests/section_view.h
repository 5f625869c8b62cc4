#pragma once
// A view for the section writer's tests: its strip settings as set, a line 420 pixels wide
// and every character measured as 7 pixels.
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
        return static_cast<int>(text.size()) * 7;
    }
    bool strip = true;
    bool lines = false;
};

}  // namespace editor_test
