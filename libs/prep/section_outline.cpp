/*
 * Holds the numbering mode and subpart index of the section in hand and hands the index to the
 * checks as a flat list of views.
 */
#include "libs/prep/section_outline.h"

#include <vector>

#include "libs/prep/renumber.h"
#include "libs/prep/subpart_index.h"
#include "platform/state.h"

namespace qmprep {
namespace {

std::vector<IndexEntryView>& Views() {
    static std::vector<IndexEntryView> views;
    static const win::ModuleState reset([] { views = {}; });
    return views;
}

}  // namespace

SectionNumbering BeginSectionNumbering(const char* text, uint32_t option) {
    OutlineNumberState& state = NumberState();
    StartNumbering(state, text, option);
    return {state.mode, state.enabled != 0};
}

void RenumberParagraphs(SectionBuffer& section) { RenumberSection(section, NumberState()); }

// The views borrow their labels from the index and their positions from the text block, so an edit
// that shifts or reallocates the text leaves them stale until this runs again.
void BuildIndex(SectionBuffer& section) {
    BuildSubpartIndex(section, NumberState(), Index());
    Views().clear();
    for (const SubpartEntry& entry : Index().entries)
        Views().push_back({section.text + entry.offset, entry.label.c_str(), entry.level});
}

void FreeIndex() {
    Views().clear();
    FreeSubpartIndex(Index());
}

IndexView CurrentIndex() { return Views(); }

}  // namespace qmprep
