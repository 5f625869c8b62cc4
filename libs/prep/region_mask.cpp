#include "libs/prep/region_mask.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "platform/state.h"

namespace qmprep {
namespace {

constexpr unsigned char kHidden = 0x80;
constexpr unsigned char kMaskedOpen = '[' | kHidden;
constexpr unsigned char kMaskedClose = ']' | kHidden;
// The characters the region walk stops at: "<", the brackets and the masked brackets.
constexpr char kWalkStops[] = {'<', '[', ']', static_cast<char>(kMaskedOpen), static_cast<char>(kMaskedClose), '\0'};

// For each opening tag, a stack of maskings; each masking lists, for every character the
// unmasking walk will meet inside a region, whether the masking set its bit.
std::map<std::string, std::vector<std::vector<bool>>>& Maskings() {
    static std::map<std::string, std::vector<std::vector<bool>>> maskings;
    static const win::ModuleState reset([] { maskings = {}; });
    return maskings;
}

// Walks the regions of the text: `visit` gets each character inside a region that is a
// "<", a bracket or a masked bracket; the region tags themselves only change the depth.
// The closing tag is compared over the opening tag's length ("</DEL" for "<DEL>"). Nothing
// before the first opening tag is inside a region, so the walk starts there.
template <class Visit>
void WalkRegions(char* text, const char* openTag, const char* closeTag, Visit&& visit) {
    const std::size_t openLength = std::strlen(openTag);
    const std::size_t closeLength = std::min(openLength, std::strlen(closeTag));
    char* first = std::strstr(text, openTag);
    if (first == nullptr) return;
    int depth = 0;
    for (char* at = std::strpbrk(first, kWalkStops); at != nullptr; at = std::strpbrk(at + 1, kWalkStops)) {
        if (*at == openTag[0] && std::strncmp(at, openTag, openLength) == 0) {
            ++depth;
        } else if (depth > 0 && (closeLength == 0 || *at == closeTag[0]) &&
                   std::strncmp(at, closeTag, closeLength) == 0) {
            --depth;
        } else if (depth > 0) {
            visit(at);
        }
    }
}

void Hide(char* at) { *at = static_cast<char>(static_cast<unsigned char>(*at) | kHidden); }

void Show(char* at) { *at = static_cast<char>(static_cast<unsigned char>(*at) & ~kHidden); }

}  // namespace

void MaskRegion(char* text, const char* openTag, const char* closeTag) {
    if (text == nullptr || openTag == nullptr || closeTag == nullptr || *openTag == '\0') return;
    std::vector<bool> set;
    WalkRegions(text, openTag, closeTag, [&](char* at) {
        const auto c = static_cast<unsigned char>(*at);
        if (c == '[' || c == ']') {
            Hide(at);
            set.push_back(true);
        } else if (c == '<' && at[1] != '\0' && TagNumber(at) != 0) {
            Hide(at + 1);
            set.push_back(true);
        } else {
            set.push_back(false);
        }
    });
    Maskings()[openTag].push_back(std::move(set));
}

void UnmaskRegion(char* text, const char* openTag, const char* closeTag) {
    if (text == nullptr || openTag == nullptr || closeTag == nullptr || *openTag == '\0') return;
    std::vector<bool> set;
    if (auto found = Maskings().find(openTag); found != Maskings().end() && !found->second.empty()) {
        set = std::move(found->second.back());
        found->second.pop_back();
    }
    std::size_t seen = 0;
    WalkRegions(text, openTag, closeTag, [&](char* at) {
        const bool masked = seen < set.size() ? set[seen] : true;
        ++seen;
        if (!masked) return;
        if (*at == '<') {
            if (at[1] != '\0') Show(at + 1);
        } else {
            Show(at);
        }
    });
}

void ClearRegionMasks() { Maskings().clear(); }

}  // namespace qmprep
