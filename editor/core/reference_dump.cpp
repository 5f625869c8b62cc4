/*
 * Flattens a reference list into tab-separated text, organization by organization; the order is
 * whatever the list currently holds.
 */
#include "editor/core/reference_dump.h"

namespace editor {

std::string DumpReferenceList(const QmRef& list) {
    std::string text;
    for (const ORGRECORD& org : list.Organizations()) {
        text += "ORG\t" + org.name + "\t" + org.abbreviation + "\n";
        for (const KEYRECORD& key : org.keys) text += "RID\t" + key.key + "\t" + key.title + "\n";
    }
    return text;
}

}  // namespace editor
