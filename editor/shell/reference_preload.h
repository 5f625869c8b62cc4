#pragma once
// The preload of the reference lists at the main frame's first idle moment: the chosen
// list and the supplemental list handed to the reference-list cache, or the question
// whether a missing list is to be tried again at the next start.
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/ref_list_cache.h"

namespace editor::shell {

// With "Preload Reference File" on: the chosen list (lower-cased) and, unless it is the
// supplemental list, the supplemental list too go to the cache without waiting; a chosen
// list that is not set or missing asks string 211 and is forgotten in memory, and for
// good (groups 4 and 8 saved) when the answer is No.
void PreloadReferenceLists(EditorOptions& options, CQmTagLibDll& tagLib, RefListCache& cache);

}  // namespace editor::shell
