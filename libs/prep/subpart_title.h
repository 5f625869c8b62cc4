#pragma once
// The readers of subpart titles that numbering, renumbering and conversion share.
#include <cstddef>
#include <string>

namespace qmprep {

constexpr std::size_t kTitleSize = 300;
constexpr const char* kPlaceholderTitle = "[Enter Appropriate Subpart Title Here]";

// The "<TTL>" of the title of the Part (kind 1) or subpart (kind 2) whose opening tag is at
// `tag`, with its text in `out` (kTitleSize bytes); null (out empty) when the element has
// no closing tag, or no title before its first nested subpart (or its end), or the title
// is 300 characters or longer.
const char* FindSubpartTitle(const char* tag, char* out, int kind);

// The offset in the title where its words begin, after the number prefix (digits, blanks,
// "#", ".", line feeds, line-break markers and revision marks, up to the third blank). In
// checking mode a first number above 5 or a hyphen in the number gives no prefix. An
// "</ADD>" after the prefix without its "<ADD>" gets one in front of the words. The
// prefix (at most 100 characters, revision marks removed) goes to `prefix` when given.
std::size_t ParseNumberPrefix(std::string& title, std::string* prefix, bool checking);

}  // namespace qmprep
