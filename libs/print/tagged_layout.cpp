/*
 * Prints tagged files page by page, with the progress kept in one shared layout record.
 * PrintTaggedFile loads the text and styles, sets margins and fonts, and starts a document where
 * one begins. PrintTaggedPage then lays out a page from the stored text position and stores where
 * it stopped, which MorePages reads. EndTaggedFile releases the file and, when asked to or after
 * an error, ends or aborts the document. Several files can share one document, so the saved device
 * state and the running print job outlast a single file.
 */
#include "libs/print/tagged_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "libs/abi/print_format_bits.h"
#include "libs/common/format.h"
#include "libs/print/header_footer.h"
#include "libs/print/layout_state.h"
#include "libs/print/print_error.h"
#include "libs/print/print_styles.h"
#include "libs/print/progress.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"

namespace qmprint {

namespace layout {

// One static layout serves the whole process, so only one file can be open at a time.
Layout& Module() {
    static Layout layout;
    return layout;
}

// Fractions are cut towards zero: 71.9 gives 71. The test is written as a negation so that NaN
// fails it too; such values and those out of range give the smallest 32-bit number, since casting
// them would be undefined.
int32_t DeviceUnits(double position) {
    constexpr double kBeyond = 2147483648.0;  // 2^31
    if (!(position > -kBeyond - 1 && position < kBeyond)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(position);
}

}  // namespace layout

namespace {

using namespace layout;

// Makes one logical unit 1/72 inch: on a 600 dpi device 72 units cover 600 pixels. In isotropic
// mode the window extent has to be set before the viewport extent.
void SetMapping(Layout& l) {
    win::SetMapMode(l.dc, win::MM_ISOTROPIC);
    win::SetWindowExtEx(l.dc, 72, 72, nullptr);
    win::SetViewportExtEx(l.dc, win::GetDeviceCaps(l.dc, win::LOGPIXELSX), win::GetDeviceCaps(l.dc, win::LOGPIXELSY),
                          nullptr);
}

void DrawLines(Layout& l, int page, const char* first, const char* second, int lineNumber, bool header) {
    HeaderFooterPage box;
    box.textArea = {l.pageLeft, l.pageTop, l.pageRight, l.pageBottom};
    box.baseFont = l.baseFont;
    box.page = page;
    box.section = l.job->fileBase.c_str();
    box.output = !l.suppress;
    DrawHeaderFooterLines(l.dc, box, first, second, lineNumber, header);
}

int StartTaggedPage(Layout& l, int page, const PrintFormat& format) {
    // pageStart is the first page number less one, so with numbering from 5 page 1 prints as 5.
    const int printed = page + l.pageStart;
    // A suppressed page starts no device page, but the layout below still runs, so the text
    // position moves on as if it were printed.
    if (!l.suppress) {
        SetProgressText(kProgressPage, qmcommon::Format("%d", printed).c_str());
        const int started = win::StartPage(l.dc);
        if (started < 0) return started;
    }
    l.cache.Select(l.baseFont);
    SetMapping(l);
    DrawLines(l, printed, format.Header1, format.Header2, format.HdrLine, true);
    l.x = l.columnLeft;
    l.y = l.columnTop;
    RepeatTableHead(l);
    // Text still pending from the page before has its width added, so the line goes on after it.
    if (!l.pending.empty()) l.x = l.columnLeft + tagformat::LineWidth(l.pending);
    return 1;
}

int EndTaggedPage(Layout& l, int page, const PrintFormat& format) {
    DrawLines(l, page + l.pageStart, format.Footer1, format.Footer2, format.FtrLine, false);
    l.cache.Select(l.baseFont);
    l.shift = 0;
    // A suppressed page was never started on the device, so there is nothing to end and 1 reports
    // success.
    return l.suppress ? 1 : win::EndPage(l.dc);
}

// Cuts after the last backslash or colon, so both "C:\DOC\A.XML" and "C:A.XML" give "A.XML".
std::string BaseName(const char* path) {
    std::string name = path;
    const std::size_t slash = name.find_last_of("\\:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

// A combined publication has one fixed name. Otherwise the extension is replaced: "ops.xml" gives
// "ops.ps", but outside publishing "ops.scp" gives "opsscp.ps", which keeps the two apart.
std::string OutputFileName(const LayoutJob& job, const std::string& fileName) {
    if (job.publishMode && !job.separateDocument) return job.pdfFolder + "\\PUBLISH.PS";
    const std::size_t dot = fileName.rfind('.');
    std::string base = fileName.substr(0, dot);
    if (!job.publishMode && dot != std::string::npos) {
        std::string extension = fileName.substr(dot + 1);
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "scp") base += "scp";
    }
    return job.pdfFolder + "\\" + base + ".ps";
}

// Margins and base font from the root element's format; a root without one keeps one-inch
// margins and a 10-point Courier New.
void SetUpPage(Layout& l, const std::string& root) {
    const TagFormat* format = tagformat::FindTagFormat(root, l.formats);
    win::LOGFONTA font{};
    if (format != nullptr) {
        // Style margins are in inches and become units of 1/72 inch, less the device's offset: a
        // left margin of 1 inch with an offset of 18 gives 54. Top and bottom come from the style
        // file, left and right from the root's format.
        l.pageTop = std::max(0, DeviceUnits(l.styleTop * 72) - l.page.offsetY);
        l.pageBottom = DeviceUnits(l.page.height - l.styleBottom * 72 + l.page.offsetY);
        l.pageRight = DeviceUnits(l.page.width - format->rightMargin * 72 + l.page.offsetX);
        l.pageLeft = std::max(0, DeviceUnits(format->leftMargin * 72) - l.page.offsetX);
        font = format->font;
    } else {
        l.pageTop = l.pageLeft = 72;
        l.pageBottom = l.page.height - 72;
        l.pageRight = l.page.width - 72;
        font = tagformat::FindLoadedFont("Courier New");
        // A negative height asks for the character height, and with 72 units to the inch 10 units
        // are 10 points.
        font.lfHeight = -10;
    }
    l.baseFont = win::CreateFontIndirect(&font);
    // The font selected before is kept so that ReleaseFile can put it back before deleting this
    // one.
    l.replacedFont = win::SelectObject(l.dc, l.baseFont);
    l.cache.Reset(l.dc, l.baseFont);
    l.composed = font;
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.runFont = l.baseFont;
    l.fontChanged = true;
    l.columnLeft = l.pageLeft;
    l.columnTop = l.pageTop;
    l.columnRight = l.pageRight;
    l.bottom = l.pageBottom;
}

// Font handles are zeroed here without being deleted, so a file still open must go through
// ReleaseFile first. savedDc is left alone, because PrepareDocument still needs it.
void ResetLayout(Layout& l, LayoutJob& job, win::HWND owner) {
    for (IncludeLevel& level : l.levels) level = IncludeLevel{};
    l.level = 0;
    l.job = &job;
    l.owner = owner;
    l.dc = job.dc;
    l.pending.clear();
    l.scan = TagScanState{};
    l.justify = 0;
    l.shift = 0;
    l.bookmarks = {};
    l.bookmarkReady = false;
    l.composedFont = l.baseFont = 0;
    l.replacedFont = 0;
    l.newElement = false;
}

// Text colour, document name and, when this file starts a document, the saved state and
// output file; true when a document starts.
bool PrepareDocument(Layout& l, LayoutJob& job, const char* path, const PrintFormat& format) {
    // SetTextColor returns the colour it replaces, so setting black and then setting the old
    // colour back reads the current one.
    l.startColour = win::SetTextColor(l.dc, 0);
    win::SetTextColor(l.dc, l.startColour);
    const std::string fileName = BaseName(path);
    // A combined document holds the whole job: it is named for the job, not its first file.
    const bool combined = job.publishMode && !job.separateDocument;
    job.docName = format.Type == -1 ? fileName
                  : combined        ? qmcommon::Format("%.17s", format.Name)
                                    : qmcommon::Format("%.17s - [%s]", format.Name, fileName.c_str());
    // Outside publishing every file starts a document; in a combined publication only the first
    // one does.
    const bool starts = !job.publishMode || job.firstFileOfDocument || job.separateDocument;
    if (!starts) return false;
    // The state saved for an earlier document is restored before a new one is saved, so that saves
    // do not pile up on the device context.
    if (l.savedDc != 0) win::RestoreDC(l.dc, l.savedDc);
    l.savedDc = win::SaveDC(l.dc);
    job.outputFile = format.Type >= 0 && job.pdfDistiller ? OutputFileName(job, fileName) : job.chosenOutput;
    // The callback runs with the document name and output file already filled in, and before
    // StartDoc.
    if (job.documentStarting) job.documentStarting(job);
    l.bookmarks = {};
    l.bookmarkReady = false;
    return true;
}

void LoadStyles(Layout& l, LayoutJob& job, const PrintFormat& format) {
    // Styles are read once per job for each pair of style file and format bits; later files with
    // the same pair reuse them.
    const auto key = std::make_pair(l.styleFile, format.Format);
    auto read = job.styles.find(key);
    if (read == job.styles.end())
        read = job.styles.emplace(key, ReadPrintStyles(l.owner, l.styleFile, format.Format)).first;
    l.formats = read->second.formats;
    l.styleTop = read->second.top;
    l.styleBottom = read->second.bottom;
    l.scan.nesting = -1;
    l.scan.UseFormats(l.formats);
    l.numbering = {};
    l.savedNumbering = {};
    l.numbering.mode = (format.Option & print_bits::kOptAlphaNumbering) != 0 ? qmprep::kAutoNumberAlphanumeric
                                                                             : qmprep::kAutoNumberDecimal;
    // ResetLayout replaces the scan state and so drops these pointers; they have to be set again
    // for each file.
    l.scan.numbering = &l.numbering;
    l.scan.saved = &l.savedNumbering;
    l.tabFormat = tagformat::FindTagFormat("TAB", l.formats);
    l.revisions = tagformat::TakeRevisionColours(l.formats, tagformat::kPrintRevisionDefaults);
}

void TakeSwitches(Layout& l, const LayoutJob& job, const PrintFormat& format) {
    l.page = GetPageGeometry(l.dc);
    l.pageStart = format.PgStart - 1;
    l.from = format.From;
    l.to = format.To;
    l.allPages = format.AllPages;
    l.showTags = (format.Format & print_bits::kFmtNoTags) == 0;
    l.colours = job.colourAllowed;
    // startColour is taken in PrepareDocument, which therefore has to run first.
    l.colour = l.startColour;
    l.format = format.Format;
    l.alphanumeric = (format.Option & print_bits::kOptAlphaNumbering) != 0;
    l.suppress = false;
}

int OpenText(Layout& l, const char* path, std::string& root) {
    const int loaded = LoadPrintFile(path, l.levels[0].text);
    if (loaded != 1) return loaded;
    const std::string& text = l.levels[0].text;
    const bool sgml = text.rfind("<!DOCTYPE ", 0) == 0;
    // The text must begin with one of these three openings at its very first character; blanks in
    // front make it not tagged.
    if (!sgml && text.rfind("<?xml version=", 0) != 0 && text.rfind("<?yml version=", 0) != 0) return kPrintNotTagged;
    l.styleFile = ChooseStyleFile(text, root);
    // Reading starts at the root element, so the prolog before it is never laid out.
    l.levels[0].position = FindRootElement(text);
    return l.styleFile.empty() ? kPrintNoStyleFile : 1;
}

void ReleaseFile(Layout& l) {
    // The grid goes first, while the scan state still holds it; a table broken off between pages
    // would otherwise keep its grid.
    if (l.job != nullptr && l.scan.grid != nullptr && l.job->releaseTable) l.job->releaseTable(l.scan);
    if (l.dc != 0) win::SetTextColor(l.dc, l.startColour);
    // The old font is selected again before the deletions below, since a GDI font must not be
    // deleted while it is selected.
    if (l.dc != 0 && l.replacedFont != 0) win::SelectObject(l.dc, l.replacedFont);
    l.cache.Release();
    if (l.composedFont != 0) win::DeleteObject(l.composedFont);
    if (l.baseFont != 0) win::DeleteObject(l.baseFont);
    l.composedFont = l.baseFont = l.runFont = 0;
    l.replacedFont = 0;
    l.pending.clear();
    for (IncludeLevel& level : l.levels) level = IncludeLevel{};
    l.level = 0;
    l.open = false;
    l.printFormat = nullptr;
}

}  // namespace

int PrintTaggedFile(LayoutJob& job, win::HWND owner, const char* path, PrintFormat& format) {
    const tagformat::IniFilesLocatedOnce located;
    Layout& l = Module();
    l.job = &job;
    // This must come before ResetLayout, which would wipe the handles and the grid pointer that
    // still need releasing.
    if (l.open) ReleaseFile(l);
    ResetLayout(l, job, owner);
    if (path == nullptr || job.dc == 0) return kPrintBadParameters;
    std::string root;
    const int opened = OpenText(l, path, root);
    if (opened != 1) {
        l.levels[0] = IncludeLevel{};
        return opened;
    }
    // From here on the file counts as open, so ReleaseFile must run even if a later step fails.
    l.open = true;
    const bool starts = PrepareDocument(l, job, path, format);
    LoadStyles(l, job, format);
    TakeSwitches(l, job, format);
    SetUpPage(l, root);
    SetProgressText(kProgressFile, BaseName(path).c_str());
    SetProgressText(kProgressPrinter,
                    qmcommon::Format("%s On %s", job.printerDevice.c_str(), job.printerPort.c_str()).c_str());
    // The file joins a document that is already running, so StartDoc must not be called again.
    if (!starts) return 1;
    win::DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = job.docName.c_str();
    doc.lpszOutput = job.outputFile.empty() ? nullptr : job.outputFile.c_str();
    return win::StartDoc(l.dc, &doc);
}

int PrintTaggedPage(LayoutJob& job, win::HWND owner, int page, PrintFormat& format) {
    Layout& l = Module();
    if (!l.open) return kPrintBadParameters;
    l.job = &job;
    l.owner = owner;
    l.printFormat = &format;
    // Pages before the first wanted one are laid out without output, because the start of a page
    // is only known by laying out those before it. With From at 3, pages 1 and 2 are suppressed.
    l.suppress = page + l.pageStart < l.from && l.allPages == 0;
    const int started = StartTaggedPage(l, page, format);
    if (started < 0) return started;
    l.scan.pageBreak = l.scan.need = l.scan.tableHeadSeen = false;
    l.scan.titlesOpened = l.scan.titlesClosed = 0;
    std::size_t position = l.levels[l.level].position;
    const WalkResult result = LayoutPageText(l, Walk::kMain, position, kNoPosition);
    // The position is stored under the level that is current after the walk, and before MorePages
    // reads it below.
    l.levels[l.level].position = position;
    // With no further page to carry it over, the unfinished line is put out now, ahead of the
    // footer.
    if (!MorePages(page)) OutputLine(l, true);
    const int ended = EndTaggedPage(l, page, format);
    return result.code < 0 ? result.code : ended;
}

bool MorePages(int page) {
    const Layout& l = Module();
    // kNoPosition marks a text that has been read to its end.
    if (!l.open || l.levels[l.level].position == kNoPosition) return false;
    if (page < kFirstPageBound || page > kLastPageBound) return false;
    return l.allPages != 0 || page + l.pageStart <= l.to;
}

int EndTaggedFile(LayoutJob& job, int result, bool endDocument, PrintFormat&) {
    Layout& l = Module();
    // The file's fonts, colour and grid are let go before the document is ended or the device
    // state restored.
    ReleaseFile(l);
    // A file that went well inside a longer document leaves the document running and the saved
    // device state in place.
    if (!endDocument && result >= 0) return result;
    // An error aborts the whole document, even when this file was not its last.
    if (result < 0) {
        win::AbortDoc(job.dc);
        job.documentAborted = true;
    } else if (win::EndDoc(job.dc) <= 0) {
        result = kPrintGeneral;
    }
    if (l.savedDc != 0) win::RestoreDC(job.dc, l.savedDc);
    l.savedDc = 0;
    if (!job.outputFile.empty()) {
        // The outline is written before the name is cleared, because the callback gets the job
        // with its output file.
        if (job.writeOutline) job.writeOutline(job);
        job.outputFile.clear();
    }
    job.docName.clear();
    return result;
}

// Releasing a file does not clear this value, so it can still be read afterwards.
int32_t LastLineHeight() { return Module().lastLineHeight; }

}  // namespace qmprint
