#pragma once
// What the view reads of an element to lay out and draw it: the margins and justification
// in force, the font in force (with the revision styles when revisions are shown), the
// text colour and the script level.
#include "editor/core/stack_entry.h"
#include "platform/win_types.h"

namespace editor {

class TSGMLStack;

// The scaled margins of every enclosing element but the root, with the extra indents of
// tags whose margins are set, and the first justification found from the element out.
void ComputeIndentation(StackEntry& entry, int& indent, int& hanging, int& justification, double scale);

// The margins of the root element (the first entry's tag); zero for an empty list.
void GetRootMargins(const TSGMLStack& stack, int& left, int& right, int& justification, double scale);

// The font in force at the entry as a LOGFONT whose height is in points, by the element
// rule of tagformat/font_compose.h.
win::LOGFONTA GetLogFont(StackEntry& entry, bool showRevisions);

// The text colour in force: the ADD or DEL colour inside revisions, else the nearest
// element's own colour; black without one. `tagText` lets an end entry answer its own.
win::COLORREF GetTextColor(StackEntry& entry, bool tagText);

// Enclosing superscript elements less enclosing subscript elements.
int GetScriptLevel(StackEntry& entry);

}  // namespace editor
