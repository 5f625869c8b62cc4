#include "editor/core/reference_list.h"

#include <algorithm>

#include "platform/cp1252.h"

namespace editor {

namespace {

bool LessNoCase(const std::string& a, const std::string& b) {
    return win::LowerCase(a) < win::LowerCase(b);
}

}  // namespace

KEYRECORD& ORGRECORD::AddKey(const KEYRECORD& record) {
    keys.push_back(record);
    return keys.back();
}

QmRef::QmRef(const std::string& path, int reserve) : path_(win::LowerCase(path)) {
    organizations_.reserve(static_cast<std::size_t>(std::max(reserve, 0)));
}

ORGRECORD& QmRef::AddOrganization(const ORGRECORD& record) {
    organizations_.push_back(record);
    return organizations_.back();
}

void QmRef::Sort() {
    organizations_.shrink_to_fit();
    std::sort(organizations_.begin(), organizations_.end(),
              [](const ORGRECORD& a, const ORGRECORD& b) { return LessNoCase(a.name, b.name); });
    for (ORGRECORD& org : organizations_) {
        std::sort(org.keys.begin(), org.keys.end(),
                  [](const KEYRECORD& a, const KEYRECORD& b) { return LessNoCase(a.key, b.key); });
    }
}

}  // namespace editor
