#pragma once
// The tailoring markup as sections carry it: "<TAI OPT=list>" start tags, each naming the
// options its block belongs to, and the options of a whole section gathered and counted.
// Positions are 0-based offsets into the text.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"

namespace Tailoring {

constexpr const char* kTaiStart = "<TAI";
constexpr const char* kTaiEnd = "</TAI>";

// Where the option list of the start tag at a position lies: from listStart up to close
// (the tag's ">"); quoted when a double quote was skipped before it.
struct TaiList {
    std::size_t listStart = 0;
    std::size_t close = 0;
    bool quoted = false;
};

// The list of the start tag at the position, or nothing when the tag is not one: its ">"
// 200 or more characters on, no "=" before it, or the list starting under 9 characters in.
std::optional<TaiList> FindTaiList(const std::string& text, std::size_t at);

// One item of a list as an option name: blanks trimmed, one quote dropped at each end,
// entities turned back into characters, cut at a NUL, trimmed again.
std::string TrimQuotesCvtEnts(const std::string& item);

// The option names of the start tag at the position, in tag order, repeats kept; none
// for a tag that is not one. Empty names are left out.
std::vector<std::string> ParseTaiTagForOptions(std::size_t at, const std::string& text);

// Adds a tag's names to a section's options (SOTaiOptRec records): a name already held
// (exact comparison) counts once more, a new one starts at 1.
void MergeTiaOptions(SortCollection& options, const std::vector<std::string>& names);

// The options of every start tag of a section's text.
void GatherTailorOptions(const std::string& text, SortCollection& options);

// The options of a section file: none for a missing, empty or non-section file. A read
// error gives the standard error report and keeps what was gathered.
void GetTailorOptions(const std::string& path, SortCollection& options);

}  // namespace Tailoring
