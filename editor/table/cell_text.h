#pragma once
// A table cell's text in its two forms: stored (in the grid, the markup and undo records:
// "<BRK/>" for a line break, "&amp;", "&lt;" and "&gt;" for the three characters) and
// editing (inside the in-cell editor: CR LF and the characters themselves), with the tag
// geometry the in-cell editor works on. Tags stand as they are in both forms.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace editor::table {

// Whether the text after a "<" (through its ">") starts a tag the table knows.
using KnownTag = std::function<bool(std::string_view afterOpen)>;

// The name of the tag starting at `at` ("<NAME ...>" or "</NAME>"): cut at ">", a blank,
// "/" or a quote.
std::string_view TagNameAt(std::string_view text, std::size_t at);

// "<BRK/>" to CR LF, "&amp;" "&lt;" "&gt;" to their characters; nothing else changes.
std::string ToEditingText(std::string_view stored);

// CR LF to "<BRK/>", "&" to "&amp;", a "<" starting a known tag (its ">" less than 200
// characters on) kept with its tag, any other "<" and every ">" escaped; neighbouring ADD
// and DEL elements joined and empty elements removed.
std::string ToStoredText(std::string_view editing, const KnownTag& known);

// Removes, again and again, a begin tag directly followed by its end tag.
std::string RemoveEmptyElements(std::string text);

// The nearer edge of the known tag a position lies inside (the end when strictly nearer),
// else the position itself.
std::size_t TagSpanAt(std::string_view text, std::size_t position, const KnownTag& known);

// The tags of the text (empty-element tags excepted) whose partner is not within it, in
// order; with a name only tags of that name count.
std::string UnmatchedTags(std::string_view text, std::string_view name = {});

// The position of the partner of the tag at `position` (a begin tag's end tag forward, an
// end tag's begin tag backward), nested elements of the name passed over; npos when none.
// At most 48 characters of a name take part.
std::size_t FindMatchingTag(std::string_view text, std::size_t position);

}  // namespace editor::table
