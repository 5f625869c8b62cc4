/*
 * Removes unwanted tailoring options from a section's text and writes the section back when the
 * text has changed. The walk goes through the TAI tags from front to back, marks the names to be
 * removed in each, and then leaves the tag alone, shortens its list or drops the whole block
 * except for tags that pair with something outside it. The file step around it checks the section
 * first and reports the outcome as a RewriteResult. Positions are zero-based here but one-based
 * for Lib::FindMate and Lib::GetTag, hence the shifts by one at those calls.
 */
#include "explorer/tailoring/TailorRewrite.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_GetTag.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/TraceScope.h"
#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/TailorFiles.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

constexpr std::size_t npos = std::string::npos;

bool MarkOf(const TagOptions& tagOptions, const std::string& name) {
    const auto found = std::find_if(tagOptions.begin(), tagOptions.end(),
                                    [&](const TagOption& option) { return option.name == name; });
    return found != tagOptions.end() && found->remove;
}

// The position just after the "</TAI>" that closes the block at the position, nested blocks
// counted; npos when there is none.
std::size_t BlockEnd(std::size_t at, const std::string& text) {
    const std::int32_t mate = Lib::FindMate(static_cast<std::int32_t>(at + 1), text);
    if (mate == 0) return npos;
    return static_cast<std::size_t>(mate) - 1 + std::strlen(kTaiEnd);
}

struct PlacedTag {
    std::size_t at;
    std::string tag;
};

}  // namespace

TagOptions TagOptionsAt(std::size_t at, const std::string& text) {
    TagOptions options;
    for (std::string& name : ParseTaiTagForOptions(at, text)) options.push_back({std::move(name), false});
    return options;
}

void MarkRemove(TagOptions& tagOptions, SortCollection& sectionOptions) {
    for (TagOption& option : tagOptions) {
        const std::int16_t held = sectionOptions.Match(option.name, false);
        // A name the section's options do not hold stays unmarked, so its text is kept.
        if (held > 0) option.remove = sectionOptions.ItemAs<SOTaiOptRec>(held)->Remove();
    }
}

bool AnyToRemove(const TagOptions& tagOptions) {
    return std::any_of(tagOptions.begin(), tagOptions.end(), [](const TagOption& o) { return o.remove; });
}

// True for an empty list as well, so AnyToRemove has to be asked first; a tag without names is
// then left alone.
bool AllRemove(const TagOptions& tagOptions) {
    return std::all_of(tagOptions.begin(), tagOptions.end(), [](const TagOption& o) { return o.remove; });
}

void RemoveTaiOptionsFromTag(std::size_t at, std::string& text, const TagOptions& tagOptions) {
    const std::optional<TaiList> list = FindTaiList(text, at);
    // A list of one name has no comma before its close and returns here, npos being larger than
    // any position. Dropping a sole name is the work of the whole-block branch.
    if (!list || text.find(',', list->listStart) > list->close) return;
    std::size_t start = list->listStart;
    for (;;) {
        // Searched again on each pass, since an erase moves the ">" and leaves the stored close
        // out of date.
        const std::size_t close = text.find('>', at);
        const std::size_t comma = text.find(',', start);
        const bool last = comma == npos || comma > close;
        const std::size_t end = last ? close : comma;
        const bool marked = MarkOf(tagOptions, TrimQuotesCvtEnts(text.substr(start, end - start)));
        if (!marked && last) return;
        if (!marked) {
            start = comma + 1;
        } else if (!last) {
            // The start stays put because the next name slides into it: removing B from A,B,C
            // leaves A,C with start on C.
            text.erase(start, comma + 1 - start);
        } else {
            // The last name goes together with the comma before it. The erased stretch runs up to
            // the ">" and takes a closing quote with it, so that quote is put back: A,B" becomes
            // A".
            const std::size_t before = text.rfind(',', start - 1);
            const std::size_t from = before == npos || before < list->listStart ? start : before;
            text.erase(from, close - from);
            if (list->quoted) text.insert(from, 1, '"');
            return;
        }
    }
}

std::string ResolveInterlinkedTags(std::string block) {
    const std::size_t endLength = std::strlen(kTaiEnd);
    // The block's own end tag is cut off here, and the search below starts at 1 to pass its
    // opening tag, so neither can reach the result.
    if (block.size() >= endLength && block.compare(block.size() - endLength, endLength, kTaiEnd) == 0)
        block.resize(block.size() - endLength);
    std::vector<PlacedTag> kept, open;
    for (std::size_t at = block.find('<', 1); at != npos; at = block.find('<', at + 1)) {
        std::string tag = Lib::GetTag(static_cast<std::int32_t>(at + 1), block, true);
        if (tag.size() < 4) continue;
        // A tag runs to the next ">": a "<" inside it starts no tag of its own, or the text
        // they share would be kept twice and the block grow.
        const std::size_t tagAt = at;
        at += tag.size() - 1;
        if (tag[1] != '/') {
            open.push_back({tagAt, std::move(tag)});
        } else if (!open.empty() && open.back().tag.compare(1, 3, tag, 2, 3) == 0) {
            open.pop_back();
        } else {
            kept.push_back({tagAt, std::move(tag)});
        }
    }
    kept.insert(kept.end(), open.begin(), open.end());
    // Unmatched end tags and tags still open were gathered separately, so sorting by position
    // restores the order of the text.
    std::sort(kept.begin(), kept.end(), [](const PlacedTag& a, const PlacedTag& b) { return a.at < b.at; });
    std::string result;
    for (const PlacedTag& placed : kept) result += placed.tag;
    return result;
}

std::optional<std::string> TailorSectionText(std::string text, SortCollection& sectionOptions) {
    std::size_t at = text.find(kTaiStart);
    while (at != npos) {
        TagOptions tagOptions = TagOptionsAt(at, text);
        MarkRemove(tagOptions, sectionOptions);
        if (!AnyToRemove(tagOptions)) {
            at = text.find(kTaiStart, at + 1);
        } else if (AllRemove(tagOptions)) {
            const std::size_t end = BlockEnd(at, text);
            // Gives up the whole section, earlier removals included; they were made in this
            // function's own copy of the text.
            if (end == npos || end >= text.size()) return std::nullopt;
            text.replace(at, end - at, ResolveInterlinkedTags(text.substr(at, end - at)));
            // Resumes at the same position, as another block may now begin right there. The other
            // branches go one further, or they would find the same tag again.
            at = text.find(kTaiStart, at);
        } else {
            RemoveTaiOptionsFromTag(at, text, tagOptions);
            at = text.find(kTaiStart, at + 1);
        }
    }
    return text;
}

// A missing or empty file, one that IsQMSGMLSec rates 0, and a text that comes out the same all
// give Unchanged, and nothing is written. Failed is returned only after a VB error, once MyErr has
// been called here.
RewriteResult ProcessSectionForTailorOptions(const std::string& path, SortCollection& sectionOptions) {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Function ProcessSectionForTailorOptions");
    const std::string phrase = " while attempting to process tailoring options in Section " + path;
    try {
        if (!Lib::ExistsFile(path)) return RewriteResult::Unchanged;
        const std::string text = FileIO::GetFileBuf(path, false);
        // The head is the text's own, not read from the file a second time.
        std::string head = FileIO::HeadOf(text);
        if (text.empty() || FileIO::IsQMSGMLSec(path, "", head) == 0) return RewriteResult::Unchanged;
        const std::optional<std::string> tailored = TailorSectionText(text, sectionOptions);
        if (!tailored) return RewriteResult::Unclosed;
        if (*tailored == text) return RewriteResult::Unchanged;
        ReplaceOrRaise(path, *tailored);
        return RewriteResult::Rewritten;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
    }
    Lib::MyErr(phrase);
    return RewriteResult::Failed;
}

}  // namespace Tailoring
