#pragma once
// The layout of one tagged file on printer pages: the file is opened with PrintTaggedFile,
// laid out and printed one page per PrintTaggedPage while MorePages holds, and released
// with EndTaggedFile. Text is drawn on the job's device context in points (an isotropic
// mapping of 72 units to the inch, y downward from the printable area's top left).
// The job driver fills a LayoutJob with what the layout reads of the job and the services
// of the PDF output and the table printer it calls back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "libs/abi/records.h"
#include "libs/print/print_styles.h"
#include "libs/print/tag_scanner.h"
#include "platform/win_types.h"
#include "tagformat/tag_format.h"

namespace qmprint {

constexpr int kMaxIncludeLevels = 10;
constexpr int kFirstPageBound = 1;
constexpr int kLastPageBound = 40000;

// The page as the device gives it, in points.
struct PageGeometry {
    int unitsX = 72;
    int unitsY = 72;
    int width = 0;    // printable width
    int height = 0;   // printable height
    int offsetX = 0;  // printing offset of the printable area
    int offsetY = 0;
};

// One output line as the PDF line callback sees it: its runs, top and height, and the
// layout's bookmark flags (the callback clears those it used).
struct LayoutLine {
    const tagformat::TextLine& runs;
    int32_t top;
    int32_t height;
    bool& bookmarkReady;
    bool& partBookmark;
    bool& titleBookmark;
};

// A table for the table printer: the text and the position of its "<TAB" token, the scan
// state, the geometry it may use, the gap above it and whether it is only measured (the
// keep-together look-ahead). Its result: above 1 the y where the table ended, 0 the table
// goes on past the page (`continues` then tells the grid's flag), 1 or less an error.
struct TableRequest {
    win::HWND owner = 0;
    std::string* text = nullptr;
    std::size_t tagPosition = 0;
    TagScanState* state = nullptr;
    int32_t columnLeft = 0, columnRight = 0, columnTop = 0, bottom = 0;
    int32_t pageLeft = 0, pageRight = 0;
    int32_t y = 0;
    int32_t gap = 0;
    int justification = 0;
    bool lookAhead = false;
    const PrintFormat* format = nullptr;  // none while a table head is laid out again
    bool continues = false;               // out: the grid's flag after the page
};

// The styles a job read, by style file and format word.
using StyleTables = std::map<std::pair<std::string, uint32_t>, PrintStyles>;

// What the layout reads of the job and the services it calls; the driver owns it.
struct LayoutJob {
    win::HDC dc = 0;
    bool colourAllowed = false;
    bool publishMode = false;
    bool separateDocument = false;
    bool firstFileOfDocument = true;
    int sectionsPrinted = 0;
    std::string printerDevice;  // for the progress "To" field
    std::string printerPort;
    bool pdfDistiller = false;  // the printer distils PostScript: output goes to a file
    std::string pdfFolder;      // where a distiller's output file goes (ends without "\")
    std::string fileDrive;      // of the printed file, e.g. "C:"
    std::string fileFolder;     // of the printed file, e.g. "\Jobs\HOSPITAL\print\"
    std::string fileBase;       // the {section} of the header and footer lines
    bool documentAborted = false;
    std::string docName;       // set by the layout when a document starts
    std::string outputFile;    // empty: the printer's own output
    std::string chosenOutput;  // where a document goes that is no distiller's (empty: none)
    // The styles read in this job: each is read once a job (reading the style file and the
    // installed fonts for every file cost more than laying the file out).
    StyleTables styles;
    // A document starts: the bookmark list of the last one is dropped.
    std::function<void(LayoutJob&)> documentStarting;
    // The PDF line callback, after each output line while outputFile is set.
    std::function<void(const LayoutLine&)> writePdfLink;
    // The outline writer, when a document with an output file ends.
    std::function<void(LayoutJob&)> writeOutline;
    // The table printer; without it every table is an error (-1).
    std::function<int(TableRequest&)> printTable;
    // Destroys a grid left in progress in the scan state (a file ended inside a table).
    std::function<void(TagScanState&)> releaseTable;
};

// Reads a file whole (a Windows path), cut after the root's end tag when its start tag is
// there: 1, or -7 (cannot be opened) or -5 (cannot be held).
int LoadPrintFile(const std::string& path, std::string& text);

// The head of an included file: root name, style file and root start tag, the head taken
// off the text; false when one of them is missing.
struct IncludeHead {
    std::string root;
    std::string style;
    std::string startTag;
};
bool ReadIncludeHead(std::string& text, IncludeHead& head);

// The page geometry of a device context, in points.
PageGeometry GetPageGeometry(win::HDC dc);

// The style file of a text: "SECTION.INI", "DOCUMENT.INI", "OTHER.INI" or, for the SGML
// form, the DOCTYPE's system name when it is one of those three; empty when there is none
// (the file is refused with -9). `root` gets the root name.
std::string ChooseStyleFile(const std::string& text, std::string& root);

// Where the layout of a text begins: its root element's start tag, after the DOCTYPE or
// XML head and anything before the root (the head is not printed); npos without a root.
std::size_t FindRootElement(const std::string& text);

// Opens a tagged file for printing: > 0 ready (the StartDoc result, or 1 when the file
// continues an open document); else -5, -7, -8, -9 or the failing StartDoc result.
int PrintTaggedFile(LayoutJob& job, win::HWND owner, const char* path, PrintFormat& format);

// Lays out and prints one page; `page` is the driver's count (page + PgStart - 1 is
// printed). > 0 to go on, < 0 an error code.
int PrintTaggedPage(LayoutJob& job, win::HWND owner, int page, PrintFormat& format);

// True while text is left, the page lies within 1..40000 and within To (unless AllPages).
bool MorePages(int page);

// Releases the file; ends the document when `endDocument` is set (aborts it when the
// result is negative). Returns the result.
int EndTaggedFile(LayoutJob& job, int result, bool endDocument, PrintFormat& format);

// The height of the line last output (kept across files).
int32_t LastLineHeight();

}  // namespace qmprint
