/*
 * Finds tags, their mates and whole words in a tagged text, and removes revision marks from it.
 * Positions are 1-based at the interface, with 0 for not found, and are turned into 0-based
 * offsets inside. CreateTagMap walks the text once and replaces the shared maps; EmbeddedInTag
 * answers for "<DEL>" and "<ADD>" from those maps, so the map must have been made from the same
 * text first. StripAddTags and XRevisions change the text without renewing the maps, so the stored
 * positions no longer fit afterwards.
 */
#include "explorer/base/Lib_TagScan.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_Rewrite.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_GetTag.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::TraceScope;

constexpr std::size_t kMapStep = 256;
constexpr std::size_t npos = std::string::npos;

// 0-based offset of a 1-based position; npos for a position outside the text.
std::size_t At(std::int32_t position, const std::string& text) {
    if (position < 1 || static_cast<std::size_t>(position) > text.size()) return npos;
    return static_cast<std::size_t>(position) - 1;
}

std::int32_t PositionOf(std::size_t offset) { return offset == npos ? 0 : static_cast<std::int32_t>(offset + 1); }

void EraseAll(std::string& text, const std::string& what) {
    // The search resumes at the same offset, because the text behind the erased piece has moved up
    // to it.
    for (std::size_t at = text.find(what); at != npos; at = text.find(what, at)) text.erase(at, what.size());
}

void AddEntry(std::vector<TagMapEntry>& map, const std::string& tag, std::int32_t position) {
    if (map.size() % kMapStep == 0) map.reserve(map.size() + kMapStep);
    // EndPos 0 marks an entry as open until CloseRegion fills it in.
    map.push_back({tag, position, 0});
}

// Closes the innermost open region of the map.
void CloseRegion(std::vector<TagMapEntry>& map, std::int32_t position) {
    // Going backwards meets the latest open entry first, which pairs nested regions correctly:
    // with starts at 1 and 10, an end at 20 closes the one at 10 and an end at 30 the one at 1. An
    // end tag without an open entry changes nothing.
    for (auto entry = map.rbegin(); entry != map.rend(); ++entry) {
        if (entry->EndPos != 0) continue;
        entry->EndPos = position;
        return;
    }
}

// TagMap lists start and end tags one by one, and their EndPos stays 0. The other two maps hold
// one entry per region, added at the start tag and completed at the end tag.
void MapTag(TagMaps& maps, const std::string& tag, std::int32_t position) {
    AddEntry(maps.TagMap, tag, position);
    if (tag == "<DEL>") AddEntry(maps.DelMap, tag, position);
    else if (tag == "<ADD>") AddEntry(maps.AddMap, tag, position);
    else if (tag == "</DEL>") CloseRegion(maps.DelMap, position);
    else if (tag == "</ADD>") CloseRegion(maps.AddMap, position);
}

bool IsNonEmptyKnown(const std::string& tag) {
    // An end tag is looked up by its start form: "</DEL>" becomes "<DEL>", of which "<DEL" is
    // passed on.
    const std::string base = tag.size() > 1 && tag[1] == '/' ? "<" + tag.substr(2) : tag;
    return ExternalPrograms_Quillmark::IsNonEmptyToken_ZZ(base.substr(0, 4)) != 0;
}

bool InsideRegion(const std::vector<TagMapEntry>& map, std::int32_t position) {
    for (std::int32_t i = 0; i < UpperIndex(map); ++i) {
        const TagMapEntry& entry = map[static_cast<std::size_t>(i)];
        // Both bounds are exclusive and are the positions of the "<" of the two tags. For a region
        // from 10 to 30, positions 11 to 29 are inside. A region that was never closed contains
        // nothing.
        if (entry.EndPos != 0 && entry.StartPos < position && position < entry.EndPos) return true;
    }
    return false;
}

bool JoinsWord(char c) {
    const char upper = win::FoldChar(c);
    // Only the letters A to Z and digits join a word, so "_" and "-" count as word boundaries.
    return (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
}

// The end of the deleted region that begins at the offset, nested regions counted: the
// offset behind its "</DEL>", or npos when it is not closed.
std::size_t EndOfDeleted(const std::string& text, std::size_t open) {
    // Counts the nested regions still open. In "<DEL>a<DEL>b</DEL>c</DEL>d" the inner start raises
    // it to 1, the first end brings it back to 0, and the second end, at offset 19, returns 25,
    // the offset of "d".
    std::size_t depth = 0;
    for (std::size_t at = text.find('<', open + 1); at != npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 5, "<DEL>") == 0) ++depth;
        else if (text.compare(at, 6, "</DEL>") != 0) continue;
        else if (depth == 0) return at + 6;
        else --depth;
    }
    return npos;
}

void StripAddBox(const std::string& text) {
    ui::ShowMessage(text, "Strip Add Tags", win::MB_OK | win::MB_ICONEXCLAMATION);
}

}  // namespace

TagMaps& Maps() {
    static ModuleState<TagMaps> maps([] { return TagMaps{{TagMapEntry{}}, {TagMapEntry{}}, {TagMapEntry{}}}; });
    return *maps;
}

std::int32_t FindMate(std::int32_t position, const std::string& text) {
    TraceScope trace(3, "Lib:FindMate");
    const std::string tag = GetTag(position, text, false);
    if (tag.size() < 4) return 0;
    const std::string start = tag.substr(0, 4);
    const std::string end = "</" + tag.substr(1, 3) + ">";
    // The 1-based position used as a 0-based offset is the character after the tag's own "<", so
    // the searches below cannot find the tag itself.
    const std::size_t from = static_cast<std::size_t>(position);
    const std::size_t firstEnd = text.find(end, from);
    if (firstEnd == npos) return 0;
    const std::size_t firstStart = text.find(start, from);
    // With no further start before the first end there is no nesting, and that end is the mate.
    // Otherwise the walk below counts levels: for "<DEL>a<DEL>b</DEL>c</DEL>" and position 1 it
    // passes the end at 13 and returns 20.
    if (firstStart == npos || firstStart > firstEnd) return PositionOf(firstEnd);
    std::int32_t depth = 0;
    for (std::size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1)) {
        if (text.compare(at, start.size(), start) == 0) ++depth;
        else if (text.compare(at, end.size(), end) != 0) continue;
        else if (depth == 0) return PositionOf(at);
        else --depth;
    }
    return 0;
}

void CreateTagMap(const std::string& path, std::string& text) {
    TraceScope trace(3, "Lib:CreateTagMap");
    // A text passed in takes precedence over the file. A text read here goes back to the caller
    // through the reference.
    if (text.empty() && !path.empty() && ExistsFile(path)) text = FileIO::GetFileBuf(path, false);
    // The new maps are built aside and moved in at the end, so an error on the way leaves the old
    // ones in place.
    TagMaps fresh;
    std::size_t at = 0;
    while (at + 1 < text.size()) {
        at = text.find('<', at);
        if (at == npos) break;
        // Of two "<" in a row the first cannot begin a tag; moving on by one lets the second be
        // tried.
        if (at + 1 < text.size() && text[at + 1] == '<') {
            ++at;
            continue;
        }
        const std::string tag = GetTag(PositionOf(at), text, false);
        if (tag.empty()) {
            ++at;
            continue;
        }
        if (IsNonEmptyKnown(tag)) MapTag(fresh, tag, PositionOf(at));
        at += tag.size();
    }
    // Each map ends with one blank entry, as in the state Maps() starts from, so no map is ever
    // without entries.
    for (std::vector<TagMapEntry>* map : {&fresh.TagMap, &fresh.DelMap, &fresh.AddMap}) map->emplace_back();
    Maps() = std::move(fresh);
}

bool EmbeddedInTag(const std::string& regionTag, std::int32_t position, const std::string&, const std::string& text) {
    TraceScope trace(3, "Lib:EmbeddedInTag");
    if (regionTag == "<>") {
        // Goes back from the character before the position; the nearest bracket decides. In
        // "a<DEL>b" position 4 meets "<" and is inside, position 7 meets ">" and is not. A
        // position outside the text is taken as its end.
        for (std::size_t at = std::min(At(position, text), text.size()); at-- > 0;) {
            if (text[at] == '<') return true;
            if (text[at] == '>') return false;
        }
        return false;
    }
    if (GetTag(1, regionTag, true).empty()) return false;
    if (regionTag == "<DEL>") return InsideRegion(Maps().DelMap, position);
    if (regionTag == "<ADD>") return InsideRegion(Maps().AddMap, position);
    return false;
}

std::int32_t LocateWholeWord(std::int32_t start, const std::string& text, const std::string& word, bool matchCase) {
    TraceScope trace(3, "Lib:LocateWholeWord");
    if (word.empty() || start < 1) return 0;
    // Hits are found in the folded copy but their neighbours are read from the original, so
    // folding must keep every character at its offset.
    const std::string haystack = matchCase ? text : win::FoldCase(text);
    const std::string needle = matchCase ? word : win::FoldCase(word);
    for (std::size_t hit = haystack.find(needle, static_cast<std::size_t>(start) - 1); hit != npos;
         hit = haystack.find(needle, hit + needle.size())) {
        const bool before = hit > 0 && JoinsWord(text[hit - 1]);
        const std::size_t after = hit + needle.size();
        // Neither neighbour may join the word. Looking for "cat" in "concat cat", the hit at
        // offset 3 follows "n" and is passed over; the next one stands alone and gives position 8.
        if (!before && !(after < text.size() && JoinsWord(text[after]))) return PositionOf(hit);
    }
    return 0;
}

bool IsATagWord(const std::string& word, std::int32_t position, const std::string& text) {
    TraceScope trace(3, "Lib:IsATagWord");
    const std::size_t at = At(position, text);
    if (at == npos || at == 0) return false;
    char lead = text[at - 1];
    // Steps over the slash of an end tag, so that "DEL" in "</DEL>" gives the probe "<DEL" just as
    // in "<DEL>". A position above 2 ensures that a character stands before the slash.
    if (lead == '/' && position > 2) lead = text[at - 2];
    const std::string probe = lead + text.substr(at, word.size());
    return EmbeddedInTag("<>", position, word, text) || Startup::Globals().sKnownTags.find(probe) != npos;
}

bool ReplaceChar(std::string& text, const std::string& character, const std::string& replacement) {
    TraceScope trace(3, "Lib:ReplaceChar");
    if (text.empty() || character.empty() || replacement.empty()) return false;
    bool replaced = false;
    for (char& c : text) {
        // Only the first character of each argument is used, so the text keeps its length.
        if (c != character[0]) continue;
        c = replacement[0];
        replaced = true;
    }
    return replaced;
}

std::string QMCreateXMLEntities(const std::string& text) {
    TraceScope trace(3, "Lib:QMCreateXMLEntities");
    // The library writes the result over the text in the same buffer, so room is added behind it:
    // 50 characters get a buffer of 300 bytes, which equals the capacity passed on. If the call
    // fails, the text comes back unchanged.
    std::string buffer = text + std::string(text.size() + 200, '\0');
    const auto capacity = static_cast<std::int32_t>(2 * text.size() + 200);
    if (ExternalPrograms_Quillmark::CreateXMLEntities_ZZ(buffer, capacity, 0, 1) <= 0) return text;
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool StripAddTags(const std::string& path, const std::string&, std::string& text) {
    TraceScope trace(3, "Lib:StripAddTags");
    try {
        const bool fromFile = !path.empty() && ExistsFile(path);
        if (fromFile) text = FileIO::GetFileBuf(path, false);
        // A path that names no file is an error even when a text was passed too; the text alone is
        // used only with an empty path.
        if (!fromFile && (!path.empty() || text.empty())) {
            StripAddBox("Invalid file path or text buffer passed to StripAddTags function");
            return false;
        }
        EraseAll(text, "<ADD>");
        EraseAll(text, "</ADD>");
        if (fromFile && !FileIO::RewriteToRecycleBin(path, text)) {
            StripAddBox("Failed to save text buffer to " + path + " after stripping <ADD> tags");
            return false;
        }
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while replacing text in file " + path);
        return false;
    }
}

std::string XRevisions(std::string& text) {
    TraceScope trace(8, "Lib:XRevisions");
    for (std::size_t open = text.find("<DEL>"); open != npos; open = text.find("<DEL>", open)) {
        const std::size_t end = EndOfDeleted(text, open);
        // A "<DEL>" that is never closed stays in the text, and the search goes on behind its five
        // characters; without that step the loop would find it again forever.
        if (end == npos) open += 5;
        else text.erase(open, end - open);
    }
    // Only the marks go and the added words stay, so "a<DEL>b</DEL><ADD>c</ADD>" becomes "ac". The
    // caller's text is changed as well as returned.
    EraseAll(text, "<ADD>");
    EraseAll(text, "</ADD>");
    DebugTrace::TraceMsg(8, "RESULT = " + text, DebugTrace::DATA);
    return text;
}

}  // namespace Lib
