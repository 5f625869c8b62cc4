// The tag utilities of the stand-in print-preparation library: the default tag table of
// section files built in (no tag definition file is read), IsToken and IsNonEmptyToken,
// the entity conversions, StripTagsAndNormalize in both forms and ProcCopySection.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/qmapi.h"
#include "platform/file_io.h"

namespace {

// The flag marks a tag that stands alone without a closing partner; IsNonEmptyToken answers 0 for
// such a tag even though it is known.
struct TagRow {
    const char* name;
    bool empty;
};

// The position of a row is the number IsToken gives back, ADD being 1 and &AST 2, so a row put in
// the middle renumbers every tag after it.
constexpr TagRow kTags[] = {
    {"ADD", false}, {"&AST", true}, {"AST", true},  {"ATT", false}, {"CHG", false}, {"DTE", false},  {"DEL", false},
    {"DOC", false}, {"&END", true}, {"END", true},  {"ENG", false}, {"&EOD", true}, {"EOD", true},   {"HDR", false},
    {"HL1", false}, {"HL2", false}, {"HL3", false}, {"HL4", false}, {"HLS", false}, {"&INC", false}, {"INC", false},
    {"ITM", false}, {"LST", false}, {"MET", false}, {"MTA", true},  {"NED", true},  {"NTE", false},  {"NPR", false},
    {"OAD", false}, {"ORG", false}, {"OTH", false}, {"PGE", true},  {"PRA", false}, {"PRT", false},  {"REF", false},
    {"RID", false}, {"RTL", false}, {"SEC", false}, {"SCN", false}, {"SRF", false}, {"SCP", false},  {"STL", false},
    {"SBM", false}, {"SUB", false}, {"SPT", false}, {"SBS", false}, {"SPS", false}, {"TAB", false},  {"TAI", false},
    {"TBL", false}, {"THD", false}, {"TOC", false}, {"TST", false}, {"TXT", false}, {"TTL", false},  {"URL", false},
};

// The same byte as \x14 in Encode's search set; the two must change together.
constexpr char kBreak = 20;

// A tag name of up to four bytes as one number.
constexpr std::uint32_t Packed(std::string_view name) {
    std::uint32_t packed = 0;
    // The first letter lands in the highest byte, so ADD becomes 0x414444. The cast keeps a byte
    // above 127 from being sign-extended over the letters already packed.
    for (char c : name) packed = packed << 8 | static_cast<unsigned char>(c);
    return packed;
}

struct PackedTag {
    std::uint32_t key;
    std::int32_t number;  // 1-based, in the table
};

// The table's names as numbers in their order, so that a lookup is a binary search.
constexpr auto kByKey = [] {
    std::array<PackedTag, std::size(kTags)> keys{};
    // The number is stored before the sort, because afterwards a key's place no longer tells its
    // row in kTags.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {Packed(kTags[i].name), static_cast<std::int32_t>(i + 1)};
    std::sort(keys.begin(), keys.end(), [](const PackedTag& a, const PackedTag& b) { return a.key < b.key; });
    return keys;
}();

// The 1-based number of the known tag that begins the text, 0 for none. A name is three
// letters, or four with a leading "&".
std::int32_t TagNumber(const char* text, bool& empty) {
    if (text == nullptr || text[0] != '<') return 0;
    // A closing tag gets the same number as its opening tag.
    const char* name = text[1] == '/' ? text + 2 : text + 1;
    const std::size_t length = name[0] == '&' ? 4 : 3;
    // Stops a text that ends inside the name, such as "<ST", from being read past its terminator.
    if (strnlen(name, length) < length) return 0;
    const std::uint32_t key = Packed({name, length});
    const auto* found = std::lower_bound(kByKey.begin(), kByKey.end(), key,
                                         [](const PackedTag& tag, std::uint32_t wanted) { return tag.key < wanted; });
    // Only the name is compared, case-sensitively, and what follows it is ignored; that is how a
    // tag with attributes, such as "<INC FILE=", is found.
    if (found == kByKey.end() || found->key != key) return 0;
    empty = kTags[found->number - 1].empty;
    return found->number;
}

struct Entity {
    std::string_view text;
    char character;
};

// The order matters: Decode can start at a later row, and starting at row 3 leaves &amp;, &lt; and
// &gt; encoded while the rows from &apos; on are still replaced.
constexpr Entity kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},      {"&gt;", '>'}, {"&apos;", '\''},
                                {"&quot;", '"'}, {"<BRK/>", kBreak}, {"\xA0", ' '}};

bool IsKnownTag(std::string_view text) {
    bool empty = false;
    // The copy supplies the terminating NUL that TagNumber relies on and a string_view does not
    // promise.
    return TagNumber(std::string(text).c_str(), empty) != 0;
}

// Removes each closed deleted region with its text; an unclosed one cuts the text.
void StripDeleted(std::string& text) {
    // Holds the start of the first opening tag not yet closed. In "a<DEL>b</DEL>c" it becomes 1,
    // the closing match is at 9, and 12 characters go from 1 on, leaving "ac".
    std::size_t open = std::string::npos;
    for (std::size_t at = text.find("DEL>"); at != std::string::npos; at = text.find("DEL>", at)) {
        const bool closing = at >= 2 && text[at - 1] == '/';
        // With nothing before the match there is no room for "<", and the subtraction below would
        // wrap around.
        if (!closing && at == 0) {
            at += 4;
            continue;
        }
        const std::size_t lt = at - (closing ? 2 : 1);
        if (!closing) {
            // A second opening tag does not move the start, so the first closing tag ends the
            // whole region.
            if (open == std::string::npos) open = lt;
            at += 4;
            continue;
        }
        // A closing tag without an opening one is removed alone.
        const std::size_t from = open == std::string::npos ? lt : open;
        text.erase(from, at + 4 - from);
        open = std::string::npos;
        at = from;
    }
    if (open != std::string::npos) text.resize(open);
}

void StripKnownTags(std::string& text) {
    std::size_t at = 0;
    for (std::size_t gt = text.find('>', at); gt != std::string::npos; gt = text.find('>', at)) {
        const std::size_t lt = text.rfind('<', gt);
        // The nearest "<" before the ">" counts only if it lies at or after the scan position;
        // otherwise a stray ">" would be paired with a tag already passed over.
        if (lt != std::string::npos && lt >= at && IsKnownTag(std::string_view(text).substr(lt))) {
            text.erase(lt, gt + 1 - lt);
            at = lt;
        } else {
            at = gt + 1;
        }
    }
}

void Decode(std::string& text, std::size_t firstRow) {
    for (std::size_t at = text.find_first_of("&<\xA0"); at != std::string::npos;
         at = text.find_first_of("&<\xA0", at)) {
        bool replaced = false;
        for (std::size_t row = firstRow; row < std::size(kEntities) && !replaced; ++row) {
            if (text.compare(at, kEntities[row].text.size(), kEntities[row].text) != 0) continue;
            text.replace(at, kEntities[row].text.size(), 1, kEntities[row].character);
            replaced = true;
        }
        // Steps past the character just written, so text is decoded once only: "&amp;lt;" becomes
        // "&lt;" and not "<".
        ++at;
    }
}

std::optional<std::string_view> Encoding(char c, bool breaks) {
    switch (c) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case kBreak:
            if (breaks) return "<BRK/>";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Lets Encode pass over what is already encoded, so encoding a text twice does not turn "&amp;"
// into "&amp;amp;".
bool BeginsEntity(std::string_view text) {
    for (const Entity& row : kEntities)
        if (text.substr(0, row.text.size()) == row.text) return true;
    return false;
}

// Encodes in place; false when a replacement would not fit the buffer.
bool Encode(std::string& text, std::size_t size, bool breaks, bool leaveTags) {
    for (std::size_t at = text.find_first_of("&<>\x14"); at != std::string::npos;
         at = text.find_first_of("&<>\x14", at)) {
        const std::string_view rest = std::string_view(text).substr(at);
        if ((text[at] == '&' || text[at] == '<') && BeginsEntity(rest)) {
            ++at;
            continue;
        }
        if (text[at] == '<' && leaveTags && IsKnownTag(rest)) {
            const std::size_t gt = text.find('>', at);
            if (gt == std::string::npos) return true;
            // Jumps behind the whole tag, or its own ">" would be encoded next.
            at = gt + 1;
            continue;
        }
        const std::optional<std::string_view> code = Encoding(text[at], breaks);
        if (!code) {
            ++at;
            continue;
        }
        // The replaced character makes up for the terminating NUL, so the sum is exactly the bytes
        // needed: "a<b" gives 3 + 4 = 7, and "a&lt;b" takes six characters and the NUL.
        if (text.size() + code->size() > size) return false;
        text.replace(at, 1, *code);
        at += code->size();
    }
    return true;
}

// Knows no buffer size, so the text must already fit. Stripping and decoding never lengthen it,
// and Encode checks each replacement.
void CopyBack(const std::string& text, char* buffer) { std::memcpy(buffer, text.c_str(), text.size() + 1); }

}  // namespace

QM_EXPORT std::int32_t IsToken(const char* token) {
    bool empty = false;
    return TagNumber(token, empty);
}

QM_EXPORT std::int32_t IsNonEmptyToken(const char* token) {
    bool empty = false;
    const std::int32_t number = TagNumber(token, empty);
    return empty ? 0 : number;
}

QM_EXPORT std::int32_t CreateXMLEntities(char* buffer, std::int32_t size, std::int32_t hex14ToBrk,
                                         std::int32_t leaveTags) {
    if (buffer == nullptr || buffer[0] == '\0' || size < 1) return 0;
    std::string text(buffer);
    const bool done = Encode(text, static_cast<std::size_t>(size), hex14ToBrk != 0, leaveTags != 0);
    // Copied back on failure too; the buffer then holds the text encoded up to the replacement
    // that did not fit.
    CopyBack(text, buffer);
    return done ? 1 : 0;
}

// The start is a row of kEntities, not a position in the text: 0 decodes everything, and a value
// past the last row changes nothing.
QM_EXPORT void ConvertXMLEntities(char* buffer, std::int32_t start) {
    if (buffer == nullptr || start < 0) return;
    std::string text(buffer);
    Decode(text, static_cast<std::size_t>(start));
    CopyBack(text, buffer);
}

QM_EXPORT std::int32_t StripTagsAndNormalize(char* buffer, std::int32_t size, std::int32_t xml) {
    if (buffer == nullptr || size < 1) return 0;
    std::string text(buffer);
    // Must come before StripKnownTags, which knows DEL as well and would remove the marks but keep
    // the deleted text.
    StripDeleted(text);
    // Runs before decoding, so that an encoded "&lt;TXT&gt;" survives as text instead of being
    // taken for a tag.
    StripKnownTags(text);
    if (xml == 1) {
        // Leaves the first three entities alone; Encode then converts only bare "&", "<" and ">",
        // including those of unknown tags. A text left empty returns 0 here, but 1 in the plain
        // form below.
        Decode(text, 3);
        const bool done = !text.empty() && Encode(text, static_cast<std::size_t>(size), false, false);
        CopyBack(text, buffer);
        return done ? 1 : 0;
    }
    Decode(text, 0);
    CopyBack(text, buffer);
    return 1;
}

// Returns 0 on success and -1 when the source cannot be read or the target cannot be written. At
// most one include tag is removed, the "&INC" spelling being looked for first.
QM_EXPORT std::int32_t ProcCopySection(const char* pathFrom, const char* pathTo) {
    std::optional<std::string> text = win::ReadFileBytes(pathFrom);
    if (!text) return -1;
    std::size_t tag = text->find("<&INC FILE=");
    if (tag == std::string::npos) tag = text->find("<INC FILE=");
    if (tag != std::string::npos) {
        const std::size_t gt = text->find('>', tag);
        text->erase(tag, gt == std::string::npos ? 11 : gt + 1 - tag);
    }
    // What follows the section's end goes, but the line end that closes it.
    std::size_t end = text->find("</SEC>");
    // A file without the closing tag is copied to its end.
    if (end != std::string::npos) {
        end += 6;
        if (text->compare(end, 2, "\r\n") == 0) end += 2;
        else if (end < text->size() && (*text)[end] == '\n') ++end;
        text->resize(end);
    }
    return win::ReplaceFileBytes(pathTo, *text) ? 0 : -1;
}
