#pragma once
// The printing form of the tag scanner: tagged text read one token at a time (a word with
// its trailing blanks, a run of blanks, a tab, a line break or a tag event), with the stack
// of open elements and what the layout needs to know about page breaks, table heads,
// titles, bookmarks and numbering. Unlike the editor's scanner it filters no tailoring
// options: the content of every tailoring block prints.
#include <cstddef>
#include <string>
#include <vector>

#include "libs/prep/shared/outline_number.h"
#include "tagformat/tag_format.h"

namespace qmprint {

constexpr std::size_t kNoPosition = std::string::npos;
constexpr std::size_t kMaxTokenText = 200;
constexpr std::size_t kMaxTagText = 209;

// The scanner's state record; cleared when a file opens.
struct TagScanState {
    std::string token;                          // text of the last token
    const tagformat::TagFormat* tag = nullptr;  // format of the last tag event, none for text
    std::string tagText;                        // the last reported tag, without "<" and ">"
    tagformat::FormatStack stack;
    tagformat::FormatStackEntry closedEntry;  // the entry the last end tag took off the stack
    // Elements opened past the stack's depth, innermost last: their end tags pop nothing.
    std::vector<const tagformat::TagFormat*> overflow;
    bool lineBreak = false;
    bool closing = false;
    bool pageBreak = false;
    bool need = false;
    bool tableOpen = false;
    bool tableHeadSeen = false;
    std::size_t headStart = kNoPosition;  // just after "<THD>"
    std::size_t headEnd = kNoPosition;    // just after "</THD>"
    int titlesOpened = 0;
    int titlesClosed = 0;
    int nesting = -1;  // parts and subparts open outside deleted text
    bool numberingOn = false;
    qmprep::OutlineNumberState* numbering = nullptr;
    qmprep::OutlineNumberState* saved = nullptr;
    bool savedFlag = false;
    // Table fields, set and read by the table printer.
    int gridPage = 0;
    int headerRows = 0;
    int borders = 3;
    int borderStyle = 0;
    int tableFontStep = 0;
    void* grid = nullptr;
    // The file's tag formats and four of them looked up at open.
    const tagformat::TagFormat* formats = nullptr;
    int count = 0;
    const tagformat::TagFormat* add = nullptr;
    const tagformat::TagFormat* del = nullptr;
    const tagformat::TagFormat* srf = nullptr;
    const tagformat::TagFormat* rid = nullptr;

    // Points the record at a table and looks up ADD, DEL, SRF and RID in it.
    void UseFormats(const tagformat::TagFormatTable& table);
};

// How a call reads: tags shown, measuring only (the look-ahead: no bookmark outputs),
// colour printing, and the text cut after "</SEC>".
struct ScanOptions {
    bool showTags = false;
    bool measureOnly = false;
    bool colours = false;
    bool cutAtSectionEnd = true;
};

// The layout's bookmark flags that the scanner sets.
struct BookmarkOutputs {
    bool part = false;
    bool start = false;
    bool title = false;
};

// Reads the token at `position` of `text`: the position after it, or kNoPosition at the end
// of the text. A word or run of blanks longer than 200 characters gives 200 and the next
// call goes on with the rest. The cut at "</SEC>" shortens `text` itself.
std::size_t NextTagToken(std::string& text, std::size_t position, TagScanState& state, const ScanOptions& options,
                         BookmarkOutputs* bookmarks);

// The position just after the end tag that closes the element whose start tag ends at
// `from` (nested elements of the same name are passed over), or kNoPosition.
std::size_t SkipElement(const std::string& text, std::size_t from, const std::string& name);

// True when a DEL element is open on the stack.
bool IsInsideDeleted(const TagScanState& state);

}  // namespace qmprint
