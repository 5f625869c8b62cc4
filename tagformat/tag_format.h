#pragma once
// The tag-format module: for each tag of a tag definition file (SECTION.INI, DOCUMENT.INI,
// OTHER.INI) its font, colours, margins, entity text and kind, in a flat table; the list of
// installed fonts the faces resolve against; the element stack that decides font, colour
// and justification of drawn text; and the runs a line of drawn text is made of. The editor,
// QmGrid and QmPrint32 each contain this module; the font list, tab text and revision
// colours are module-wide, as each of those programs keeps them.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "libs/common/string_resources.h"
#include "platform/win_types.h"
#include "platform/window.h"  // LPARAM
#include "tagformat/tag_kinds.h"
#include "tagformat/tag_values.h"

namespace tagformat {

constexpr int kMaxTagFormats = 65;
constexpr int kMaxLoadedFonts = 100;
constexpr int kMaxWantedFonts = 100;
constexpr int kMaxStackDepth = 29;
constexpr int kMaxTabBlanks = 19;
// DESKTOP TABS when a file gives none: the editor's value, so screen and paper agree.
constexpr int kDefaultTabBlanks = 3;
constexpr int kMaxRunText = 200;

// How a tag's font and paragraph format apply (TagFormat::formatFlags), and the own flags
// of an element on the stack (FormatStackEntry::flags), which share the bits; an
// element's STYLE words are its kStyleBold, kStyleItalic and kStyleUnderline bits.
enum TagFormatBit : uint32_t {
    kFormatPersist = 0x10,
    kFormatInherit = 0x20,
    kFormatFaceInherited = 0x40,
    kFormatSizeInherited = 0x80,
    kFormatOwnFont = 0x100,  // on an element: STYLE= given
    kFormatHidden = 0x400,
    kFormatMargins = 0x2000,  // on an element: INDENT= given
    kFormatCentred = 0x4000,
    kFormatRight = 0x8000,
    kFormatJustify = 0xC000,
    kFormatIncludeInc = 0x10000,
};

// The load options of LoadTagFormats: the low bits of the print format's Format word.
enum TagFormatLoadOption : uint32_t {
    kHideNotes = 0x1,
    kEnglishOnly = 0x2,  // MET hidden
    kMetricOnly = 0x4,   // ENG hidden
    kHideRevisions = 0x8,
    kHideDates = 0x10,
};

// One tag's drawing format; 244 bytes, fields on 4-byte boundaries.
struct TagFormat {
    char name[9];
    char entityText[150];
    uint32_t kindFlags;
    uint32_t formatFlags;
    win::LOGFONTA font;
    float leftMargin;
    float rightMargin;
    win::COLORREF foreground;
    win::COLORREF background;
};
static_assert(sizeof(TagFormat) == 244);

// A table of tag formats as one tag definition file gives it.
struct TagFormatTable {
    TagFormat formats[kMaxTagFormats];
    int32_t count = 0;
};

// ---- Installed fonts -----------------------------------------------------------------

// Builds the loaded font list from the faces the three tag definition files name (and
// Arial and Courier New), enumerating the screen's font families; the owner window
// parents the message boxes.
void LoadFontNames(win::HWND owner);

// The font-family callback of LoadFontNames: 1 to go on, 0 to stop.
int EnumFontFamProc(const win::LOGFONTA* logFont, const win::TEXTMETRICA* metric, win::DWORD fontType,
                    win::LPARAM owner);

// The loaded font whose face equals the name ignoring case, else the first loaded one
// (when none is loaded, a plain record of the face asked for).
win::LOGFONTA FindLoadedFont(std::string_view face);

// The number of loaded fonts (0: not loaded yet).
int LoadedFontCount();

// ---- The table -----------------------------------------------------------------------

// The full path of a settings file in the INI folder (QmTagLib's GetIniPath), or the bare
// name.
std::string LocateIniFile(std::string_view bareName);

// While one lives, LocateIniFile on this thread finds each name once and gives the same path
// again: a print reads the same files for its fonts, its formats and its page, and nothing
// it does moves the INI folder. Scopes may nest; the outermost one's paths are kept.
class IniFilesLocatedOnce {
public:
    IniFilesLocatedOnce();
    ~IniFilesLocatedOnce();
    IniFilesLocatedOnce(const IniFilesLocatedOnce&) = delete;
    IniFilesLocatedOnce& operator=(const IniFilesLocatedOnce&) = delete;

private:
    bool outermost_;
    std::unordered_map<std::string, std::string> paths_;  // by the name asked for
};

// Fills the table from the tag definition file (a bare name located in the INI folder).
// `scale` turns point sizes into the caller's units when 0.02 < scale < 99; printing
// passes 0 (one point, one unit). A file without CODES leaves table and count alone.
// `colourNames` is the module's string table holding string 320 (empty: every colour
// black).
void LoadTagFormats(qmcommon::StringTable colourNames, std::string_view fileName, uint32_t loadOptions, double scale,
                    TagFormatTable& table);

// The parts of LoadTagFormats, for callers that build a record of their own.
void SetTagKindFlags(std::string_view tagName, std::string_view codes, TagFormat& record, uint32_t loadOptions);
void ParseTagFont(std::string_view value, TagFormat& record, bool revisionsHidden, double scale);
void ParseTagMargins(std::string_view value, TagFormat& record);
void ParseTagColors(qmcommon::StringTable colourNames, std::string_view value, TagFormat& record);

// The record of a tag text (what follows "<": "ADD", "/ADD", "ADD STYLE=..", "BRK/>",
// "TTL>more"), compared case-sensitively and whole; none when the table lacks it.
const TagFormat* FindTagFormat(std::string_view tagText, const TagFormat* table, int count);
inline const TagFormat* FindTagFormat(std::string_view tagText, const TagFormatTable& table) {
    return FindTagFormat(tagText, table.formats, table.count);
}

// The blanks a tab character stands for (DESKTOP TABS of the last file loaded, at most 19).
const std::string& TabText();

// ---- Element stack -------------------------------------------------------------------

// One open element: its format, its INDENT value and its own flags (STYLE, INDENT,
// JUSTIFY: the TagFormatBit values).
struct FormatStackEntry {
    const TagFormat* format = nullptr;
    float indent = 0;
    uint32_t flags = 0;
};

// The open elements, innermost last.
struct FormatStack {
    FormatStackEntry entries[kMaxStackDepth];
    int depth = 0;

    // Pushes the element of a tag text (its attributes read); false at full depth.
    bool Push(std::string_view tagText, const TagFormat* format);
    // Removes the innermost entry of that format (the ones above move down); false when
    // the format is not open.
    bool Remove(const TagFormat* format);
    // True when an entry of a format with one of these kind bits is open.
    bool HasKind(uint32_t kindBits) const;
};

// An element's own flags and indent from its tag text when it has attributes: INDENT=,
// STYLE= (BOLD, ITALIC, UNDERLINE), JUSTIFY= (RIGHT, else CENTER).
void InitStackEntry(FormatStackEntry& entry, std::string_view tagText, const TagFormat* format);

// True when an element of this format, with the flags of its entry, can change what is
// drawn (a font, margins, justification, an include, a TAB grid, a part or subpart, a
// link-like tag, colours while colours are on, or STYLE/INDENT/JUSTIFY of the element).
bool ChangesFormat(const TagFormat& format, uint32_t entryFlags, bool coloursOn);

// The font of the stack's text by the stack rule (font_compose.h), from `previous`; a
// percentage above 0 and other than 100 scales the height.
win::LOGFONTA ComposeLogFont(const FormatStack& stack, const win::LOGFONTA& previous, int percentage = 0);

// The justification of the stack: 0 left, 1 centred, 2 right.
int CurrentJustification(const FormatStack& stack);

// The colours of added and deleted text, taken once per process from the first table that
// asks (the defaults standing for a missing record).
struct RevisionColours {
    win::COLORREF added;
    win::COLORREF deleted;
};
constexpr RevisionColours kEditorRevisionDefaults{0x007F00, 0x00007F};
constexpr RevisionColours kPrintRevisionDefaults{0x007F00, 0x0000FF};
RevisionColours TakeRevisionColours(const TagFormatTable& table, RevisionColours defaults);

// The text colour of the stack: ADD, else DEL colour inside those elements; else the
// foreground of `opened` (the element just opened) when it has colours; else of the
// innermost entry with colours; else black.
win::COLORREF CurrentTextColour(const FormatStack& stack, const TagFormat* opened, const RevisionColours& revisions);

// "&amp;" "&lt;" "&gt;" "&apos;" "&quot;" decoded and 0xA0 made a blank, in one pass: a
// decoded "&" is never decoded again.
std::string DecodeEntities(std::string text);

// ---- Runs of a line ------------------------------------------------------------------

// One piece of a pending line in one font and colour.
struct TextRun {
    std::string text;  // at most kMaxRunText characters
    int justify = 0;   // 0 left, 1 centred, 2 right
    int32_t x = 0;
    win::HFONT font = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool bookmarkStart = false;
    int nesting = -1;
    win::COLORREF colour = 0;
    int linkIndex = -1;
};

// A pending line: its runs, left to right.
using TextLine = std::vector<TextRun>;

// Appends a measured piece: merged into the last run when `merge` is set, font and colour
// are the same and it starts where that run ends (the run's text kept to 200 characters),
// else a new run.
void AppendTextRun(TextLine& line, const TextRun& piece, bool merge);

int32_t LineWidth(const TextLine& line);
int32_t LineHeight(const TextLine& line);
int LineJustification(const TextLine& line);

// The 16 fonts of a file or cell with their LOGFONT copies, and what the device context
// has selected, so fonts and colours are set only when they change.
class FontCache {
public:
    explicit FontCache(win::HDC hdc = 0) : hdc_(hdc) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Binds the device context and its base font (selected back where a cached font goes).
    void Reset(win::HDC hdc, win::HFONT baseFont);
    // The font of a LOGFONT: an entry equal in all 60 bytes, else a new one in the first
    // free entry or in the first whose font the pending line does not use; 0 when none can
    // be had.
    win::HFONT Find(const win::LOGFONTA& font, const TextLine& pending);
    // Deletes every cached font, the base font selected back first.
    void Release();

    void Select(win::HFONT font);
    void SetColour(win::COLORREF colour);
    win::HDC Dc() const { return hdc_; }

private:
    struct Slot {
        win::HFONT font = 0;
        win::LOGFONTA copy{};
    };
    void Delete(Slot& slot);

    win::HDC hdc_;
    win::HFONT base_ = 0;
    win::HFONT selected_ = 0;
    bool colourSet_ = false;
    win::COLORREF colour_ = 0;
    Slot slots_[16];
};

// The width and height of the text in the font (selected when it is not already).
win::SIZE MeasureText(FontCache& cache, win::HFONT font, std::string_view text);

// The last run's trailing blanks cut and its width measured again.
void TrimLineEnd(FontCache& cache, TextLine& line);

// Draws each run at its own x, bottom-aligned on a line of `lineHeight` from `top`; with
// colours each run in its colour. Nothing is drawn when `suppress` is set.
void DrawRuns(FontCache& cache, const TextLine& line, int32_t top, int32_t lineHeight, bool colours,
              bool suppress = false);
// The same, the runs side by side from x.
void DrawRunsAt(FontCache& cache, const TextLine& line, int32_t x, int32_t top, int32_t lineHeight, bool colours,
                bool suppress = false);

}  // namespace tagformat
