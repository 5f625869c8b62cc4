#pragma once
// The rewrite of a section without the tailoring options the user dropped: blocks whose
// every option is dropped leave the text (the tags crossing their edges stay), start tags
// that keep some options lose the dropped names.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"

namespace Tailoring {

// One option of one start tag and whether it is dropped.
struct TagOption {
    std::string name;
    bool remove = false;
};
using TagOptions = std::vector<TagOption>;

// The start tag's options at the position, each kept.
TagOptions TagOptionsAt(std::size_t at, const std::string& text);
// Each tag option takes the Remove flag of the section option of exactly its name; a name
// the section does not list stays kept.
void MarkRemove(TagOptions& tagOptions, SortCollection& sectionOptions);
bool AnyToRemove(const TagOptions& tagOptions);
// True also for no options.
bool AllRemove(const TagOptions& tagOptions);

// Deletes the dropped names from the list of the start tag at the position, the list's
// quotes and the blanks after its commas kept as they stand.
void RemoveTaiOptionsFromTag(std::size_t at, std::string& text, const TagOptions& tagOptions);

// What replaces a whole dropped block: the end tags of elements opened before it and the
// start tags of elements closed after it, in block order; known, non-empty tags only.
std::string ResolveInterlinkedTags(std::string block);

// The section's text tailored by its options; nothing when a dropped block has no end tag
// or its end tag ends the text, which leaves the section as it is.
std::optional<std::string> TailorSectionText(std::string text, SortCollection& sectionOptions);

enum class RewriteResult { Rewritten, Unchanged, Unclosed, Failed };

// Tailors one section file and writes it back (atomically) when its text changed. Missing,
// empty and non-section files are Unchanged; a write or read error gives the standard error
// report and Failed, the file left whole.
RewriteResult ProcessSectionForTailorOptions(const std::string& path, SortCollection& sectionOptions);

}  // namespace Tailoring
