/*
 * Implements the entries of the element list: one per begin or end tag, with its attributes, its
 * mate and its parent. An entry registers a handle when it is made, the marker in the text encodes
 * that handle, and DecodeMarker leads from the text back to the entry. Parent and mate links are
 * kept right as entries are added, detached or deleted, and the searches for ancestors, indents
 * and justification climb those links. Attribute edits are checked against a maximum tag size
 * before anything is stored. An end entry generally answers for its begin, through Begin() or
 * mate.
 */
#include "editor/core/stack_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/sgml_stack.h"
#include "editor/core/slot_blocks.h"
#include "platform/cp1252.h"
#include "platform/handles.h"
#include "platform/ui.h"

namespace editor {

namespace {

// strtok over a string: the next token after skipping delimiters, advancing the position.
bool NextToken(const std::string& text, std::size_t& pos, const char* delims, std::string& out) {
    std::size_t start = text.find_first_not_of(delims, pos);
    if (start == std::string::npos) {
        pos = text.size();
        return false;
    }
    std::size_t end = text.find_first_of(delims, start);
    if (end == std::string::npos) end = text.size();
    out = text.substr(start, end - start);
    // The delimiter that ended the token is passed over, so the next call may use other delimiters
    // without meeting it.
    pos = end == text.size() ? end : end + 1;
    return true;
}

// Whether `found` holds for one of the comma-separated items of the text (empty ones too),
// the items taken in order.
template <class Found>
bool AnyCommaItem(std::string_view text, Found found) {
    // The bound includes the size itself, so an empty text gives one empty item and "A," gives "A"
    // and an empty one.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (found(text.substr(start, comma - start))) return true;
        start = comma + 1;
    }
    return false;
}

constexpr std::size_t kEntriesPerBlock = 4096;

SlotBlocks& EntryBlocks() {
    // Never destroyed, so that entries of documents that outlive the statics still go back.
    static auto* blocks = new SlotBlocks(sizeof(StackEntry), kEntriesPerBlock);
    return *blocks;
}

void ShowAttributeLimit() {
    ui::ShowMessage(
        "Unable to add this attribute; maximum tag size reached.\nPlease contact QUILLMARK "
        "customer support.",
        "Error Adding Attribute", win::MB_OK | win::MB_ICONERROR);
}

}  // namespace

// Returns 0 so that callers can report and hand back their failure value in one statement.
int ShowCorruptEntryError() {
    ui::ShowMessage("Corrupt StackEntry", "Error", win::MB_OK | win::MB_ICONERROR);
    return 0;
}

// Reverses GetMarker: bytes 1 to 4 carry the high halves of the handle's four bytes, and bytes 5
// to 8 the low halves, lowest byte first. Only the first byte is checked, so the caller must make
// sure that the bytes after it can be read.
StackEntry* DecodeMarker(const char* marker) {
    if (marker == nullptr || !IsMarkerByte(marker[0])) return nullptr;
    std::uint32_t id = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t byte = ((static_cast<unsigned char>(marker[1 + i]) & 0x0F) << 4) |
                             (static_cast<unsigned char>(marker[5 + i]) & 0x0F);
        id |= byte << (8 * i);
    }
    // Only entries are stored under the marker kind, so the object needs no checked cast.
    return static_cast<StackEntry*>(win::FindHandle(win::HandleKind::Marker, id).get());
}

// The class is final: every entry has its size.
void* StackEntry::operator new(std::size_t) { return EntryBlocks().Take(); }

void StackEntry::operator delete(void* entry) noexcept { EntryBlocks().Give(entry); }

// The neighbours are stored but not changed; whoever creates the entry links them to it. Style
// flags are set for begins only, so an end has to ask its mate for them.
StackEntry::StackEntry(TagDef* def, bool end, std::string_view attributeText, StackEntry* prev, StackEntry* nxt)
    : previous(prev), next(nxt), tagDef(def) {
    // The table holds the entry without owning it: the entry removes its handle as it goes.
    handle_ =
        win::AddHandle(win::HandleKind::Marker, std::shared_ptr<win::HandleObject>(std::shared_ptr<void>(), this));
    if (end) flags |= kEndTag;
    if (def == nullptr) {
        ShowCorruptEntryError();
        return;
    }
    if (def->Kind(kDefAttributes)) ParseAttributes(attributeText);
    if (!end) UpdateStyleFlags();
}

void StackEntry::ParseAttributes(std::string_view text) {
    // A zero byte ends the attributes.
    const std::string all(text.substr(0, text.find('\0')));
    // For a kDefTai tag a blank does not end the value, so OPT="A B" keeps "A B" whole. The first
    // name is read with the same delimiters and comes out as " OPT", which is why names are
    // trimmed below. Later names do end at a blank.
    const char* firstDelims = tagDef->Kind(kDefTai) ? "=\"" : " =\"";
    std::size_t pos = 0;
    std::string name, value;
    for (bool first = true; NextToken(all, pos, first ? firstDelims : " =\"", name); first = false) {
        std::size_t from = name.find_first_not_of(' ');
        std::size_t to = name.find_last_not_of(' ');
        name = from == std::string::npos ? std::string() : name.substr(from, to - from + 1);
        // A name with nothing after it ends the parsing and is not stored.
        if (!NextToken(all, pos, firstDelims, value)) break;
        // The value is cut to 190 characters before its entities are converted.
        std::string v = value.substr(0, 190);
        if (CQmPrep32Dll* prep = CQMEditorApp::Prep()) {
            // The conversion works in place on a zero-terminated buffer, so it gets a copy; the
            // result is used only when the call returns nonzero. Without the library the value
            // stays as read.
            std::vector<char> buf(v.begin(), v.end());
            buf.push_back('\0');
            if (prep->ConvertXMLEntities(buf.data(), 0) != 0) v = buf.data();
        }
        // A tailoring value may hold blanks, so a name after it cannot be told from the
        // value when read back: such a tag keeps only the attributes its tag declares.
        if (tagDef->Kind(kDefTai) && !tagDef->HasAttributeName(name)) continue;
        attributes_.emplace_back(name.substr(0, kMaxAttributeName), v);
    }
}

// Joins the neighbours and lets the list correct its pointers, but leaves the mate's pointer to
// this entry alone. DeleteStackEntry clears that one first, and so does TSGMLStack::Clear in its
// own way.
StackEntry::~StackEntry() {
    if (previous != nullptr) previous->next = next;
    if (next != nullptr) next->previous = previous;
    if (owner != nullptr) owner->EntryRemoved(this, previous, next);
    win::RemoveHandle(win::HandleKind::Marker, handle_);
}

// Finds the place of an entry just put into the list. An end looks up its begin, links both ways
// and takes over the begin's parent. A begin looks at the nearest entry before it that is not an
// empty element: after a begin it is a child of that one, after an end it is a sibling. After
// "<A><B></B>" a new C reaches B through its end and gets B's parent A.
void StackEntry::LinkParent() {
    if (owner != nullptr) owner->TouchStructure();
    if (IsEnd()) {
        if (FindMate() == nullptr) return;
        mate->mate = this;
        mate->AdoptContents();
        parent = mate->parent;
        return;
    }
    StackEntry* e = previous;
    while (e != nullptr && e->tagDef != nullptr && e->IsEmptyTag()) e = e->previous;
    if (e == nullptr) return;
    parent = e->IsBegin() ? e : (e->mate != nullptr ? e->mate->parent : nullptr);
}

// Makes the entries between this begin and its end its children, but just those that had the same
// parent as this one. Deeper entries keep theirs, as their own parents have moved along.
void StackEntry::AdoptContents() {
    if (mate == nullptr || IsEnd()) return;
    for (StackEntry* e = next; e != nullptr && e != mate; e = e->next) {
        if (e->parent == parent) e->parent = this;
    }
}

// Gives the children the parents they would have if this element were not there. When B is taken
// out of A with the children C and D, C finds A before it, and D finds the end of C, whose begin
// already has A as parent. The walk must therefore go forward. With pastMate it runs on to the end
// of the list.
void StackEntry::ReparentChildren(bool pastMate) {
    if (IsEnd()) return;
    for (StackEntry* e = next; e != nullptr && (pastMate || e != mate); e = e->next) {
        if (e->parent != this) continue;
        StackEntry* back = e->previous;
        while (back != nullptr && (back == this || (back->tagDef != nullptr && back->IsEmptyTag()))) {
            back = back->previous;
        }
        StackEntry* newParent = nullptr;
        if (back != nullptr) {
            newParent = back->IsBegin() ? back : (back->mate != nullptr ? back->mate->parent : nullptr);
        }
        e->parent = newParent;
        // The end follows its begin; when the walk reaches it, its parent is no longer this entry
        // and it is passed over.
        if (e->mate != nullptr) e->mate->parent = newParent;
    }
}

void StackEntry::Detach() {
    // Must come before the unlinking, because it walks the next and previous links.
    ReparentChildren();
    if (previous != nullptr) previous->next = next;
    if (next != nullptr) next->previous = previous;
    if (owner != nullptr) owner->EntryRemoved(this, previous, next);
    previous = next = nullptr;
    if (IsMeta() && AttributeHasValue("NAME", "AUTONUMBER") && owner != nullptr) {
        owner->SetNumberingFromMeta(this, true);
        owner->OnNumberingChanged();
    }
    // Owner and mate are kept, so LinkEntry can put the entry back. This bit tells it whether the
    // mate is in the list yet.
    state |= kDetached;
}

// The buffer needs 11 bytes: ten for the marker and one for the zero. Each handle byte is split
// into halves stored as 0xF0 to 0xFF, so no byte in between can be a zero, a line break or a
// marker kind. A lowest byte of 0xA2 gives 0xFA at place 1 and 0xF2 at place 5.
void StackEntry::GetMarker(char* buffer) const {
    const char kind = IsEnd() ? kEndKind : kBeginKind;
    buffer[0] = buffer[9] = kind;
    for (int i = 0; i < 4; ++i) {
        unsigned byte = (handle_ >> (8 * i)) & 0xFF;
        buffer[1 + i] = static_cast<char>(0xF0 | (byte >> 4));
        buffer[5 + i] = static_cast<char>(0xF0 | (byte & 0x0F));
    }
    buffer[10] = '\0';
}

std::string StackEntry::GetMarker() const {
    char buf[kMarkerLength + 1];
    GetMarker(buf);
    return std::string(buf, kMarkerLength);
}

std::string StackEntry::GetMateMarker() const { return mate != nullptr ? mate->GetMarker() : ""; }

// Searches back from an end and forward from a begin, counting entries of the same tag. From the
// last end of "<P><P></P></P>" the count goes 1, 2, 1, 0, so the outer begin is found. Only this
// entry's mate is set; the caller sets the link back. When the tags do not balance, the result is
// null and mate stays as it was.
StackEntry* StackEntry::FindMate() {
    int count = 1;
    for (StackEntry* e = IsEnd() ? previous : next; e != nullptr; e = IsEnd() ? e->previous : e->next) {
        if (e->tagDef != tagDef) continue;
        count += e->IsEnd() == IsEnd() ? 1 : -1;
        if (count == 0) {
            mate = e;
            return e;
        }
    }
    return nullptr;
}

// The element in which text right after this entry lies: the element itself after a begin, the one
// around it after an end.
StackEntry* StackEntry::GetContainingElement() {
    if (IsBegin()) return this;
    return mate != nullptr ? mate->parent : nullptr;
}

StackEntry* StackEntry::GetVisibleParent() {
    StackEntry* p = parent;
    while (p != nullptr && p->IsTransparent()) p = p->parent;
    return p;
}

TagDef* StackEntry::GetContentModelOwner() {
    // An empty element contains nothing, so text after it belongs to its parent, although it
    // counts as a begin.
    StackEntry* e = IsEmptyTag() ? parent : GetContainingElement();
    while (e != nullptr && e->IsTransparent()) e = e->parent;
    return e != nullptr ? e->tagDef : nullptr;
}

// Innermost first; a begin that is not an empty element stands at the front of its own list.
std::vector<StackEntry*> StackEntry::GetAncestors() {
    std::vector<StackEntry*> list;
    for (StackEntry* e = IsEmptyTag() ? parent : GetContainingElement(); e != nullptr; e = e->parent) {
        list.push_back(e);
    }
    return list;
}

// The search starts with this entry itself, so a caller looking for a further match has to start
// from the next one.
StackEntry* StackEntry::FindNextByName(std::string_view name, bool beginOnly) {
    for (StackEntry* e = this; e != nullptr; e = e->next) {
        if (beginOnly && e->IsEnd()) continue;
        if (e->tagDef != nullptr && win::EqualNoCase(e->tagDef->Name(), name)) return e;
    }
    return nullptr;
}

StackEntry* StackEntry::FindPreviousByName(std::string_view name, bool beginOnly) {
    for (StackEntry* e = this; e != nullptr; e = e->previous) {
        if (beginOnly && e->IsEnd()) continue;
        if (e->tagDef != nullptr && win::EqualNoCase(e->tagDef->Name(), name)) return e;
    }
    return nullptr;
}

StackEntry* StackEntry::FindAncestorWhere(const Predicate& predicate) {
    for (StackEntry* e = GetContainingElement(); e != nullptr; e = e->parent) {
        if (predicate(*e)) return e;
    }
    return nullptr;
}

StackEntry* StackEntry::FindAncestorNamed(std::string_view name) {
    return FindAncestorWhere(
        [name](const StackEntry& e) { return e.tagDef != nullptr && win::EqualNoCase(e.tagDef->Name(), name); });
}

// This entry is tested too, before its contents. Without a mate the search runs to the end of the
// list.
StackEntry* StackEntry::FindDescendantWhere(const Predicate& predicate, const Predicate& exclusion) {
    if (IsEnd()) return nullptr;
    for (StackEntry* e = this; e != nullptr && e != mate; e = e->next) {
        if (predicate(*e) && !(exclusion && exclusion(*e))) return e;
    }
    return nullptr;
}

std::string StackEntry::GetTagName() const {
    if (tagDef == nullptr) return ShowCorruptEntryError(), std::string();
    return tagDef->Name();
}

std::string StackEntry::GetTagDescription() const {
    if (tagDef == nullptr) return ShowCorruptEntryError(), std::string();
    return tagDef->Description();
}

std::string StackEntry::GetEntityText() const {
    if (tagDef == nullptr) return ShowCorruptEntryError(), std::string();
    return tagDef->EntityText();
}

// Looks at this entry's own attributes and compares names exactly, while attribute values are
// compared without regard to case elsewhere.
StackEntry::Attribute* StackEntry::FindAttribute(std::string_view name) {
    for (Attribute& a : attributes_) {
        if (a.first == name) return &a;
    }
    return nullptr;
}

const StackEntry::Attribute* StackEntry::FindAttribute(std::string_view name) const {
    for (const Attribute& a : attributes_) {
        if (a.first == name) return &a;
    }
    return nullptr;
}

std::string StackEntry::GetAttribute(std::string_view name) const {
    const Attribute* a = FindAttribute(name);
    return a != nullptr ? a->second : std::string();
}

// False means the attribute is missing, and the value is then left alone unless zeroIfMissing is
// set. An attribute that holds no number gives 0 and true.
bool StackEntry::GetAttributeFloat(std::string_view name, double& value, bool zeroIfMissing) const {
    const Attribute* a = FindAttribute(name);
    if (a == nullptr) {
        if (zeroIfMissing) value = 0;
        return false;
    }
    value = std::atof(a->second.c_str());
    return true;
}

bool StackEntry::GetAttributeInt(std::string_view name, int& value, bool zeroIfMissing) const {
    const Attribute* a = FindAttribute(name);
    if (a == nullptr) {
        if (zeroIfMissing) value = 0;
        return false;
    }
    value = std::atoi(a->second.c_str());
    return true;
}

bool StackEntry::HasAttribute(std::string_view name) const { return Begin().FindAttribute(name) != nullptr; }

// Compares whole items without regard to case: "A" is found in "a,B" but not in "AB,C". Only the
// first 211 characters of the value count. Called on an end, it asks the begin.
bool StackEntry::AttributeHasValue(std::string_view name, std::string_view value) const {
    const Attribute* a = Begin().FindAttribute(name);
    if (a == nullptr) return false;
    return AnyCommaItem(std::string_view(a->second).substr(0, 211),
                        [value](std::string_view item) { return win::EqualNoCase(item, value); });
}

bool StackEntry::TagAllowsAttribute(std::string_view name) const {
    return tagDef != nullptr && tagDef->HasAttributeName(name);
}

// Adds two characters per attribute, for the blank and the equals sign: WIDTH=50 alone gives 6 + 5
// + 2 + 2 = 15.
int StackEntry::FormattedLength() const {
    int length = 6;
    for (const Attribute& a : attributes_) {
        length += static_cast<int>(a.first.size() + a.second.size()) + 2;
    }
    return length;
}

bool StackEntry::WithinTagSize(int growth) const {
    if (attributes_.empty() || growth + FormattedLength() <= kMaxTagSize) return true;
    ShowAttributeLimit();
    return false;
}

bool StackEntry::SetAttribute(std::string_view name, std::string_view value) {
    Attribute* a = FindAttribute(name);
    // The growth is what the tag text gains: replacing "5" by "50" counts 2 - 1 = 1, while a new
    // attribute counts its value, its name and two characters. On refusal the user has seen the
    // message and the entry is unchanged.
    int growth = static_cast<int>(value.size());
    if (a == nullptr || a->second.empty()) growth += static_cast<int>(name.size()) + 2;
    else growth -= static_cast<int>(a->second.size());
    if (!WithinTagSize(growth)) return false;
    if (owner != nullptr) owner->TouchStructure();
    if (a != nullptr) a->second = value;
    else attributes_.emplace_back(std::string(name.substr(0, kMaxAttributeName)), std::string(value));
    return true;
}

// Treats the value as a comma-separated set: adding B to "A" gives "A,B", with a growth of 2 for
// the comma and the item. A value already in the list counts as success and changes nothing.
bool StackEntry::AddAttributeValue(std::string_view name, std::string_view value) {
    Attribute* a = FindAttribute(name);
    const bool hasValue = a != nullptr && !a->second.empty();
    if (hasValue && AttributeHasValue(name, value)) return true;
    int growth = static_cast<int>(value.size()) + (hasValue ? 1 : static_cast<int>(name.size()) + 2);
    if (!WithinTagSize(growth)) return false;
    if (hasValue) a->second += "," + std::string(value);
    else if (a != nullptr) a->second = value;
    else attributes_.emplace_back(std::string(name.substr(0, kMaxAttributeName)), std::string(value));
    return true;
}

// Takes out the first match only and drops empty items on the way: "A,,B,A" without "A" becomes
// "B,A". When nothing is left, the attribute itself goes.
void StackEntry::RemoveAttributeValue(std::string_view name, std::string_view value) {
    Attribute* a = FindAttribute(name);
    if (a == nullptr) return;
    std::string kept;
    bool removed = false;
    AnyCommaItem(a->second, [&](std::string_view item) {
        if (!removed && win::EqualNoCase(item, value)) removed = true;
        else if (!item.empty()) kept.append(kept.empty() ? "" : ",").append(item);
        // False keeps the walk going, so the items after the match are collected as well.
        return false;
    });
    if (!removed) return;
    if (kept.empty()) RemoveAttribute(name);
    else a->second = kept;
}

void StackEntry::RemoveAttribute(std::string_view name) {
    for (auto it = attributes_.begin(); it != attributes_.end(); ++it) {
        if (it->first == name) {
            attributes_.erase(it);
            return;
        }
    }
}

// Values are written without quotes, and an empty value leaves the bare name.
std::string StackEntry::FormatAttributes() const {
    std::string text;
    for (const Attribute& a : attributes_) {
        text += " " + a.first;
        if (!a.second.empty()) text += "=" + a.second;
    }
    return text;
}

int StackEntry::GetTableWidth() const {
    if (!IsTable()) return -1;
    int width = 0;
    GetAttributeInt("WIDTH", width, true);
    // A missing width or one outside 1 to 100 counts as 100, so both 0 and 150 give the full
    // width.
    return width >= 1 && width <= 100 ? width : 100;
}

// Changes the indent held in the named attribute by a step and returns 1, or 0 when the total
// would leave the range 0 to 4. The tag's own first margin counts towards the limit but is not
// stored: with a margin of 0.5, an indent of 0.25 and a step of 0.25 the total is 1.0, and "0.50"
// is written.
int StackEntry::AdjustIndent(double step, std::string_view name) {
    if (tagDef == nullptr) return ShowCorruptEntryError();
    double current = 0;
    GetAttributeFloat(name, current, true);
    const double total = tagDef->FirstMargin() + current + step;
    // Lets sums that miss 0 or 4 by a rounding error still pass.
    constexpr double kSlack = 1e-9;
    if (total < -kSlack || total > 4 + kSlack) return 0;
    char text[32];
    std::snprintf(text, sizeof text, "%3.2f", current + step);
    return SetAttribute(name, text) ? 1 : 0;
}

std::string StackEntry::FormatTag(bool bracketed) const {
    std::string text = bracketed ? (IsEnd() ? "[/" : "[") : (IsEnd() ? "</" : "<");
    text += tagDef != nullptr ? tagDef->Name() : "???";
    text += FormatAttributes();
    // Only a begin tag closes itself: an end tag without its begin stays "</" name ">".
    if (!bracketed && !IsEnd() && mate == nullptr && owner != nullptr && owner->IsXmlForm()) text += "/";
    text += bracketed ? "]" : ">";
    return text;
}

// The flags are a copy of the STYLE attribute. SetAttribute and the other editing methods do not
// refresh them, so this has to be called after STYLE changes.
void StackEntry::UpdateStyleFlags() {
    flags &= ~(kStyleBold | kStyleItalic | kStyleUnderline);
    if (AttributeHasValue("STYLE", "BOLD")) flags |= kStyleBold;
    if (AttributeHasValue("STYLE", "ITALIC")) flags |= kStyleItalic;
    if (AttributeHasValue("STYLE", "UNDERLINE")) flags |= kStyleUnderline;
}

// Returns 1 for left, 2 for centred, 3 for right and 0 for no setting. A JUSTIFY attribute with
// another value gives 0 and still keeps the font bits from being asked.
int StackEntry::GetJustification() const {
    const Attribute* a = Begin().FindAttribute("JUSTIFY");
    if (a != nullptr) {
        if (win::EqualNoCase(a->second, "CENTER")) return 2;
        if (win::EqualNoCase(a->second, "RIGHT")) return 3;
        if (win::EqualNoCase(a->second, "LEFT")) return 1;
        return 0;
    }
    return FontBit(kFontCentred) && !FontBit(kFontNotCentred) ? 2 : 0;
}

bool StackEntry::HasJustification() const {
    return HasAttribute("JUSTIFY") || (FontBit(kFontCentred) && !FontBit(kFontNotCentred));
}

// The innermost element with a usable setting decides, and left is the default. A JUSTIFY that
// gives 0 is passed over in favour of the elements further out.
int StackEntry::GetEffectiveJustification() {
    for (StackEntry* e = GetContainingElement(); e != nullptr; e = e->parent) {
        if (e->HasAttribute("JUSTIFY")) {
            int j = e->GetJustification();
            if (j != 0) return j;
        } else if (e->GetJustification() == 2) {
            return 2;
        }
    }
    return 1;
}

double StackEntry::GetIndent(bool noExtra) const {
    if (tagDef == nullptr) return ShowCorruptEntryError();
    double indent = tagDef->FirstMargin();
    if (HasMargins() && !noExtra) indent += extraIndent;
    return indent;
}

// Sums both margins over the containing element and its ancestors; extraIndent goes into the first
// sum only. The INDENT value is this entry's own and is not summed.
void StackEntry::GetIndentTotals(double& first, double& second, double& indentValue) {
    first = second = 0;
    for (StackEntry* e = GetContainingElement(); e != nullptr; e = e->parent) {
        if (e->tagDef == nullptr || !e->HasMargins()) continue;
        first += e->tagDef->FirstMargin() + e->extraIndent;
        second += e->tagDef->SecondMargin();
    }
    GetAttributeFloat("INDENT", indentValue, true);
}

void StackEntry::UpdateNumberText(bool free) {
    if (IsEnd() || !IsSubpart()) return;
    if (free) {
        numberText.clear();
        return;
    }
    numberText = owner != nullptr ? owner->FormatNumber(GetAttribute("")) : std::string();
    numberText = numberText.substr(0, 104);
}

// Takes the number from the formatted tag of the nearest part, from behind the first equals sign
// up to the closing bracket: "<X A=3.1>" gives "3.1". It is empty when there is no part around or
// its tag holds no equals sign.
std::string StackEntry::GetOutlineNumber() {
    StackEntry* e = FindAncestorWhere([](const StackEntry& s) { return s.IsPart(); });
    if (e == nullptr) return {};
    std::string tag = e->FormatTag(false);
    std::size_t eq = tag.find('=');
    if (eq == std::string::npos) return {};
    std::size_t close = tag.find('>', eq);
    return tag.substr(eq + 1, close == std::string::npos ? close : close - eq - 1);
}

bool StackEntry::IsHidden() const { return FontBit(kFontHidden) || IsFilteredOut(); }

bool StackEntry::HasHangingIndent() const {
    if (tagDef == nullptr) return ShowCorruptEntryError() != 0;
    return tagDef->SecondMargin() != 0;
}

bool StackEntry::HasOwnFont() const {
    if (FontBit(kFontOwn) && !FontBit(kFontPlain)) return true;
    if (IsBegin()) return (flags & (kStyleBold | kStyleItalic | kStyleUnderline)) != 0;
    // Style flags are set on begins, so an end takes the answer from its mate.
    return mate != nullptr && mate->HasOwnFont();
}

// Deletes the entry, with its mate if asked, and returns the entry before it, from which a caller
// can go on walking; null means that none is left in front. A mate that stays in the list loses
// its link, so it does not point at freed memory.
StackEntry* DeleteStackEntry(StackEntry* entry, bool alsoMate) {
    if (entry == nullptr) return nullptr;
    if (entry->owner != nullptr) entry->owner->TouchStructure();
    // The children need new parents while this entry is still linked, because the walk starts from
    // its next pointer.
    if (entry->IsBegin()) entry->ReparentChildren();
    StackEntry* mate = entry->mate;
    StackEntry* before = entry->previous;
    // When the end of an empty pair is deleted, the entry before it is the begin that goes too, so
    // the result steps back once more.
    if (mate != nullptr && before == mate && alsoMate) before = mate->previous;
    if (mate != nullptr) {
        if (alsoMate) {
            mate->mate = nullptr;
            delete mate;
        } else {
            mate->mate = nullptr;
        }
    }
    delete entry;
    return before;
}

}  // namespace editor
