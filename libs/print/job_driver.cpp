/*
 * Runs print jobs on one shared state, g_job. PrintJob copies the caller's printer record, opens
 * its device context and prints project files, sections, reports, templates and the register in
 * that order. Except for the register, the parts go through PrintJobFile, which picks files by
 * option bits and passes them to PrintFile; the page number is handed on from file to file.
 * PrintFile depends on the device context that OpenJobDevice stored, so it works inside a running
 * job. At the end CloseJobPrinter has to come before ResetState, which forgets the context without
 * deleting it.
 */
#include "libs/print/job_driver.h"

#include <cstring>
#include <optional>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmTagLib.h"
#include "libs/abi/print_format_bits.h"
#include "libs/common/exclusive_export.h"
#include "libs/common/format.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/ini_path.h"
#include "libs/prep/shared/replace_first.h"
#include "libs/print/file_stem.h"
#include "libs/print/header_footer.h"
#include "libs/print/pdf_output.h"
#include "libs/print/print_error.h"
#include "libs/print/printer_select.h"
#include "libs/print/progress.h"
#include "libs/print/register_forms.h"
#include "libs/print/table_printer.h"
#include "libs/print/tagged_layout.h"
#include "platform/files.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "platform/ui_dialogs.h"
#include "platform/window.h"

namespace qmprint {
namespace {

using namespace print_bits;

constexpr const char* kProjectTocFooter = "|PROJECT TABLE OF CONTENTS Page {page}";
constexpr const char* kMasterTocFooter = "|MASTER TABLE OF CONTENTS Page {page}";
constexpr std::size_t kLineSize = kHeaderLineSize;

// The modules a job binds for its length.
struct Module {
    win::HMODULE handle = 0;
    void Load(const char* name) { handle = win::LoadLibrary(name); }
    template <class F>
    F Proc(const char* name) const {
        // A library that did not load gives a null pointer, so SetModes can fill its bindings
        // without a check of its own.
        return handle == 0 ? nullptr : win::ProcAs<F>(handle, name);
    }
    void Free() {
        if (handle != 0) win::FreeLibrary(handle);
        handle = 0;
    }
};

struct PrintJobState {
    PrinterInfo jobPrinter{};
    // Owned by the job: CopySettings allocates it and ResetState frees it. The printer record
    // holds the same block as a handle value.
    win::HGLOBAL settingsCopy = 0;
    std::string printFolder;
    bool colourAllowed = false;
    bool documentOpen = false;  // the combined document has started
    // The first negative code of the job, which becomes the result of PrintJob; 0 while nothing
    // has failed.
    int32_t firstError = 0;
    PdfJobState pdf;
    LayoutJob layout;
    Module tagLib, prep, grid;
};

PrintJobState g_job;
bool g_colourAllowed = false;  // kept across jobs: PrintDiskFile prints with the last job's
// Set while PrintJob or PrintDiskFile runs. Both use g_job, so one must not start inside the
// other.
bool g_running = false;
// The job itself is released where it ends (ResetState), its libraries unloaded there.
const win::ModuleState g_flagsReset([] {
    g_colourAllowed = false;
    g_running = false;
});

void Note(int32_t code) {
    // Later errors do not replace the first: after -3 and then -7 the job still returns -3.
    if (code < 0 && g_job.firstError == 0) g_job.firstError = code;
}

void Report(win::HWND owner, const char* name, int32_t code) {
    ShowPrintError(owner, name, code);
    Note(code);
}

bool Exists(const char* path) { return win::GetFileAttributes(path) != win::INVALID_FILE_ATTRIBUTES; }

// The job's own settings block: a copy of the caller's, so the caller's is not changed.
void CopySettings(PrinterInfo& info) {
    const win::DEVMODEA* held = HeldSettings(info);
    const win::HGLOBAL source = win::GlobalFromHandleValue(info.Settings);
    // Cleared before the copy is made, so that when a step below fails the job has no settings
    // block rather than the caller's.
    info.Settings = 0;
    // The size is that of the whole memory block and not of DEVMODEA, because a printer driver may
    // keep private data behind the public structure.
    const std::size_t size = held == nullptr ? 0 : win::GlobalSize(source);
    if (size < sizeof(win::DEVMODEA)) return;
    g_job.settingsCopy = win::GlobalAlloc(win::GHND, size);
    void* copy = g_job.settingsCopy == 0 ? nullptr : win::GlobalLock(g_job.settingsCopy);
    if (copy == nullptr) return;
    std::memcpy(copy, held, size);
    info.Settings = win::GlobalHandleValue(g_job.settingsCopy);
}

void ResetState() {
    // Libraries and settings block are released first, since their handles are kept in the state
    // that the last line overwrites. The device context is not released here, so CloseJobPrinter
    // must have run.
    for (Module* m : {&g_job.tagLib, &g_job.prep, &g_job.grid}) m->Free();
    if (g_job.settingsCopy != 0) win::GlobalFree(g_job.settingsCopy);
    g_job = PrintJobState{};
}

// The installation folder: the folder above the library's.
std::string InstallationFolder() {
    char path[win::MAX_PATH + 1] = {};
    win::GetModuleFileName(win::GetModuleHandle("QmPrint32.dll"), path, sizeof path);
    std::string folder = path;
    // The first cut removes the file name and the second the library's folder:
    // "C:\QM\BIN\QmPrint32.dll" becomes "C:\QM\BIN" and then "C:\QM".
    for (int i = 0; i < 2 && folder.find('\\') != std::string::npos; ++i) folder.erase(folder.rfind('\\'));
    return folder;
}

// The path parts of the file being printed.
void SplitPath(const std::string& path) {
    const std::size_t colon = path.find(':');
    const std::size_t slash = path.find_last_of('\\');
    g_job.layout.fileDrive = colon == std::string::npos ? std::string() : path.substr(0, colon + 1);
    const std::size_t folderStart = colon == std::string::npos ? 0 : colon + 1;
    const std::size_t nameStart = slash == std::string::npos ? folderStart : slash + 1;
    g_job.layout.fileFolder = path.substr(folderStart, nameStart - folderStart);
    g_job.layout.fileBase = StemOf(path.substr(nameStart)).substr(0, 200);
    g_job.pdf.fileBase = g_job.layout.fileBase;
}

// The index runs from 0 to 3 and is not checked. ApplyOverride and RestoreLines rely on this same
// order to match a line with its kept text.
char* LineOf(PrintFormat& format, int i) {
    char* lines[] = {format.Header1, format.Header2, format.Footer1, format.Footer2};
    return lines[i];
}

bool IsDistillerJob(const PrintFormat& format) {
    return format.Type >= 0 && IsDistillingPrinter(g_job.jobPrinter.Device);
}

// The layout's links to the job: PDF lines, the document's output name and the tables.
void BindLayout(win::HDC dc) {
    LayoutJob& layout = g_job.layout;
    layout.dc = dc;
    layout.printerDevice = g_job.jobPrinter.Device;
    layout.printerPort = g_job.jobPrinter.Port;
    layout.writePdfLink = [](const LayoutLine& line) { WritePdfLink(g_job.pdf, g_job.layout.dc, line); };
    // Bookmarks belong to one document, so the list starts empty with each new one; otherwise the
    // outline would repeat entries of the document before.
    layout.documentStarting = [](LayoutJob& job) {
        g_job.pdf.bookmarks.clear();
        if (!job.outputFile.empty()) job.outputFile = PdfNameOfPostScript(job.outputFile);
    };
    layout.printTable = [](TableRequest& request) {
        return PrintTable(request, g_job.layout.dc, TableGridOf(g_job.grid.handle));
    };
    layout.releaseTable = [](TagScanState& state) { ReleaseTable(state, TableGridOf(g_job.grid.handle)); };
    // PASSTHROUGH data starts with a 16-bit byte count, low byte first, that does not include
    // itself. A mark of 300 bytes is preceded by 0x2C and 0x01. The count limits a mark to 65535
    // bytes.
    g_job.pdf.send = [](const std::string& mark) {
        std::string data(2, '\0');
        data[0] = char(mark.size() & 0xFF);
        data[1] = char((mark.size() >> 8) & 0xFF);
        data += mark;
        return win::Escape(g_job.layout.dc, win::PASSTHROUGH, int(data.size()), data.data(), nullptr) > 0;
    };
}

// The printer of the job: the caller's record copied (default printer when it names none)
// with its own settings block.
void TakeJobPrinter(win::HWND owner, const PrinterInfo& info, bool portrait) {
    g_job.jobPrinter = info;
    if (g_job.jobPrinter.Device[0] == '\0') QMGetDefaultPrinter(owner, &g_job.jobPrinter);
    // Has to come before the orientation is set: from here on HeldSettings finds the job's own
    // block, so the change does not reach the caller's.
    CopySettings(g_job.jobPrinter);
    if (portrait) {
        if (win::DEVMODEA* mode = HeldSettings(g_job.jobPrinter); mode != nullptr && info.Status == kSettingsHeld)
            mode->dmOrientation = 1;
    }
}

// The job printer's device context and the progress window.
bool OpenJobDevice(win::HWND owner, const char* caption) {
    const win::HDC dc = GetPrinterDC(&g_job.jobPrinter);
    if (dc == 0) return false;
    BindLayout(dc);
    win::SetAbortProc(dc, OpenProgressDialog(owner, caption));
    return true;
}

void CloseJobPrinter() {
    if (g_job.layout.dc != 0) win::DeleteDC(g_job.layout.dc);
    // Zero marks the context as gone: PrintFile refuses to print without one, and a second call
    // does not delete it again.
    g_job.layout.dc = 0;
    CloseProgressDialog();
}

void ShowJobTitle(const JobPaths& paths) {
    SetProgressText(kProgressTitle, paths.title.c_str());
    const std::string to = qmcommon::Format("%s On %s", g_job.jobPrinter.Device, g_job.jobPrinter.Port);
    SetProgressText(kProgressPrinter, to.c_str());
}

// Derives the job's modes from the record's bits. It needs the open device context for the colour
// count, and Type and the print folder for the PDF settings, so RunPrintJob calls it after those
// are set.
void SetModes(const PrintFormat& format) {
    const int colours = win::GetDeviceCaps(g_job.layout.dc, win::NUMCOLORS);
    // Windows reports -1 colours for devices with more than 8 bits per pixel, so a negative count
    // means colour. Counts of 0 to 4 print black.
    g_job.colourAllowed = !(format.Format & kFmtBlackOnly) && !(colours >= 0 && colours <= 4);
    g_colourAllowed = g_job.colourAllowed;
    g_job.layout.colourAllowed = g_job.colourAllowed;
    PdfJobState& pdf = g_job.pdf;
    pdf.format = format.Format;
    pdf.bookmarkMode = (format.Format & kFmtBookmarkSections) != 0;
    // Both bits are needed: without the sections themselves there is nothing to combine into one
    // document.
    pdf.publishMode = (format.Format & kFmtCombinePdf) && (format.Option & kOptSections);
    g_job.layout.publishMode = pdf.publishMode;
    g_job.layout.pdfDistiller = IsDistillerJob(format);
    if (format.Type >= 0 && (pdf.bookmarkMode || pdf.publishMode || g_job.layout.pdfDistiller)) {
        g_job.layout.pdfFolder = SettlePdfFolder(format.Type, g_job.printFolder);
        g_job.tagLib.Load("QmTagLib.dll");
        g_job.prep.Load("QmPrep32.dll");
        pdf.bindings.isValidSectionName = g_job.tagLib.Proc<decltype(&IsValidSectionName)>("IsValidSectionName");
        pdf.bindings.getDivisionNumber = g_job.prep.Proc<decltype(&GetDivisionNumber)>("GetDivisionNumber");
        pdf.bindings.getDivision = g_job.prep.Proc<decltype(&GetDivision)>("GetDivision");
    }
    // Loaded for the whole job whatever its PDF settings, since tables may occur in files of
    // ordinary jobs too.
    g_job.grid.Load("QmGrid.dll");
    pdf.sectionsPrinted = 0;
    g_job.layout.sectionsPrinted = 0;
    g_job.layout.firstFileOfDocument = true;
}

void SetPdfWriterFor(const char* fileName) {
    if (!IsPdfWriterPrinter(g_job.jobPrinter.Device)) return;
    // SetModes settles the folder for PDF jobs alone; in other jobs the first file printed on the
    // PDF writer does it here.
    if (g_job.layout.pdfFolder.empty()) g_job.layout.pdfFolder = SettlePdfFolder(-1, g_job.printFolder);
    SetPdfWriterFile(g_job.layout.pdfFolder, fileName);
}

// Prints one file of the print folder if the record asks for it, and returns the page number for
// the next file. A file that is not asked for, cancelled or failed gives back the current number,
// so the callers go on with the next file, and the error is kept by Report.
int32_t PrintJobFile(win::HWND owner, const char* fileName, int32_t page, PrintFormat* format,
                     const PrintFormat* override_, uint32_t mask) {
    if (owner == 0 || fileName == nullptr || format == nullptr) {
        Report(owner, "PrintJobFile", kPrintBadParameters);
        return page;
    }
    PdfJobState& pdf = g_job.pdf;
    pdf.tocLinkMode = false;
    pdf.separateDocument = g_job.layout.separateDocument = false;
    // One common bit is enough: a mask of 0x220 prints when either 0x200 or 0x20 is set in the
    // options.
    if (!(format->Option & mask) || CheckCancel(g_job.layout.dc)) return page;
    SetPdfWriterFor(fileName);
    if (mask & kOptProjectFiles) {
        pdf.tocLinkMode = true;
        pdf.destinationPending = false;
        // In a combined job whose PDF leaves out the tables of contents, a project file becomes a
        // document of its own and so starts at page 1.
        if (pdf.publishMode && !(format->Format & kFmtTocInCombinedPdf)) {
            pdf.separateDocument = g_job.layout.separateDocument = true;
            page = 1;
        }
    } else if (pdf.publishMode) {
        // A file of a combined document that was aborted is not tried again.
        if (g_job.layout.documentAborted) return page;
        pdf.currentFileBase = StemOf(fileName).substr(0, 200);
        // A destination is wanted when the file is among the link targets, which are compared by
        // name without extension.
        pdf.destinationPending = IsLinkTarget(pdf.linkTargets, pdf.currentFileBase);
    }
    const bool skip = mask == kOptOtherDocuments && (format->Format & kFmtOmitOtherHeaderFooter);
    const std::string path = g_job.printFolder + "\\" + fileName;
    const int32_t result = PrintFile(owner, path.c_str(), page, format, override_, skip);
    if (result < 0) {
        Report(owner, fileName, result);
        return page;
    }
    // With restarting numbers the next file begins at 1. Otherwise it continues: a file that ended
    // on page 8 returned 9.
    return (format->Format & kFmtRestartPages) ? 1 : result;
}

// The override's non-empty lines in place of the record's; the record's own kept aside.
struct KeptLines {
    std::optional<std::string> lines[4];
};

KeptLines ApplyOverride(PrintFormat& format, const PrintFormat* override_) {
    KeptLines kept;
    if (override_ == nullptr) return kept;
    // LineOf takes a record it may write to, hence the cast; the override is only read here.
    PrintFormat& over = const_cast<PrintFormat&>(*override_);
    for (int i = 0; i < 4; ++i) {
        // An empty line in the override means that the record's own line prints, so a caller
        // cannot blank a line this way.
        if (LineOf(over, i)[0] == '\0') continue;
        kept.lines[i] = std::string(LineOf(format, i), strnlen(LineOf(format, i), kLineSize));
        qmprep::BoundedCopy(LineOf(format, i), LineOf(over, i), kLineSize);
    }
    return kept;
}

void RestoreLines(PrintFormat& format, const KeptLines& kept) {
    for (int i = 0; i < 4; ++i)
        if (kept.lines[i]) qmprep::BoundedCopy(LineOf(format, i), kept.lines[i]->c_str(), kLineSize);
}

// True when both bits are set or neither is, the cases where printed number and PDF page can
// differ. In a combined document with restarting numbers the PDF pages run on; for separate files
// with continuing numbers, a file that starts at printed page 9 is still page 1 of its PDF. In the
// other two cases the printed number serves as the PDF page.
bool SamePageSense(const PrintFormat& format) {
    return g_job.pdf.publishMode == ((format.Format & kFmtRestartPages) != 0);
}

// Prints the pages of the open file from `page` on; the last page result.
int32_t PrintPages(win::HWND owner, int32_t& page, PrintFormat& format) {
    // Starts as a success, so a file without a page to print is not an error. The page number is
    // raised even after a failed page, but the failure ends the loop.
    int32_t result = 1;
    while (result > 0 && MorePages(page) && !CheckCancel(g_job.layout.dc)) {
        if (SamePageSense(format)) ++g_job.pdf.pdfPage;
        else g_job.pdf.pdfPage = page;
        result = PrintTaggedPage(g_job.layout, owner, page, format);
        ++page;
    }
    return result;
}

// Ends a document that goes to a PDF file: its outline goes in before the document ends.
void WriteOutlineBeforeEnd() {
    if (g_job.layout.outputFile.empty() || g_job.pdf.bookmarks.empty()) return;
    // The second argument is true for a combined document from 800 printed sections on; 799 leave
    // it false.
    WritePdfOutline(g_job.pdf, g_job.pdf.publishMode && g_job.pdf.sectionsPrinted >= 800);
}

int32_t EndFile(int32_t result, bool endDocument, PrintFormat& format) {
    // The outline is sent to the printer as part of the document, so it must precede
    // EndTaggedFile. After an error or a cancel it is left out.
    if (endDocument && result >= 0) WriteOutlineBeforeEnd();
    const int32_t ended = EndTaggedFile(g_job.layout, result, endDocument, format);
    // Cleared after a failure too, so that PrintSections does not end the same document a second
    // time.
    if (endDocument || ended < 0) g_job.documentOpen = false;
    return ended;
}

// The project files, each with its footer.
void PrintProjectFiles(win::HWND owner, PrintFormat* format, PrintFormat& override_, int32_t& page) {
    struct ProjectFile {
        const char* name;
        uint32_t mask;
        const char* footer;
    };
    static constexpr ProjectFile kFiles[] = {
        {"PROJECT.TOC", kOptProjectToc, kProjectTocFooter},
        {"PROJSCP.TOC", kOptProjectTocScope, kProjectTocFooter},
        {"SHELF.DOC", kOptMasterToc, kMasterTocFooter},
        {"SCOPE.DOC", kOptMasterTocScope, kMasterTocFooter},
    };
    for (const ProjectFile& file : kFiles) {
        // Of the override, the first footer line alone is filled at this point; the other three
        // are empty and leave the record's lines in force.
        qmprep::BoundedCopy(override_.Footer1, file.footer, kLineSize);
        page = PrintJobFile(owner, file.name, page, format, &override_, file.mask);
    }
}

// "SECTION" in the record's first footer line reads "DOCUMENT" while a document prints.
bool SwapFooterWord(PrintFormat& format, const char* from, const char* to) {
    // "DOCUMENT" is one character longer than "SECTION", so a line of 126 characters still fits
    // its field after the swap and one of 127 would not.
    if (strnlen(format.Footer1, kLineSize) >= 127) return false;
    return qmprep::ReplaceFirst(format.Footer1, kLineSize, from, to) > 0;
}

void PrintSectionFiles(win::HWND owner, PrintFormat* format, PrintFormat& override_, const char* name, int32_t& page) {
    const bool document = std::strncmp(name, "00", 2) == 0;
    const bool swapped = document && SwapFooterWord(*format, "SECTION", "DOCUMENT");
    // In a combined PDF the documents, whose names begin with "00", are printed only when the
    // format bit asks for them.
    const bool skipped = document && g_job.pdf.publishMode && !(format->Format & kFmtDivision00);
    if (!skipped) {
        qmprep::BoundedCopy(override_.Footer1,
                            document ? "|DOCUMENT TABLE OF CONTENTS {section} Page {page}"
                                     : "|SECTION TABLE OF CONTENTS {section} Page {page}",
                            kLineSize);
        const uint32_t option = format->Option;
        // When the sections print with their tables combined, the .TOC file is not printed
        // separately, and the .SCP file only if the option for section tables is off. Otherwise
        // both are offered, and PrintJobFile decides by their own option bits.
        const bool combined = (option & kOptSections) && (option & kOptCombineSectionToc);
        if (!combined)
            page = PrintJobFile(owner, (std::string(name) + ".TOC").c_str(), page, format, &override_, kOptSectionToc);
        if (!combined || !(option & kOptSectionToc))
            page = PrintJobFile(owner, (std::string(name) + ".SCP").c_str(), page, format, &override_,
                                kOptSectionTocScope);
        // Raised before the .PRN file prints, so the first section is already number 1 while its
        // pages are laid out. The layout holds a copy that must follow.
        ++g_job.pdf.sectionsPrinted;
        g_job.layout.sectionsPrinted = g_job.pdf.sectionsPrinted;
        // No override here: the section itself prints with the record's own headers and footers.
        page = PrintJobFile(owner, (std::string(name) + ".PRN").c_str(), page, format, nullptr, kOptSections);
    }
    // The record is the caller's and serves the next section too, so the word is changed back, but
    // only if it was changed above.
    if (swapped) SwapFooterWord(*format, "DOCUMENT", "SECTION");
}

// Each name of a list ended by an empty name, until the list ends or a cancel.
template <class Body>
void ForEachName(const char* list, Body&& body) {
    // The names lie one after another, each with its NUL, and an empty name ends the list:
    // "01100", "01200", "" gives two calls. A null list gives none.
    for (const char* name = list; name != nullptr && *name != '\0'; name += std::strlen(name) + 1) {
        if (CheckCancel(g_job.layout.dc)) return;
        body(name);
    }
}

void PrintSections(win::HWND owner, PrintFormat* format, PrintFormat& override_, const char* sections, int32_t& page) {
    override_.Footer1[0] = override_.Footer2[0] = '\0';
    g_job.pdf.tocLinkMode = false;
    // The project files were documents of their own here, and PrintFile cleared the first-file
    // flag with them. The combined document begins now, so flag and page number start again.
    if (g_job.pdf.publishMode && !(format->Format & kFmtTocInCombinedPdf)) {
        g_job.layout.firstFileOfDocument = true;
        page = 1;
    }
    if (format->Option & kOptPrintSections)
        ForEachName(sections, [&](const char* name) { PrintSectionFiles(owner, format, override_, name, page); });
    // PrintFile leaves a combined document open after each of its files, so it is ended once here.
    // If no file opened it, or it was aborted, there is nothing to end.
    if (g_job.pdf.publishMode && !g_job.layout.documentAborted && g_job.documentOpen) {
        g_job.pdf.separateDocument = g_job.layout.separateDocument = false;
        const int32_t ended = EndFile(1, true, *format);
        if (ended < 0) Report(owner, "PrintJob", ended);
    }
    g_job.pdf.linkTargets.clear();
}

void PrintReports(win::HWND owner, PrintFormat* format, PrintFormat& override_) {
    struct Report {
        const char* name;
        uint32_t mask;
        const char* footer;
    };
    static constexpr Report kReports[] = {
        {"ADDRVER.RPT", 0x20080, "|Address Verification Report"},
        {"BRKTVER.RPT", 0x400, "|Bracket Verification Report"},
        {"TSTRQLST.RPT", 0x1000, "|Test/Requirements List"},
        {"REFVER.RPT", 0x220, "|Reference Verification Report"},
        {"DUPEREF.RPT", 0x220, "|Duplicate Title Report"},
        {"TTLDIFFS.RPT", 0x220, "|Reference Title Report"},
        {"REFKYLST.RPT", 0x2000, "|Reference Location List"},
        {"SECTVER.RPT", 0x800, "|Section Verification Report"},
        {"SUBMLIST.RPT", 0x8000, "|Submittal List"},
        {"SUBMVER.RPT", 0x700140, "|Submittal Verification Report"},
        {"SUBMRPRT.RPT", 0x10000, "|Submittal Report"},
        {"SUBMREGS.RPT", 0x4000, ""},
    };
    // The bit is set in the caller's record and is not taken back, so it also holds for the
    // templates printed after the reports.
    format->Format |= kFmtNoTags;
    // The override keeps its variables in braces: PrintFile fills them in the record after copying
    // them there. The time in the header is therefore read anew for each report.
    qmprep::BoundedCopy(override_.Header1, "{jobtitle}||{jobname}", kLineSize);
    qmprep::BoundedCopy(override_.Header2, "{month dd, yyyy}||{hh:mm}", kLineSize);
    qmprep::BoundedCopy(override_.Footer2, "|Page {page}", kLineSize);
    for (const Report& report : kReports) {
        // An empty footer, as for SUBMREGS.RPT, does not blank the line: ApplyOverride passes over
        // it and the record's own footer prints.
        qmprep::BoundedCopy(override_.Footer1, report.footer, kLineSize);
        // The returned page is not used, because each report is numbered from 1.
        PrintJobFile(owner, report.name, 1, format, &override_, report.mask);
    }
}

void PrintTemplates(win::HWND owner, PrintFormat* format, const char* templates, int32_t& page) {
    ForEachName(templates, [&](const char* name) {
        // Page numbers continue from the sections unless the record restarts them for each file.
        page = PrintJobFile(owner, (std::string(name) + ".TPL").c_str(), page, format, nullptr, kOptOtherDocuments);
    });
}

// The job's printer turned landscape for the register: false when it cannot be reset.
bool TurnLandscape() {
    win::DEVMODEA own{};
    own.dmSize = sizeof own;
    win::DEVMODEA* mode = HeldSettings(g_job.jobPrinter);
    if (mode == nullptr) mode = &own;
    // Names orientation as the one field to apply, so the context keeps its other settings.
    // Windows refuses ResetDC while a document is open, which is why the register turns the page
    // before StartDoc.
    mode->dmFields = win::DM_ORIENTATION;
    mode->dmOrientation = 2;
    return win::ResetDC(g_job.layout.dc, mode) != 0;
}

void PrintRegister(win::HWND owner, const PrintFormat& format) {
    SetPdfWriterFor("REGISTER.PDF");
    if (!TurnLandscape()) {
        Report(owner, "Print Register", kPrintGeneral);
        return;
    }
    const win::HDC dc = g_job.layout.dc;
    SetProgressText(kProgressFile, "Submittal Register");
    const std::string output = IsDistillerJob(format) ? g_job.layout.pdfFolder + "\\REGISTER.pdf" : std::string();
    const std::string docName = qmcommon::Format("%s-[Submittal Register]", format.Name);
    int32_t query = 25;  // the pattern-rectangle escape
    RegisterJob job{
        dc, owner, &format,
        win::Escape(dc, win::QUERYESCSUPPORT, sizeof query, reinterpret_cast<const char*>(&query), nullptr) > 0};
    std::string text;
    const RegisterEdition edition = ChooseRegisterEdition(format.Option, format.Format);
    // The data is read before StartDoc, so a missing file does not leave an empty document at the
    // printer.
    const int loaded = LoadPrintFile(g_job.printFolder + "\\" + edition.dataFile, text);
    if (loaded != 1) {
        Report(owner, "Print Register", loaded);
        return;
    }
    win::DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = docName.c_str();
    doc.lpszOutput = output.empty() ? nullptr : output.c_str();
    int result = win::StartDoc(dc, &doc);
    if (result >= 0) result = PrintSubmittalRegister(job, text);
    if (result < 0) {
        // AbortDoc takes the place of EndDoc after an error, so the unfinished register is dropped
        // instead of printed.
        win::AbortDoc(dc);
        Report(owner, "Print Register", result);
    } else if (win::EndDoc(dc) <= 0) {
        Report(owner, "Print Register", kPrintGeneral);
    }
}

int32_t RunPrintJob(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* sections,
                    const char* templates, int32_t isJob, const char* workDir) {
    // A job that ended in an exception did not reach its own ResetState; this call frees the
    // libraries and the settings block it left behind.
    ResetState();
    if (info == nullptr || format == nullptr) {
        ShowPrintError(owner, "PrintJob", kPrintBadParameters);
        return kPrintBadParameters;
    }
    if (!Exists(format->path)) {
        ShowPrintError(owner, format->path, kPrintJobNotFound);
        return kPrintJobNotFound;
    }
    TakeJobPrinter(owner, *info, true);
    if (!OpenJobDevice(owner, "Print Job")) {
        ShowPrintError(owner, "PrintJob", kPrintGeneral);
        ResetState();
        return kPrintGeneral;
    }
    // Stored before SetModes, which reads it to choose the PDF folder and to recognise a distiller
    // job.
    format->Type = int16_t(isJob);
    const JobPaths paths = SetJobPaths(isJob, format->path, format->Name, workDir);
    g_job.printFolder = paths.printFolder;
    ShowJobTitle(paths);
    SetModes(*format);
    PrintFormat override_{};
    int32_t page = 1;
    PrintProjectFiles(owner, format, override_, page);
    PrintSections(owner, format, override_, sections, page);
    // With the combined mode off, PrintFile ends the document after each file, so reports and
    // templates become documents of their own, without bookmarks or links.
    g_job.pdf.publishMode = g_job.pdf.bookmarkMode = g_job.pdf.tocLinkMode = false;
    g_job.layout.publishMode = false;
    if (format->Option & kOptReports) PrintReports(owner, format, override_);
    if (format->Option & kOptOtherDocuments) PrintTemplates(owner, format, templates, page);
    // After a cancel nothing more prints, the register neither.
    if ((format->Option & kOptRegister) && !CheckCancel(g_job.layout.dc)) PrintRegister(owner, *format);
    if (IsPdfWriterPrinter(g_job.jobPrinter.Device)) SetPdfWriterFile(g_job.layout.pdfFolder, nullptr);
    // Taken before the cleanup, because ResetState clears the first error.
    const int32_t result = g_job.firstError < 0 ? g_job.firstError : 1;
    CloseJobPrinter();
    ResetState();
    return result;
}

// Where a disk file printed on the built-in PDF printer goes, which has no output of its
// own: the save dialog proposes <stem>.pdf in the file's folder; without an owner window to
// ask over, that file is written. Nothing when the user cancels.
int32_t RunPrintDiskFile(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* workDir) {
    if (owner == 0 || info == nullptr || format == nullptr) {
        ShowPrintError(owner, "PrintDiskFile", kPrintBadParameters);
        return 0;
    }
    ResetState();
    TakeJobPrinter(owner, *info, false);
    if (g_job.jobPrinter.Device == std::string_view(win::kPdfPrinterName)) {
        // The path field may fill its whole width without a NUL, so its length is bounded by the
        // field.
        const std::string path(format->path, strnlen(format->path, sizeof format->path));
        std::optional<std::string> output = ui::AskPdfOutput(owner, path);
        if (!output) {
            // The settings block was already copied, so a cancelled dialog needs the cleanup as
            // well.
            ResetState();
            return 0;
        }
        g_job.layout.chosenOutput = *output;
    }
    if (!OpenJobDevice(owner, "Print Disk File")) {
        ShowPrintError(owner, format->path, kPrintGeneral);
        ResetState();
        return 0;
    }
    // SetModes does not run for a disk file, so the colour choice comes from the last PrintJob;
    // before a first job it is false and the file prints black.
    g_job.colourAllowed = g_job.layout.colourAllowed = g_colourAllowed;
    const JobPaths paths = SetJobPaths(format->Type, format->path, format->Name, workDir);
    g_job.printFolder = paths.printFolder;
    SetProgressText(kProgressTitle, paths.title.c_str());
    const int32_t result = PrintFile(owner, format->path, 1, format, nullptr, false);
    if (result < 0) ShowPrintError(owner, format->path, result);
    CloseJobPrinter();
    ResetState();
    // Unlike PrintJob this gives no error code: 0 covers a failure, and the return above uses it
    // for a cancelled dialog as well.
    return result < 0 ? 0 : 1;
}

}  // namespace

int32_t PrintJob(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* sections,
                 const char* templates, int32_t isJob, const char* workDir) {
    // A call that comes while a job is running gets kPrintGeneral and leaves g_job untouched.
    return qmcommon::RunExclusive(g_running, int32_t(kPrintGeneral), [&] {
        return RunPrintJob(owner, info, format, sections, templates, isJob, workDir);
    });
}

int32_t PrintDiskFile(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* workDir) {
    return qmcommon::RunExclusive(g_running, int32_t(0),
                                  [&] { return RunPrintDiskFile(owner, info, format, workDir); });
}

// Type 1 is a job, with its print data below the job's path, and type 0 a master, below the given
// work folder or the one from the settings file. For other types the path itself is the folder.
JobPaths SetJobPaths(int type, const char* path, const char* name, const char* workDir) {
    const std::string p = path == nullptr ? "" : path;
    const std::string n = name == nullptr ? "" : name;
    JobPaths paths;
    if (type == 1) {
        paths.printFolder = p + "\\PRNTDATA";
        paths.title = qmcommon::Format("Job Name: %s", n.c_str());
    } else if (type == 0) {
        if (workDir != nullptr) {
            paths.printFolder = std::string(workDir) + "\\PRNTDATA";
        } else {
            const std::string install = InstallationFolder();
            char settings[261] = {};
            qmprep::ResolveIniPath(settings, sizeof settings, "QUILLSGML.INI");
            char work[222] = {};
            // The section of the settings file is named by the installation folder, which is also
            // the default value. With QMWORK set to "D:\WORK", master M1 prints from
            // "D:\WORK\MASTERS\M1\PRNTDATA".
            win::GetPrivateProfileString(install.c_str(), "QMWORK", install.c_str(), work, sizeof work, settings);
            paths.printFolder = std::string(work) + "\\MASTERS\\" + n + "\\PRNTDATA";
        }
        paths.title = qmcommon::Format("Master Name: %s", n.c_str());
    } else {
        paths.printFolder = p;
        paths.title = qmcommon::Format("Name: %s", n.c_str());
    }
    return paths;
}

int32_t PrintFile(win::HWND owner, const char* path, int32_t firstPage, PrintFormat* format,
                  const PrintFormat* override_, bool skipHeaderFooter) {
    if (g_job.layout.dc == 0 || path == nullptr || format == nullptr) {
        ShowPrintError(owner, "PrintFile", kPrintBadParameters);
        return kPrintGeneral;
    }
    SplitPath(path);
    const KeptLines kept = ApplyOverride(*format, override_);
    // Runs after the override is in place, so that its variables are filled as well. "{page}" and
    // "{section}" stay in the lines until DrawHeaderFooterLines draws them.
    for (int i = 0; i < 4; ++i) FillHeaderFooterVariables(*format, LineOf(*format, i), skipHeaderFooter);
    PdfJobState& pdf = g_job.pdf;
    LayoutJob& layout = g_job.layout;
    const int opened = PrintTaggedFile(layout, owner, path, *format);
    if (opened <= 0) {
        RestoreLines(*format, kept);
        // EndTaggedFile is called for a file that did not open too, with result 0 and without
        // ending a document.
        EndTaggedFile(layout, 0, false, *format);
        return opened < 0 ? opened : kPrintGeneral;
    }
    const bool restart = (format->Format & kFmtRestartPages) != 0;
    // Restarts the PDF page count where a new document begins, in the two cases where PrintPages
    // counts for itself. Later files of a combined document must not reset it, or their pages
    // would be numbered from 1 again.
    if ((!pdf.publishMode && !restart) ||
        (pdf.publishMode && restart && (layout.firstFileOfDocument || layout.separateDocument)))
        pdf.pdfPage = 0;
    if (pdf.publishMode && !layout.separateDocument) g_job.documentOpen = true;
    layout.firstFileOfDocument = false;
    int32_t page = firstPage;
    int32_t result = PrintPages(owner, page, *format);
    // A cancel outranks the result of the last page, so EndFile gets a negative value and writes
    // no outline.
    if (CheckCancel(layout.dc)) result = kPrintCancelled;
    const bool endDocument = !pdf.publishMode || layout.separateDocument;
    result = EndFile(result, endDocument, *format);
    RestoreLines(*format, kept);
    // PrintPages has raised the number past the last page: a file begun at 3 with two pages
    // returns 5.
    return result < 0 ? result : page;
}

}  // namespace qmprint
