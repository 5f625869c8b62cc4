#pragma once
// The fonts a view or a save's line measure makes for font records: each record's font is
// made once and deleted with the set. A lookup compares the records' bytes, so it builds
// no key: it runs for every measured text and every display run.
#include <map>

#include "platform/win_types.h"

namespace editor {

class FontSet {
public:
    FontSet() = default;
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font of the record, the system font when none can be made.
    win::HFONT For(const win::LOGFONTA& record);

private:
    struct RecordLess {
        bool operator()(const win::LOGFONTA& a, const win::LOGFONTA& b) const;
    };
    std::map<win::LOGFONTA, win::HFONT, RecordLess> fonts_;
};

}  // namespace editor
