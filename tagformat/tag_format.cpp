/*
 * Turns the text values of a tag definition file into TagFormat records and finds the record that
 * belongs to a tag. LoadTagFormats opens the file once, takes its tab width, and has ReadRecord
 * fill one table slot per listed name: name and kinds first, then font, margins, colours and
 * entity text. Fonts come from FindLoadedFont, so LoadFontNames has to run earlier for the
 * screen's fonts to be used. The tab text is shared by the process and replaced by each load,
 * while located paths are remembered per thread.
 */
#include "tagformat/tag_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/prep/shared/ini_path.h"
#include "platform/state.h"
#include "tagformat/tag_definition_file.h"

namespace tagformat {
namespace {

constexpr std::size_t kMaxTagName = sizeof(TagFormat::name) - 1;

std::string g_tabText = "    ";
const win::ModuleState g_tabTextReset([] { g_tabText = "    "; });

// The paths of the outermost IniFilesLocatedOnce alive on this thread.
thread_local std::unordered_map<std::string, std::string>* g_located = nullptr;

// Cuts the text to fit and always terminates it: "HELLO" into 4 bytes becomes "HEL". The size must
// be at least 1, because size - 1 would wrap at 0.
void CopyName(char* target, std::size_t size, std::string_view text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

void ReadTabText(const TagDefinitionFile& file) {
    const int blanks = file.TabBlanks(kDefaultTabBlanks);
    // The clamp comes before the cast, since a negative count would otherwise turn into an
    // enormous length; it gives an empty tab text instead.
    g_tabText.assign(std::size_t(std::clamp(blanks, 0, kMaxTabBlanks)), ' ');
}

void ReadRecord(qmcommon::StringTable colourNames, const TagValues& values, uint32_t loadOptions, double scale,
                TagFormat& record) {
    // Table slots are reused between loads, so the old record is wiped first; the parsers below
    // mostly add flags. SetTagKindFlags must precede ParseTagFont, which reads record.name.
    record = TagFormat{};
    SetTagKindFlags(values.name, values.codes, record, loadOptions);
    if (!values.fonts.empty()) ParseTagFont(values.fonts, record, (loadOptions & kHideRevisions) != 0, scale);
    if (!values.margins.empty()) ParseTagMargins(values.margins, record);
    if (!values.colors.empty()) ParseTagColors(colourNames, values.colors, record);
    if (!values.entities.empty()) {
        CopyName(record.entityText, sizeof record.entityText, ShownEndOfSection(values.entities));
        record.kindFlags |= kKindEntity;
    }
}

}  // namespace

// Paths are remembered only while an IniFilesLocatedOnce is alive on this thread; otherwise each
// call resolves the name again.
std::string LocateIniFile(std::string_view bareName) {
    const std::string name(bareName);
    if (g_located != nullptr)
        if (const auto found = g_located->find(name); found != g_located->end()) return found->second;
    char buffer[261] = {};
    qmprep::ResolveIniPath(buffer, 261, name.c_str());
    if (g_located != nullptr) g_located->emplace(name, buffer);
    return buffer;
}

// Only the outermost object installs its map. A nested one finds g_located set, shares that map
// and leaves it in place when it ends. As the pointer is per thread, the object must end on the
// thread that made it.
IniFilesLocatedOnce::IniFilesLocatedOnce() : outermost_(g_located == nullptr) {
    if (outermost_) g_located = &paths_;
}

IniFilesLocatedOnce::~IniFilesLocatedOnce() {
    if (outermost_) g_located = nullptr;
}

void LoadTagFormats(qmcommon::StringTable colourNames, std::string_view fileName, uint32_t loadOptions, double scale,
                    TagFormatTable& table) {
    const TagDefinitionFile file(LocateIniFile(fileName));
    ReadTabText(file);
    const std::vector<std::string> names = file.TagNames(kFormatReads.tagList);
    // Without a tag list the table keeps its earlier records and count, though the tab text has
    // already been replaced.
    if (names.empty()) return;
    table.count = 0;
    for (const std::string& name : names) {
        // A name longer than a record holds would match another tag once cut: not read.
        if (name.size() > kMaxTagName) continue;
        if (table.count == kMaxTagFormats) break;
        ReadRecord(colourNames, file.Values(name, kFormatReads), loadOptions, scale, table.formats[table.count]);
        // Counted only once the record is filled, so skipped names leave no gap in the table.
        ++table.count;
    }
}

void SetTagKindFlags(std::string_view tagName, std::string_view codes, TagFormat& record, uint32_t loadOptions) {
    CopyName(record.name, sizeof record.name, tagName);
    record.kindFlags |= FormatKindsOfName(tagName);
    if (tagName == "INC") record.formatFlags |= kFormatIncludeInc;
    if (tagName == "&INC") record.formatFlags &= ~uint32_t(kFormatIncludeInc);
    // Gathers four kinds under one bit, so that callers such as ChangesFormat need to test only
    // that one.
    if (record.kindFlags & (kKindLink | kKindReferenceId | kKindTitle | kKindTailoring))
        record.kindFlags |= kKindLinkLike;
    const TagCodes flags = ParseTagCodes(codes, CodesScope::kWholeValue);
    if (flags.empty) record.kindFlags |= kKindEmpty;
    if (flags.transparent) record.kindFlags |= kKindTransparent;
    // Read after the name's kinds are set, because hiding depends on them: with kEnglishOnly a
    // metric tag is hidden, with kMetricOnly an English one.
    const uint32_t kind = record.kindFlags;
    const bool hidden = (tagName == "DTE" && (loadOptions & kHideDates)) ||
                        ((kind & kKindNote) && (loadOptions & kHideNotes)) ||
                        ((kind & kKindDeleted) && (loadOptions & kHideRevisions)) ||
                        ((kind & kKindMetric) && (loadOptions & kEnglishOnly)) ||
                        ((kind & kKindEnglish) && (loadOptions & kMetricOnly));
    if (hidden) record.formatFlags |= kFormatHidden;
}

void ParseTagFont(std::string_view value, TagFormat& record, bool revisionsHidden, double scale) {
    const FontValue font = ParseFontValue(value);
    if (IsInheritedFace(font.face)) {
        // The loaded Courier New fills the rest of the record, and only its face name is then
        // replaced. The flag, not the name "Inherit", is what makes OwnFace pass over this font.
        record.font = FindLoadedFont("Courier New");
        CopyName(record.font.lfFaceName, sizeof record.font.lfFaceName, "Inherit");
        record.formatFlags |= kFormatFaceInherited;
    } else {
        record.font = FindLoadedFont(font.face);
    }
    record.formatFlags |= kFormatOwnFont;
    // A scale strictly between 0.02 and 99 is applied and the fraction dropped: size 11 at 1.5 is
    // 16.5 and becomes -16. With any other scale, size 12 becomes -12. A result of 0 marks the
    // size as inherited, and a positive one is negated because a negative lfHeight asks for
    // character height, not cell height.
    win::LONG height = (scale > 0.02 && scale < 99) ? -win::LONG(std::trunc(font.size * scale)) : -font.size;
    if (height == 0) record.formatFlags |= kFormatSizeInherited;
    if (height > 0) height = -height;
    win::LOGFONTA& lf = record.font;
    lf.lfHeight = height;
    // A width of 0 lets the font mapper choose the one that suits the height.
    lf.lfWidth = 0;
    lf.lfWeight = (font.styles & kStyleBold) ? 700 : 400;
    lf.lfItalic = (font.styles & kStyleItalic) ? 1 : 0;
    lf.lfUnderline = (font.styles & kStyleUnderline) ? 1 : 0;
    lf.lfStrikeOut = (font.styles & kStyleStrikeout) ? 1 : 0;
    if (font.persist) record.formatFlags |= kFormatPersist;
    if (font.inherit) record.formatFlags |= kFormatInherit;
    if (font.subscript) record.kindFlags |= kKindSubscript;
    if (font.superscript) record.kindFlags |= kKindSuperscript;
    const std::string_view name = record.name;
    // Has to follow the line that sets kFormatOwnFont. Without that bit LayerOf offers no font for
    // ADD and DEL, so their text looks like its surroundings.
    if (revisionsHidden && (name == "ADD" || name == "DEL")) record.formatFlags &= ~uint32_t(kFormatOwnFont);
}

void ParseTagMargins(std::string_view value, TagFormat& record) {
    const MarginValue margins = ParseMarginValue(value, MarginPieces::kEvery);
    if (margins.centred) {
        record.formatFlags |= kFormatCentred;
        record.formatFlags &= ~uint32_t(kFormatRight);
    }
    record.leftMargin = float(*margins.first);
    record.formatFlags |= kFormatMargins;
    if (margins.second) record.rightMargin = float(*margins.second);
}

void ParseTagColors(qmcommon::StringTable colourNames, std::string_view value, TagFormat& record) {
    // CurrentTextColour uses a foreground only when this bit is set, so a foreground of 0 can
    // still be a chosen colour.
    record.kindFlags |= kKindColours;
    const ColourValue colours = ParseColourValue(value, BackgroundPiece::kSecond);
    record.foreground = TagColorFromName(colourNames, colours.text, "BLACK");
    if (colours.background) record.background = TagColorFromName(colourNames, *colours.background, "WHITE");
}

// Accepts a tag's text with its attributes and closing marks. The leading slash goes before the
// cut at the next one, or a closing tag would end up empty: "/PARA>" gives "PARA", and "BR/>"
// gives "BR". The comparison is case-sensitive and the first match wins. The pointer leads into
// the table, so a later load into it changes what it shows.
const TagFormat* FindTagFormat(std::string_view tagText, const TagFormat* table, int count) {
    if (table == nullptr || count <= 0) return nullptr;
    std::string_view name = tagText.substr(0, tagText.find(' '));
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    name = name.substr(0, name.find('/'));
    name = name.substr(0, name.find('>'));
    for (int i = 0; i < count; ++i)
        if (name == table[i].name) return &table[i];
    return nullptr;
}

const std::string& TabText() { return g_tabText; }

std::string DecodeEntities(std::string text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}, {"\xA0", ' '},
    };
    // Most texts hold none: every entity begins with "&" but the no-break space.
    std::size_t at = text.find_first_of("&\xA0");
    if (at == std::string::npos) return text;
    // One pass: a decoded "&" is text and never starts another entity ("&amp;lt;" is "&lt;").
    std::string out(text, 0, at);
    out.reserve(text.size());
    const std::string_view rest(text);
    while (at < text.size()) {
        // No entity here begins with another, so the order of the rows does not matter.
        const auto* match = std::find_if(std::begin(kEntities), std::end(kEntities),
                                         [&](const auto& row) { return rest.substr(at).starts_with(row.first); });
        // An "&" that starts no known entity is ordinary text and is copied as one character. In
        // "a&lt;b" the scan starts at 1, appends "<", moves on 4 to 5 and copies "b", giving
        // "a<b".
        if (match == std::end(kEntities)) {
            out += text[at++];
            continue;
        }
        out += match->second;
        at += match->first.size();
    }
    return out;
}

}  // namespace tagformat
