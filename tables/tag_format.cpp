/*
 * Fills a table of tag formats from an INI file and answers lookups in it. Each key of the CODES
 * section becomes one record, whose flags, font, margins, colours and entity text come from the
 * values under the same key in the other sections. The tag's name and kind must be set before its
 * font is parsed, because the font step reads the name back from the record. The text for a tab is
 * shared by the whole program and replaced at each load. Decoding entities in a text is
 * independent of the table.
 */
#include "tables/tag_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "libs/common/cp1252_text.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/profile.h"
#include "tables/profile_lists.h"

namespace tables {
namespace {

constexpr int kValueSize = 150;
// One byte of the name field is kept for the terminating zero.
constexpr std::size_t kMaxTagName = sizeof(TagFormat::name) - 1;

// A COLORREF has blue in its high byte and red in its low one, so 0xFF0000 is blue and 0x0000FF is
// red. The order must match the names in the colour string, as the two are paired by position.
constexpr std::array<win::COLORREF, 16> kColourValues = {
    0x000000, 0x7F0000, 0x007F00, 0x00007F, 0x004FEC, 0x7F7F00, 0x7F007F, 0x007F7F,
    0x7F7F7F, 0xC0C0C0, 0xFF0000, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Four blanks stand until the first LoadTagFormats; after that the last file loaded decides.
std::string g_tabText = "    ";

struct NamedKind {
    const char* name;
    uint32_t kind;
};
constexpr NamedKind kNamedKinds[] = {
    {"INC", kKindInclude},      {"&INC", kKindInclude},       {"NED", kKindNeed},
    {"DEL", kKindDeleted},      {"ADD", kKindAdded},          {"PGE", kKindPageBreak},
    {"NTE", kKindNote},         {"HDR", kKindNote},           {"TAI", kKindTailoring},
    {"TBL", kKindTable},        {"THD", kKindTableHead},      {"PRT", kKindPart},
    {"SPT", kKindSubpart},      {"STL", kKindSectionTitle},   {"TTL", kKindTitle},
    {"ORG", kKindOrganisation}, {"RID", kKindReferenceId},    {"SUB", kKindSubmittal},
    {"TAB", kKindGrid},         {"URL", kKindLink},           {"MET", kKindMetric},
    {"ENG", kKindEnglish},      {"MTA", kKindMeta},           {"TXT", kKindNumbered},
    {"LST", kKindNumbered},     {"ITM", kKindNumbered},
};

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// Gives at least one piece, even for an empty value, so callers may use pieces[0] unchecked.
// Blanks are not trimmed. The pieces point into the caller's text, which has to outlive them.
std::vector<std::string_view> SplitCommas(std::string_view value) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t comma = value.find(',');
        pieces.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) return pieces;
        value.remove_prefix(comma + 1);
    }
}

// Text that is too long is cut to size - 1 characters, so size must be at least 1.
void CopyName(char* target, std::size_t size, std::string_view text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return qmcommon::Stricmp(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// The colour names of string 320, up to 16 names of at most 12 characters.
std::vector<std::string> ColourNames(qmcommon::StringTable strings) {
    char text[291] = {};
    qmcommon::LoadString(strings, kColourNamesString, text, sizeof text);
    std::vector<std::string> names;
    for (std::string_view piece : SplitCommas(text)) {
        if (names.size() == kColourValues.size()) break;
        names.emplace_back(piece.substr(0, 12));
    }
    // A shorter list is filled up with empty names, which ColourIndex skips, so an index it finds
    // always fits kColourValues.
    names.resize(kColourValues.size());
    return names;
}

int ColourIndex(const std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && EqualsNoCase(names[i], name)) return int(i);
    return -1;
}

void ReadTabText(const std::string& path) {
    const int blanks = static_cast<int>(win::GetPrivateProfileInt("DESKTOP", "TABS", kDefaultTabBlanks, path.c_str()));
    // Clamping at 0 also keeps a negative number from becoming a huge length in the conversion to
    // size_t.
    g_tabText.assign(std::size_t(std::clamp(blanks, 0, kMaxTabBlanks)), ' ');
}

void ReadRecord(qmcommon::StringTable colourNames, const std::string& path, const std::string& key,
                uint32_t loadOptions, double scale, TagFormat& record) {
    record = TagFormat{};
    // This comes first because it stores the name, which ParseTagFont checks for ADD and DEL. The
    // record was reset just before, as the steps that follow only add to its flags.
    SetTagKindFlags(key, ProfileValue("CODES", key, kValueSize, path), record, loadOptions);
    if (const std::string font = ProfileValue("FONTS", key, kValueSize, path); !font.empty())
        ParseTagFont(font, record, (loadOptions & kHideRevisions) != 0, scale);
    if (const std::string margins = ProfileValue("MARGINS", key, kValueSize, path); !margins.empty())
        ParseTagMargins(margins, record);
    if (const std::string colours = ProfileValue("COLORS", key, kValueSize, path); !colours.empty())
        ParseTagColors(colourNames, colours, record);
    if (std::string entity = ProfileValue("ENTITIES", key, kValueSize, path); !entity.empty()) {
        // This one text is recognised in any case and stored with four blanks in front.
        if (EqualsNoCase(entity, "-- End of Section --")) entity = "    -- End of Section --";
        CopyName(record.entityText, sizeof record.entityText, entity);
        record.kindFlags |= kKindEntity;
    }
}

}  // namespace

std::string LocateIniFile(std::string_view bareName) {
    char buffer[261] = {};
    const std::string name(bareName);
    qmprep::ResolveIniPath(buffer, 261, name.c_str());
    return buffer;
}

void LoadTagFormats(qmcommon::StringTable colourNames, std::string_view fileName,
                    uint32_t loadOptions, double scale, TagFormatTable& table) {
    const std::string path = LocateIniFile(fileName);
    ReadTabText(path);
    const std::vector<std::string> keys = ProfileKeys("CODES", 1000, path);
    // Without any keys the table keeps the formats it had, though the tab text has already been
    // read anew.
    if (keys.empty()) return;
    table.count = 0;
    for (const std::string& key : keys) {
        // A name longer than a record holds would match another tag once cut: not read.
        if (key.size() > kMaxTagName) continue;
        if (table.count == kMaxTagFormats) break;
        ReadRecord(colourNames, path, key, loadOptions, scale, table.formats[table.count]);
        ++table.count;
    }
}

void SetTagKindFlags(std::string_view tagName, std::string_view codes, TagFormat& record,
                     uint32_t loadOptions) {
    CopyName(record.name, sizeof record.name, tagName);
    // The comparison is exact and case-sensitive. INC and &INC share a kind and are told apart by
    // kFormatIncludeInc below.
    for (const NamedKind& named : kNamedKinds)
        if (tagName == named.name) record.kindFlags |= named.kind;
    if (tagName == "INC") record.formatFlags |= kFormatIncludeInc;
    if (tagName == "&INC") record.formatFlags &= ~uint32_t(kFormatIncludeInc);
    // Has to follow the loop above, which sets the kinds tested here.
    if (record.kindFlags & (kKindLink | kKindReferenceId | kKindTitle | kKindTailoring))
        record.kindFlags |= kKindLinkLike;
    // The words are found anywhere in the value, so one holding both sets both flags.
    if (Contains(codes, "EMPTY")) record.kindFlags |= kKindEmpty;
    if (Contains(codes, "TRANSPARENT")) record.kindFlags |= kKindTransparent;
    const uint32_t kind = record.kindFlags;
    // The tests go by kind where there is one, so kHideNotes hides HDR as well as NTE. DTE has no
    // kind in the list and is tested by name.
    const bool hidden = (tagName == "DTE" && (loadOptions & kHideDates)) ||
                        ((kind & kKindNote) && (loadOptions & kHideNotes)) ||
                        ((kind & kKindDeleted) && (loadOptions & kHideRevisions)) ||
                        ((kind & kKindMetric) && (loadOptions & kEnglishOnly)) ||
                        ((kind & kKindEnglish) && (loadOptions & kMetricOnly));
    if (hidden) record.formatFlags |= kFormatHidden;
}

void ParseTagFont(std::string_view value, TagFormat& record, bool revisionsHidden, double scale) {
    // For "Arial,12,BOLD" the face is "Arial" and the rest "12,BOLD". The attributes below are
    // searched with their leading comma, so they count only after the size field.
    const std::size_t comma = value.find(',');
    const std::string_view face = value.substr(0, comma);
    const std::string rest(comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1));
    if (EqualsNoCase(face, "Inherit")) {
        // Courier New supplies the remaining font fields, while the face name "Inherit" and the
        // flag mark that the face is to come from elsewhere.
        record.font = FindLoadedFont("Courier New");
        CopyName(record.font.lfFaceName, sizeof record.font.lfFaceName, "Inherit");
        record.formatFlags |= kFormatFaceInherited;
    } else {
        record.font = FindLoadedFont(face);
    }
    record.formatFlags |= kFormatOwnFont;
    const int size = std::atoi(rest.c_str());
    // Size 10 at scale 1.25 gives 12.5, cut to 12 and stored as -12; a scale outside the limits is
    // ignored. A product below 1 is cut to 0 and counts as an inherited size.
    win::LONG height = (scale > 0.02 && scale < 99) ? -win::LONG(std::trunc(size * scale)) : -size;
    if (height == 0) record.formatFlags |= kFormatSizeInherited;
    // A negative size in the file arrives here as a positive height. Windows takes a negative
    // lfHeight as character height and a positive one as cell height, so the sign is made uniform.
    if (height > 0) height = -height;
    win::LOGFONTA& lf = record.font;
    lf.lfHeight = height;
    lf.lfWidth = 0;
    lf.lfWeight = Contains(rest, ",BOLD") ? 700 : 400;
    lf.lfItalic = Contains(rest, ",ITALIC") ? 1 : 0;
    lf.lfUnderline = Contains(rest, ",UNDERLINE") ? 1 : 0;
    lf.lfStrikeOut = Contains(rest, ",STRIKEOUT") ? 1 : 0;
    if (Contains(rest, ",PERSIST")) record.formatFlags |= kFormatPersist;
    if (Contains(rest, ",INHERIT")) record.formatFlags |= kFormatInherit;
    if (Contains(rest, ",SUBSCRIPT")) record.kindFlags |= kKindSubscript;
    if (Contains(rest, ",SUPERSCRIPT")) record.kindFlags |= kKindSuperscript;
    const std::string_view name = record.name;
    // With revisions hidden, added and deleted text does not claim a font of its own, although the
    // parsed font stays in the record.
    if (revisionsHidden && (name == "ADD" || name == "DEL")) record.formatFlags &= ~uint32_t(kFormatOwnFont);
}

void ParseTagMargins(std::string_view value, TagFormat& record) {
    if (Contains(value, "CENTER")) {
        record.formatFlags |= kFormatCentred;
        record.formatFlags &= ~uint32_t(kFormatRight);
    }
    const std::vector<std::string_view> pieces = SplitCommas(value);
    // Text that is no number reads as 0, so "CENTER" alone gives a left margin of 0. Without a
    // comma the right margin is left unchanged.
    record.leftMargin = float(std::atof(std::string(pieces[0]).c_str()));
    record.formatFlags |= kFormatMargins;
    if (pieces.size() > 1) record.rightMargin = float(std::atof(std::string(pieces[1]).c_str()));
}

void ParseTagColors(qmcommon::StringTable colourNames, std::string_view value, TagFormat& record) {
    record.kindFlags |= kKindColours;
    const std::vector<std::string_view> pieces = SplitCommas(value);
    record.foreground = TagColorFromName(colourNames, pieces[0], "BLACK");
    // A single name sets only the foreground and leaves the background as it was.
    if (pieces.size() > 1) record.background = TagColorFromName(colourNames, pieces[1], "WHITE");
}

const TagFormat* FindTagFormat(std::string_view tagText, const TagFormat* table, int count) {
    if (table == nullptr || count <= 0) return nullptr;
    // The name ends at a blank, slash or closing bracket: "TAB X>", "/TAB>" and "TAB/>" all give
    // "TAB". The leading slash must go before the cut at a slash, which would otherwise leave
    // nothing.
    std::string_view name = tagText.substr(0, tagText.find(' '));
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    name = name.substr(0, name.find('/'));
    name = name.substr(0, name.find('>'));
    // The first match wins, and the pointer returned leads into the caller's table, so loading
    // that table again changes what it shows.
    for (int i = 0; i < count; ++i)
        if (name == table[i].name) return &table[i];
    return nullptr;
}

win::COLORREF TagColorFromName(qmcommon::StringTable colourNames, std::string_view name,
                               std::string_view defaultName) {
    if (name.empty()) return 0;
    const std::vector<std::string> names = ColourNames(colourNames);
    int index = ColourIndex(names, name);
    // A name that is not in the list falls back to the default; if that is missing too, the result
    // is 0, which is black.
    if (index < 0) index = ColourIndex(names, defaultName);
    return index < 0 ? 0 : kColourValues[std::size_t(index)];
}

const std::string& TabText() { return g_tabText; }

std::string DecodeEntities(std::string text) {
    static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"}, {"&quot;", "\""}, {"\xA0", " "},
    };
    // Each entity gets its own pass over the whole text. In "a&lt;b" the match at 1 copies "a",
    // adds "<" and goes on at 5 with "b".
    for (const auto& [entity, plain] : kEntities) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t at = 0;;) {
            const std::size_t found = text.find(entity, at);
            out.append(text, at, found == std::string::npos ? std::string::npos : found - at);
            if (found == std::string::npos) break;
            out.append(plain);
            at = found + entity.size();
        }
        text = std::move(out);
    }
    return text;
}

}  // namespace tables
