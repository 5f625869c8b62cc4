#pragma once
// The TrueType faces of the screen, as the Fonts dialog offers them and the tag
// definitions resolve face names: at most 500 font records, each owned by the list.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/win_types.h"
#include "platform/window.h"  // LPARAM

namespace editor {

class FontFaceList {
public:
    static constexpr std::size_t kMaxFaces = 500;

    // Enumerates the font families of the screen.
    FontFaceList();

    std::size_t Count() const { return faces_.size(); }
    // The entry's face name, or null past the count.
    const char* GetFaceName(std::size_t index) const;
    // A copy of the first entry whose face equals the name ignoring case, else of the first
    // entry; an empty list (no TrueType face installed) gives a plain "Courier New".
    win::LOGFONTA GetLogFont(std::string_view face) const;

    // The enumeration's callback: a family counts when its pitch-and-family byte is 4 or
    // it is a TrueType font; 0 stops at the 500th.
    static int Enumerate(const win::LOGFONTA* font, const win::TEXTMETRICA* metric, win::DWORD type, win::LPARAM list);

private:
    std::vector<std::unique_ptr<win::LOGFONTA>> faces_;
};

}  // namespace editor
