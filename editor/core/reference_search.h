#pragma once
// Looking a reference identifier up in a reference list.
#include <string_view>

#include "editor/core/reference_list.h"

namespace editor {

// The first identifier equal to `rid` without case, in the organizations in their order,
// and its organization; `count`, when given, receives the number of equal identifiers in
// the whole list (0 when none). Null for none or an empty RID.
const KEYRECORD* FindReference(const QmRef& list, std::string_view rid, const ORGRECORD** organization,
                               int* count);

}  // namespace editor
