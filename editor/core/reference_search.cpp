/*
 * Finds an identifier by scanning every key in turn, so unlike QmRef::FindReference it does not
 * depend on the list being sorted, and it compares the RID untrimmed.
 */
#include "editor/core/reference_search.h"

#include "platform/cp1252.h"

namespace editor {

const KEYRECORD* FindReference(const QmRef& list, std::string_view rid, const ORGRECORD** organization,
                               int* count) {
    if (count != nullptr) *count = 0;
    if (rid.empty()) return nullptr;
    const KEYRECORD* first = nullptr;
    for (const ORGRECORD& org : list.Organizations()) {
        for (const KEYRECORD& key : org.keys) {
            if (!win::EqualNoCase(key.key, rid)) continue;
            if (first == nullptr) {
                first = &key;
                if (organization != nullptr) *organization = &org;
            }
            if (count != nullptr) ++*count;
        }
        // A count needs the whole list; without one, later organizations cannot change the result.
        if (first != nullptr && count == nullptr) break;
    }
    return first;
}

}  // namespace editor
