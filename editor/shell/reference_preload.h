#pragma once
// The preload of the reference lists at the main frame's first idle moment: the chosen
// list and the supplemental list handed to the reference-list cache, or the question
// whether a missing list is to be tried again at the next start.
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"

namespace editor::shell {

// The reference-list cache of the main frame. Lists are read by the reference tools,
// which are not built yet: until then every load answers null and keeps nothing.
class RefListCache {
public:
    virtual ~RefListCache() = default;
    // Loads a list (kind 1 a master's or the supplemental list, 2 another), in the
    // background unless asked to wait; the list, or null.
    virtual const void* Load(const std::string& path, int kind, bool wait, bool force);
};

// With "Preload Reference File" on: the chosen list (lower-cased) and, unless it is the
// supplemental list, the supplemental list too go to the cache without waiting; a chosen
// list that is not set or missing asks string 211 and is forgotten in memory, and for
// good (groups 4 and 8 saved) when the answer is No.
void PreloadReferenceLists(EditorOptions& options, CQmTagLibDll& tagLib, RefListCache& cache);

}  // namespace editor::shell
