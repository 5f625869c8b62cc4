/*
 * Maintains the linked list of tag entries that mirrors the tags in a text. A tag arrives as text,
 * which is split, looked up in the tag table and turned into an entry, and the caller's string
 * then becomes the marker to store in the text. Pairs and parents are set either entry by entry
 * through LinkParent or in one pass by LinkMates. The numbering style and the tailoring flags are
 * derived from attributes of entries in the list. Entries report back through EntryRemoved when
 * they leave, so the list's own pointers do not dangle.
 */
#include "editor/core/sgml_stack.h"

#include <algorithm>
#include <cctype>

#include "editor/core/main_frame_values.h"

namespace editor {

namespace {

MainFrameValues*& FrameRecord() {
    static MainFrameValues* frame = nullptr;
    return frame;
}

// Empty pieces are dropped and blanks are kept: "A,,B," gives "A" and "B".
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

MainFrameValues* MainFrame() { return FrameRecord(); }
void SetMainFrame(MainFrameValues* frame) { FrameRecord() = frame; }

TSGMLStack::~TSGMLStack() { Clear(); }

void TSGMLStack::Clear() {
    TouchStructure();
    // Owner and links are cleared before the delete, so the entry's destructor neither relinks
    // neighbours nor calls EntryRemoved in the middle of this walk. The next entry must be read
    // into head_ first.
    for (StackEntry* e = head_; e != nullptr; e = head_) {
        head_ = e->next;
        e->mate = nullptr;
        e->owner = nullptr;
        e->previous = e->next = nullptr;
        delete e;
    }
    head_ = tail_ = cursor_ = nullptr;
}

// "</P>" gives the name P with the end flag, "<BR/>" gives BR, and "<P A=B>" gives P with the
// attribute text " A=B", its leading blank included. The closing ">" goes before the "/" because
// the slash is looked for at the very end. The views stay valid only as long as the text they
// point into.
bool TSGMLStack::ParseTagText(std::string_view text, std::string_view& name, bool& end, std::string_view& attributes) {
    if (text.empty() || text.front() != '<') return false;
    std::string_view body = text.substr(1);
    if (!body.empty() && body.back() == '>') body.remove_suffix(1);
    if (!body.empty() && body.back() == '/') body.remove_suffix(1);
    end = !body.empty() && body.front() == '/';
    if (end) body.remove_prefix(1);
    std::size_t blank = body.find(' ');
    name = body.substr(0, blank);
    attributes = blank == std::string_view::npos ? std::string_view() : body.substr(blank);
    return !name.empty();
}

// The new entry points at its neighbours, but they do not point back yet: the caller has to
// complete the links. For an unknown name nothing is allocated and the tag text stays as it was.
StackEntry* TSGMLStack::MakeEntry(std::string& tagText, StackEntry* previous, StackEntry* next) {
    std::string_view name, attributes;
    bool end = false;
    if (!ParseTagText(tagText, name, end, attributes)) return nullptr;
    TagDef* def = FindTagDef(name);
    if (def == nullptr) return nullptr;
    // The views into the tag text are read before the text becomes the marker.
    auto* entry = new StackEntry(def, end, attributes, previous, next);
    entry->owner = this;
    TouchStructure();
    tagText = entry->GetMarker();
    return entry;
}

StackEntry* TSGMLStack::PushTag(std::string& tagText) {
    StackEntry* entry = MakeEntry(tagText, tail_, nullptr);
    if (entry == nullptr) return nullptr;
    if (tail_ != nullptr) tail_->next = entry;
    if (cursor_ == nullptr || head_ == nullptr) head_ = entry;
    tail_ = cursor_ = entry;
    if (!linksDeferred_) entry->LinkParent();
    return entry;
}

// The entry lands in front of an existing one, so the tail never changes here. Without linkParent
// the caller has to set parent and mate itself.
StackEntry* TSGMLStack::InsertTagBefore(StackEntry* before, std::string& tagText, bool linkParent) {
    if (before == nullptr) return nullptr;
    StackEntry* entry = MakeEntry(tagText, before->previous, before);
    if (entry == nullptr) return nullptr;
    if (before->previous != nullptr) before->previous->next = entry;
    else head_ = entry;
    before->previous = entry;
    if (linkParent) entry->LinkParent();
    return entry;
}

void TSGMLStack::LinkEntry(StackEntry* previous, StackEntry* entry, StackEntry* next) {
    TouchStructure();
    entry->previous = previous;
    entry->next = next;
    entry->owner = this;
    if (previous != nullptr) previous->next = entry;
    else head_ = entry;
    if (next != nullptr) next->previous = entry;
    else tail_ = entry;
    // When a detached pair is put back, the first entry finds its mate still marked as detached
    // and skips this. The second finds the mate in the list, so the contents are adopted once both
    // ends stand, since AdoptContents walks from one to the other.
    if (!entry->IsEmptyTag() && entry->mate != nullptr && (entry->mate->state & kDetached) == 0) {
        (entry->IsBegin() ? entry : entry->mate)->AdoptContents();
    }
    if (entry->IsMeta() && entry->AttributeHasValue("NAME", "AUTONUMBER")) {
        SetNumberingFromMeta(entry, false);
        OnNumberingChanged();
    }
    entry->state &= ~kDetached;
}

void TSGMLStack::LinkMates() {
    constexpr std::size_t kDepth = 200;
    std::vector<StackEntry*> open;
    TouchStructure();
    // One pass: an entry's old links are cleared when it is reached, and only entries
    // already passed get new ones.
    for (StackEntry* e = head_; e != nullptr; e = e->next) {
        e->mate = e->parent = nullptr;
        if (e->IsBegin()) {
            e->parent = open.empty() ? nullptr : open.back();
            // An empty element lies inside the open one but opens nothing.
            if (e->IsEmptyTag()) continue;
            // Begins nested deeper than 200 get a parent but are not remembered as open, so their
            // ends find no begin of their own here.
            if (open.size() < kDepth) open.push_back(e);
            continue;
        }
        if (open.empty()) continue;
        // Search from the top down to the second entry from the bottom; the bottom one
        // matches only when it is the top.
        std::size_t lowest = open.size() == 1 ? 0 : 1;
        for (std::size_t i = open.size(); i-- > lowest;) {
            StackEntry* begin = open[i];
            if (begin->tagDef != e->tagDef) continue;
            // An end shares the parent of its begin rather than having the begin as parent.
            e->parent = begin->parent;
            e->mate = begin;
            begin->mate = e;
            // Only the matched begin is taken out, so elements opened after it stay open. With A,
            // B, C open, an end of B leaves A, C, and a later end of C still finds its begin.
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Compares addresses and does not read the entry passed in.
bool TSGMLStack::ContainsEntry(const StackEntry* entry) const {
    for (StackEntry* e = head_; e != nullptr; e = e->next) {
        if (e == entry) return true;
    }
    return false;
}

// Called by the entry's destructor and by Detach, both of which have joined the neighbours by
// then. The cursor falls back to the entry before.
void TSGMLStack::EntryRemoved(StackEntry* entry, StackEntry* previous, StackEntry* next) {
    TouchStructure();
    if (head_ == entry) head_ = next;
    if (tail_ == entry) tail_ = previous;
    if (cursor_ == entry) cursor_ = previous;
}

int TSGMLStack::CollectTailoringOptions(std::string& list, std::size_t size) const {
    list.clear();
    std::vector<std::string> seen;
    for (StackEntry* e = head_; e != nullptr; e = e->next) {
        if (!e->IsTailoring() || e->IsEnd()) continue;
        // Only the first 200 characters of an OPT value are looked at. Names are compared exactly,
        // case included, to find duplicates.
        for (const std::string& part : SplitAtCommas(e->GetAttribute("OPT").substr(0, 200))) {
            if (std::find(seen.begin(), seen.end(), part) != seen.end()) continue;
            if (list.size() + part.size() >= size) {
                list += '\0';
                return 0;
            }
            seen.push_back(part);
            list += part;
            list += '\0';
        }
    }
    list += '\0';
    return 1;
}

void TSGMLStack::FilterTailoringElements(const std::vector<TailoringOptionEntry>& options, bool rebuild) {
    TouchStructure();
    for (StackEntry* e = head_; e != nullptr; e = e->next) {
        if (!e->IsTailoring()) continue;
        // Each tailoring element is hidden first and shown again when one selected option matches,
        // so with no option selected they all end up hidden. End entries are flagged too, because
        // AttributeHasValue looks the value up through Begin().
        e->flags |= kFilteredOut;
        for (const TailoringOptionEntry& option : options) {
            if (option.selected != 0 && e->AttributeHasValue("OPT", option.name)) {
                e->flags &= ~kFilteredOut;
                break;
            }
        }
    }
    if (rebuild) SetTailoringFilter(&options);
}

void TSGMLStack::SetTailoringFilter(const std::vector<TailoringOptionEntry>* options) {
    unselectedOptions_ = false;
    if (options == nullptr) return;
    optionFilter_.clear();
    std::size_t count = 0;
    for (const TailoringOptionEntry& option : *options) {
        if (count++ == 150) break;
        // With A and C selected and B not, the filter becomes "A|C|" and the flag for unselected
        // options is set. Options after the first 150 count for neither.
        if (option.selected != 0) optionFilter_ += option.name.substr(0, 61) + "|";
        else unselectedOptions_ = true;
    }
}

void TSGMLStack::SetNumberingFromMeta(StackEntry* entry, bool reset) {
    MainFrameValues* frame = MainFrame();
    if (frame != nullptr && entry->AttributeHasValue("NAME", "AUTONUMBER")) {
        // Style 1 has neither of the bits 0x2 and 0x4, so FormatNumber then gives an empty text.
        // The frame's style is taken only for a CONTENT of TRUE without reset.
        numberingStyle_ = reset || !entry->AttributeHasValue("CONTENT", "TRUE") ? 1 : frame->numberingStyle;
    }
    numberingRefresh_ = true;
}

// Gives the number with trailing blanks, or nothing unless style bit 0x2 or 0x4 is set. With 0x4
// and 0x8, a number longer than five characters is cut to its last part: "1.2.(a)" becomes "a)"
// and, being under three characters, gets three blanks. A short "(a)" stays whole and gets two.
std::string TSGMLStack::FormatNumber(std::string_view number) const {
    const int style = numberingStyle_;
    if ((style & 0x6) == 0) return {};
    std::string shown(number);
    if ((style & 0x4) != 0 && (style & 0x8) != 0 && number.size() > 5) {
        std::size_t cut = std::string::npos;
        // The last character is left out of the search, so a closing bracket or full stop does not
        // cut the number down to nothing.
        for (std::size_t i = 0; i + 1 < number.size(); ++i) {
            if (!std::isalnum(static_cast<unsigned char>(number[i]))) cut = i;
        }
        if (cut != std::string::npos) shown = std::string(number.substr(cut + 1));
    }
    if ((style & 0x4) != 0) {
        shown += number.size() > 5 && shown.size() < 3 ? "   " : "  ";
    } else {
        shown += "   ";
    }
    return shown;
}

}  // namespace editor
