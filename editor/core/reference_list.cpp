/*
 * Turns the REF blocks of a list file into organizations with their identifiers and answers
 * lookups on them. Load finds the blocks, LoadBlock extracts and normalizes the texts of one, and
 * Sort puts names and keys in the order that EqualRange relies on. A lookup made after adding
 * records without a new Sort may therefore miss some. Results are pointers into the list's own
 * vectors, so adding or sorting can leave them dangling. Names and keys are compared without case,
 * except in MatchesName.
 */
#include "editor/core/reference_list.h"

#include <algorithm>
#include <cstring>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace editor {

namespace {

// Sizes include the terminating NUL, and LoadBlock passes GetWord one less. kKeyRoom lies well
// above kMaxReferenceKey, so LoadBlock can still see that an identifier exceeds the limit.
constexpr int kOrganizationRoom = 513;
constexpr int kKeyRoom = 80;
constexpr int kTitleRoom = 301;
constexpr std::size_t kSmallKeyReserve = 20;

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// A missing (empty) text is never less than another, so such records sort last.
bool SortsBefore(const std::string& a, const std::string& b) {
    // Testing `a` first makes two empty texts compare false both ways, as the strict ordering of
    // std::sort requires.
    if (a.empty()) return false;
    if (b.empty()) return true;
    return CompareNoCase(a, b) < 0;
}

// The range of records whose text equals `text` without case, in an array sorted by it.
template <class Record, class Text>
std::pair<typename std::vector<Record>::const_iterator, typename std::vector<Record>::const_iterator> EqualRange(
    const std::vector<Record>& records, std::string_view text, Text field) {
    // Empty values count as not less than the text here and as greater in the second search, which
    // matches their place at the end after Sort. For keys "A1", "b2", "B2", "" and the text "b2",
    // lower is index 1 and upper is index 3.
    auto lower = std::lower_bound(records.begin(), records.end(), text, [&](const Record& r, std::string_view t) {
        const std::string& value = field(r);
        return !value.empty() && CompareNoCase(value, t) < 0;
    });
    auto upper = std::upper_bound(lower, records.end(), text, [&](std::string_view t, const Record& r) {
        const std::string& value = field(r);
        return value.empty() || CompareNoCase(t, value) < 0;
    });
    return {lower, upper};
}

// The first of the equal range, or with a not-found flag the record to go before.
template <class Record, class Range>
const Record* FirstOrPlace(const std::vector<Record>& records, Range range, int* notFound) {
    // The flag is set to 1 on a miss but not cleared on a match, so a caller must zero it first to
    // tell a match from a neighbour.
    if (range.first != range.second) return &*range.first;
    if (notFound == nullptr) return nullptr;
    *notFound = 1;
    return range.first == records.end() ? nullptr : &*range.first;
}

// Cuts the buffer after its last printable, non-blank character.
void CutTrailing(char* text) {
    // The loop compares as unsigned char so that bytes of 0x80 and above stay; as negative signed
    // values they would be cut as blanks.
    std::size_t length = std::strlen(text);
    while (length > 0 && static_cast<unsigned char>(text[length - 1]) <= ' ') text[--length] = '\0';
}

void Attach(std::string& field, char* text) {
    if (text == nullptr) {
        field.clear();
        return;
    }
    CutTrailing(text);
    field.assign(text);
}

// Tags stripped, entities decoded and white space trimmed, in place.
void Normalize(CQmPrep32Dll& prep, char* text, int room) {
    prep.StripTagsAndNormalize(text, room, 0);
    prep.TrimWS(text);
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned values put bytes of 0x80 and above after ASCII whatever the sign of char, which
        // keeps the sort order and the searches consistent.
        const auto x = static_cast<unsigned char>(win::LowerChar(a[i]));
        const auto y = static_cast<unsigned char>(win::LowerChar(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // With a common prefix the shorter text comes first: "AB" against "abc" gives -1.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::string Abbreviation(std::string_view name) {
    const std::size_t open = name.rfind('(');
    if (open == std::string_view::npos) return {};
    const std::size_t close = name.rfind(')');
    // The order of the tests matters, since the unsigned subtraction would wrap if ")" came before
    // "(". "Agency (XY)" has open 7 and close 10, so two characters and "XY"; "Agency (X)" gives
    // an empty text.
    if (close == std::string_view::npos || close < open || close - open - 1 < 2) return {};
    return std::string(name.substr(open + 1, close - open - 1));
}

void KEYRECORD::AttachKey(char* text) { Attach(key, text); }
void KEYRECORD::AttachTitle(char* text) { Attach(title, text); }
void ORGRECORD::AttachName(char* text) { Attach(name, text); }
void ORGRECORD::AttachAbbreviation(char* text) { Attach(abbreviation, text); }

KEYRECORD& ORGRECORD::AddKey(const KEYRECORD& record) {
    keys.push_back(record);
    return keys.back();
}

const KEYRECORD* ORGRECORD::FindKey(std::string_view rid, int* count, int* notFound) const {
    if (count != nullptr) *count = 0;
    rid = Trimmed(rid);
    // An empty RID returns before the not-found flag is touched, so null with the flag still 0
    // differs from null with 1, which means a place at the end.
    if (rid.empty()) return nullptr;
    const auto range = EqualRange(keys, rid, [](const KEYRECORD& k) -> const std::string& { return k.key; });
    if (count != nullptr) *count = static_cast<int>(range.second - range.first);
    return FirstOrPlace(keys, range, notFound);
}

int ORGRECORD::CollectKeys(std::string_view rid, int room, RefPair* pairs) const {
    int count = 0;
    // Passing no flag makes a miss come back as null; with one, the neighbouring identifier would
    // be stored as if it matched.
    const KEYRECORD* first = FindKey(rid, &count, nullptr);
    if (first == nullptr || room <= 0) return 0;
    const int stored = std::min(count, room);
    // Equal keys are adjacent after Sort, so stepping from the first reaches them all. With 3
    // equal keys and room for 2, the first two are stored.
    for (int i = 0; i < stored; ++i) pairs[i] = RefPair{first + i, this};
    return stored;
}

int ORGRECORD::MatchesName(std::string_view text) const {
    text = Trimmed(text);
    // Only the argument is trimmed, and two empty names do not count as a match.
    return !text.empty() && !name.empty() && text == name ? 1 : 0;
}

// A reserve of exactly 20 also selects the small identifier reserve per organization; any other
// value gives 100. Without `parse` the caller must call Sort after filling the list and before
// looking anything up.
QmRef::QmRef(const std::string& path, int reserve, bool parse, int kind)
    : path_(win::LowerCase(path)), kind_(kind), keyReserve_(reserve == 20 ? kSmallKeyReserve : 100) {
    organizations_.reserve(static_cast<std::size_t>(std::max(reserve, 0)));
    if (!parse) return;
    Load(path_);
    Sort();
}

ORGRECORD& QmRef::AddOrganization(const ORGRECORD& record) {
    // The record must not be an element of this list, because growing the vector can move the
    // elements and leave the reference dangling.
    ORGRECORD& stored = organizations_.emplace_back();
    stored.name = record.name;
    stored.abbreviation = record.abbreviation;
    // Room is reserved before the copy because copying a vector does not carry over its spare
    // capacity; later AddKey calls then seldom reallocate.
    stored.keys.reserve(std::max(keyReserve_, record.keys.size()));
    stored.keys.insert(stored.keys.end(), record.keys.begin(), record.keys.end());
    return stored;
}

void QmRef::Sort() {
    organizations_.shrink_to_fit();
    std::sort(organizations_.begin(), organizations_.end(),
              [](const ORGRECORD& a, const ORGRECORD& b) { return SortsBefore(a.name, b.name); });
    for (ORGRECORD& org : organizations_) {
        // Only keys filling less than half their room are reallocated: with a capacity of 100, 49
        // keys are shrunk and 50 are left.
        if (org.keys.size() < org.keys.capacity() / 2) org.keys.shrink_to_fit();
        std::sort(org.keys.begin(), org.keys.end(),
                  [](const KEYRECORD& a, const KEYRECORD& b) { return SortsBefore(a.key, b.key); });
    }
}

int QmRef::Load(const std::string& path) {
    const std::size_t before = organizations_.size();
    // Read once: the application sets it before any loader starts and clears it after
    // the last one ended.
    CQmPrep32Dll* prep = CQMEditorApp::Prep();
    std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes || bytes->empty() || prep == nullptr) return 0;
    // GetWord and the search read the text as one NUL-terminated block.
    const std::size_t length = std::strlen(bytes->c_str());
    bytes->resize(length);
    // Stepping 5 characters passes the marker just found, so each block is visited once. The
    // pointers refer into `bytes`, which must not be resized during the loop.
    for (char* block = std::strstr(bytes->data(), "<REF>"); block != nullptr; block = std::strstr(block + 5, "<REF>"))
        LoadBlock(*prep, block);
    return organizations_.size() > before ? 1 : 0;
}

// One REF block: its organization, then each RID with the RTL that follows it.
void QmRef::LoadBlock(CQmPrep32Dll& prep, char* block) {
    char organization[kOrganizationRoom] = {};
    char* at = prep.GetWord(block, organization, "<ORG>", "</ORG>", "</REF>", kOrganizationRoom - 1, 1, 0);
    // Without an organization name the whole block is dropped, its identifiers included, since
    // they would have no owner.
    if (at == nullptr) return;
    Normalize(prep, organization, kOrganizationRoom);
    if (organization[0] == '\0') return;
    ORGRECORD work;
    work.AttachName(organization);
    work.abbreviation = Abbreviation(work.name);
    const std::size_t index = organizations_.size();
    AddOrganization(work);
    char key[kKeyRoom] = {};
    char title[kTitleRoom] = {};
    KEYRECORD identifier;
    while (char* ridEnd = prep.GetWord(at, key, "<RID>", "</RID>", "</REF>", kKeyRoom - 1, 1, 0)) {
        // Moving on before the empty check keeps `continue` from fetching the same RID again.
        at = ridEnd;
        Normalize(prep, key, kKeyRoom);
        if (key[0] == '\0') continue;
        identifier.AttachKey(key);
        // A key of 30 characters is kept and one of 31 is replaced, so all overlong keys in a list
        // compare equal to each other.
        if (identifier.key.size() > kMaxReferenceKey) identifier.key = kTooManyCharacters;
        // The title search starts at the RID's end but leaves `at` there, so a missing title does
        // not skip the next RID. Both branches set the title because `identifier` is reused and
        // would otherwise carry the previous one.
        if (prep.GetWord(ridEnd, title, "<RTL>", "</RTL>", "<RID>", kTitleRoom - 1, 1, 0) != nullptr) {
            Normalize(prep, title, kTitleRoom);
            identifier.AttachTitle(title);
        } else {
            identifier.title = kTitleNotFound;
        }
        organizations_[index].AddKey(identifier);
    }
}

const ORGRECORD* QmRef::FindOrganization(std::string_view name, int* notFound) const {
    name = Trimmed(name);
    if (name.empty()) return nullptr;
    const auto range =
        EqualRange(organizations_, name, [](const ORGRECORD& o) -> const std::string& { return o.name; });
    return FirstOrPlace(organizations_, range, notFound);
}

const KEYRECORD* QmRef::FindReference(std::string_view rid, const ORGRECORD** organization, int* count) const {
    if (count != nullptr) *count = 0;
    const KEYRECORD* first = nullptr;
    for (const ORGRECORD& org : organizations_) {
        int equal = 0;
        const KEYRECORD* found = org.FindKey(rid, &equal, nullptr);
        if (found == nullptr) continue;
        if (first == nullptr) {
            first = found;
            if (organization != nullptr) *organization = &org;
            // Without a count the loop ends at the first hit, so the addition below runs only with
            // a non-null count. With 2 matches in one organization and 1 in a later one, the count
            // is 3 and the result is the first of the 2.
            if (count == nullptr) break;
        }
        *count += equal;
    }
    return first;
}

int QmRef::CollectReferences(std::string_view rid, int maximum, RefPair* pairs) const {
    if (Trimmed(rid).empty() || maximum <= 0 || pairs == nullptr) return 0;
    int stored = 0;
    for (const ORGRECORD& org : organizations_) {
        if (stored >= maximum) break;
        // Each organization gets the room that is left: with a maximum of 5 and 3 stored, the next
        // may add 2 from pairs[3] on.
        stored += org.CollectKeys(rid, maximum - stored, pairs + stored);
    }
    return stored;
}

}  // namespace editor
