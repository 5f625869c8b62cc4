#pragma once
// The PDF side of a print job: the PDF folder, the PDFWriter's output settings, the links,
// named destinations and bookmarks made from printed lines, and the outline sent at the
// end of a document. Marks go to the printer as pdfmark texts through PASSTHROUGH; the
// PDF printers of the platform read them into the file they write.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/print/tagged_layout.h"
#include "platform/win_types.h"

namespace qmprint {

// The Acrobat PDFWriter printer: the name begins with "Acrobat PDFWriter".
bool IsPdfWriterPrinter(const char* device);

// A printer that writes the PDF files distilling gives: the built-in PDF printer, or a
// name holding "Distiller" or equal to "Adobe PDF" (case matters).
bool IsDistillingPrinter(std::string_view device);

// The PDF folder of a print folder for a job (1), master (0) or other folder: the folder
// named by QmPDFDir.hdr when it is or can be made a folder, else "<print folder>\pdf",
// else the print folder.
std::string SettlePdfFolder(int type, const std::string& printFolder);

// Writes PDFFileName (and bDocInfo, bExecViewer "0") to the PDFWriter's settings files;
// true when a file took the name.
bool WritePdfWriterSettings(const std::string& outputName);

// The PDFWriter's output for a printed file (NULL: a single blank): the name in the PDF
// folder up to its last point, "SCP" kept for a .SCP file, then ".pdf".
bool SetPdfWriterFile(const std::string& pdfFolder, const char* fileName);

// The PDF file a distilling printer writes in place of a PostScript output file: the
// name with ".pdf" for its ".ps" ("PUBLISH.PS" gives "PUBLISH.pdf").
std::string PdfNameOfPostScript(const std::string& postScript);

// A pdfmark string's text: "\", "(" and ")" escaped.
std::string PdfString(std::string_view text);

// The section number at the head of a table-of-contents line: digits, blanks and points
// of the first 14 characters (a letter at the sixth place ends it); empty when it has four
// characters or fewer.
std::string LineSectionNumber(std::string_view line);

// A bookmark title with "(", ")", "[", "]" and then every "/" removed when it holds any of
// the first four.
std::string CleanBookmarkTitle(std::string title);

struct PdfBookmark {
    std::string title;    // at most 200 characters
    std::string section;  // the section number, or empty
    bool part = false;
    bool sectionTitle = false;
    int children = 0;
    int level = 0;
    int page = 0;
    int x = 72;
    int y = 792;
    int division = -1;  // of a section title in publish mode, when known
};

// The library functions a PDF job binds (null when not bound).
struct PdfBindings {
    int32_t (*isValidSectionName)(const char*) = nullptr;
    int32_t (*getDivisionNumber)(const char*) = nullptr;
    char* (*getDivision)(int32_t, char*, int32_t, int32_t, int32_t) = nullptr;
};

// What the PDF output keeps of the job and the document.
struct PdfJobState {
    bool publishMode = false;
    bool bookmarkMode = false;
    bool tocLinkMode = false;
    bool separateDocument = false;
    bool destinationPending = false;
    int pdfPage = 0;
    int sectionsPrinted = 0;
    uint32_t format = 0;          // the Format word
    std::string currentFileBase;  // the file printed, up to its last point
    std::string fileBase;         // its base name
    std::vector<std::string> linkTargets;
    std::vector<PdfBookmark> bookmarks;
    std::array<int, 100> divisionCounts{};
    PdfBindings bindings;
    // Where marks go: the printer's PASSTHROUGH; false when refused.
    std::function<bool(const std::string& mark)> send;
};

// Adds a bookmark after the last (the first clears the division counts); a section title
// takes the file's section number and counts in its division.
void AppendPdfBookmark(PdfJobState& pdf, std::string title, bool part, int y, bool sectionTitle, int level);

// The children of each bookmark: a node that is no part heading is a child of the nearest
// earlier node of lower level; a section title's are the level-0 nodes before the next one.
void CountBookmarkChildren(std::vector<PdfBookmark>& list);

// The outline marks of the bookmarks, division bookmarks first in publish mode; `flat`
// keeps only the section titles.
std::vector<std::string> PdfOutlineMarks(PdfJobState& pdf, bool flat);

// Sends the outline of the document's bookmarks (before the document ends) and empties
// the list.
void WritePdfOutline(PdfJobState& pdf, bool flat);

// True when the name begins with one of the link targets.
bool IsLinkTarget(const std::vector<std::string>& targets, std::string_view name);

// The line callback: links of table-of-contents lines, the pending named destination and
// the bookmark of a ready line, each mark sent to the printer.
void WritePdfLink(PdfJobState& pdf, win::HDC dc, const LayoutLine& line);

// A warning box for a refused mark.
void ShowPdfError(win::DWORD code, const char* caption);

}  // namespace qmprint
