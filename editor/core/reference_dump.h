#pragma once
// A reference list as text in its sorted order, for comparing lists: a line
// "ORG\t<name>\t<abbreviation>" per organization, then "RID\t<key>\t<title>" per
// identifier, each ending in LF.
#include <string>

#include "editor/core/reference_list.h"

namespace editor {

std::string DumpReferenceList(const QmRef& list);

}  // namespace editor
