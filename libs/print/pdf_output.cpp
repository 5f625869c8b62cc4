/*
 * Turns laid-out lines into pdfmark commands for links, named destinations and the bookmark
 * outline, and works out the folder and file name for the PDF. WritePdfLink takes one line at a
 * time: it sends link and destination marks at once but only collects bookmarks in PdfJobState.
 * WritePdfOutline must follow after the last line, since an entry's child count is known only when
 * the list is complete; it sends the outline and empties the list. Marks go out through the job's
 * send callback, and a failed one shows a message without stopping the rest.
 */
#include "libs/print/pdf_output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "libs/common/crt_files.h"
#include "libs/common/format.h"
#include "libs/print/file_stem.h"
#include "platform/files.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/ui.h"

namespace qmprint {
namespace {

constexpr std::size_t kMaxTitle = 200;
constexpr std::size_t kMaxLineText = 259;
// Most characters of a section number, whether read from a line, taken from the file name or kept
// as a link target.
constexpr std::size_t kMaxTarget = 14;
// Page height in units of 72 an inch. Layout positions count down from the top and bookmark
// positions up from the bottom, so y is turned round by subtracting it from this.
constexpr int kTopY = 792;
constexpr const char* kMarkErrorCaption = "Quillmark PDF Processing Error";

bool IsFolder(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributes(path.c_str());
    // The value for a missing path has every bit set, the directory bit too, so it has to be ruled
    // out first.
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY);
}

// The folder, made when missing; false when it is not or cannot be a folder.
bool UsableFolder(const std::string& path) {
    if (IsFolder(path)) return true;
    // Something that is not a folder already has this name. CreateDirectory below makes only the
    // last folder of the path, so its parent must exist.
    if (win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES) return false;
    return win::CreateDirectory(path.c_str(), nullptr) != 0;
}

std::string FirstLine(const std::string& path) {
    // Binary mode leaves the carriage return in the line, so the cut below looks for either
    // line-end character. A file that is missing or empty gives an empty string.
    std::FILE* file = qmcommon::FOpen(path.c_str(), "rb");
    if (file == nullptr) return {};
    char line[262] = {};
    const bool read = std::fgets(line, 261, file) != nullptr;
    std::fclose(file);
    if (!read) return {};
    std::string text(line);
    text = text.substr(0, std::min<std::size_t>(text.find_first_of("\r\n"), 260));
    return text;
}

// "C:\\work\\print" gives "C:\\work"; a path without a backslash gives an empty string.
std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A blank would end a PostScript name, so "03 30 00" becomes "03_30_00" before it goes into a
// /SECTION_ name.
std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// The text after the last point with its case kept; callers compare it exactly.
std::string ExtensionOf(const std::string& fileName) {
    const std::size_t point = fileName.find_last_of('.');
    return point == std::string::npos ? std::string() : fileName.substr(point + 1);
}

// A missing send callback counts as a failure. Nothing is returned, so the caller goes on with its
// next mark.
void SendMark(PdfJobState& pdf, const std::string& mark) {
    if (!pdf.send || !pdf.send(mark)) ShowPdfError(win::GetLastError(), kMarkErrorCaption);
}

// Without the binding no number is valid, which turns off links and section numbers in bookmarks.
bool ValidSection(const PdfJobState& pdf, const std::string& number) {
    return !number.empty() && pdf.bindings.isValidSectionName != nullptr &&
           pdf.bindings.isValidSectionName(number.c_str()) != 0;
}

// The line's box in the printer's device units, y from the top: the start run's left edge
// less 5, the line's top and bottom, one inch short of the paper's right edge.
struct DeviceBox {
    int left, bottom, right, top;
};

DeviceBox LineBox(win::HDC dc, const LayoutLine& line, int32_t x) {
    const int resX = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSX));
    const int resY = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    const int width = win::GetDeviceCaps(dc, win::PHYSICALWIDTH);
    const int offsetX = win::GetDeviceCaps(dc, win::PHYSICALOFFSETX);
    const int offsetY = win::GetDeviceCaps(dc, win::PHYSICALOFFSETY);
    DeviceBox box;
    // Layout units are 72 an inch. At 600 dots an inch with an offset of 100, x = 144 gives 144 *
    // 600 / 72 + 100 - 5 = 1295. The product is taken in 64 bits so that it cannot overflow an
    // int.
    box.left = int(int64_t(x) * resX / 72) + offsetX - 5;
    box.top = int(int64_t(line.top) * resY / 72) + offsetY;
    box.bottom = int(int64_t(line.top + line.height) * resY / 72) + offsetY;
    box.right = width - resX;
    return box;
}

// The link has three forms: outside publish mode it launches the section's own PDF, in publish
// mode it jumps to a destination in the same document, and for a separate document it jumps to
// that destination in PUBLISH.pdf.
std::string LinkMark(const PdfJobState& pdf, const DeviceBox& b, const std::string& number) {
    if (!pdf.publishMode)
        return qmcommon::Format(
            "[/Rect [ %d %d %d %d ] \n /Border [ 0 0 0 ] \n /Action /Launch \n /File (%s) \n "
            "/Subtype /Link \n/ANN pdfmark",
            b.left, b.bottom, b.right, b.top, PdfString(number + ".pdf"));
    // Must be built the same way as the destination name in WritePdfLink, or the link finds no
    // target.
    const std::string dest = PdfString(Underscored(number));
    if (!pdf.separateDocument)
        return qmcommon::Format(
            "[/Rect [ %d %d %d %d ] \n /Border [ 0 0 0 ] \n /Dest /SECTION_%s \n /Subtype /Link "
            "\n /ANN pdfmark",
            b.left, b.bottom, b.right, b.top, dest);
    return qmcommon::Format(
        "[/Rect [ %d %d %d %d ] \n /Dest /SECTION_%s \n /Border [ 0 0 0 ] \n /Action /GoToR \n "
        "/File (%s) \n /Subtype /Link \n/ANN pdfmark",
        b.left, b.bottom, b.right, b.top, dest, std::string("PUBLISH.pdf"));
}

std::string OutlineMark(int children, const PdfBookmark& node, const std::string& title) {
    const std::string t = PdfString(title);
    // The count tells how many of the following entries lie directly under this one, and the minus
    // sign shows it closed. A wrong count would nest the later entries wrongly.
    if (children > 0)
        return qmcommon::Format("[/Count -%d /Page %d /View [/XYZ %d %d null] /Title (%s) /OUT pdfmark\n", children,
                                node.page, node.x, node.y, t);
    return qmcommon::Format("[/Page %d /View [/XYZ %d %d null] /Title (%s) /OUT pdfmark\n", node.page, node.x, node.y,
                            t);
}

// The caller must have checked that getDivision is set. The buffer has one zeroed character more
// than the length passed. If no name comes back, a division below 50, say 7, is called "DIVISION
// 7".
std::string DivisionTitle(const PdfJobState& pdf, int division) {
    char text[201] = {};
    pdf.bindings.getDivision(division, text, 200, int32_t(pdf.format), 1);
    if (text[0] == '\0' && division < 50) return qmcommon::Format("DIVISION %d", division);
    return text;
}

}  // namespace

bool IsPdfWriterPrinter(const char* device) {
    // The test for null comes first because a string_view cannot be made from a null pointer. Only
    // the start of the name has to match.
    return device != nullptr && std::string_view(device).starts_with("Acrobat PDFWriter");
}

bool IsDistillingPrinter(std::string_view device) {
    return device == win::kPdfPrinterName || device.find("Distiller") != std::string_view::npos ||
           device == "Adobe PDF";
}

// Tries the folder named in QmPDFDir.hdr, then a pdf folder under the print folder, and at last
// the print folder itself. The first two are made when missing.
std::string SettlePdfFolder(int type, const std::string& printFolder) {
    const std::string above = ParentFolder(printFolder);
    // For the print folder C:\job\print, type 1 looks in C:\job\pulldata, type 0 in C:\job and any
    // other type in C:\job\print.
    const std::string hdrFolder = type == 1 ? above + "\\pulldata" : type == 0 ? above : printFolder;
    const std::string named = FirstLine(hdrFolder + "\\QmPDFDir.hdr");
    if (!named.empty() && UsableFolder(named)) return named;
    const std::string pdf = printFolder + "\\pdf";
    return UsableFolder(pdf) ? pdf : printFolder;
}

bool WritePdfWriterSettings(const std::string& outputName) {
    char windows[261] = {};
    win::GetWindowsDirectory(windows, sizeof windows);
    const std::string base = windows;
    const std::string files[] = {base + "\\system32\\spool\\drivers\\w32x86\\2\\__pdf.ini",
                                 base + "\\system32\\spool\\drivers\\w32x86\\__pdf.ini",
                                 base + "\\system\\pdfwritr.ini"};
    const auto write = [&](const std::string& file) {
        const char* section = "Acrobat PDFWriter";
        // Only the file name decides whether a settings file counts as written; the results of the
        // two switches below are not looked at.
        if (!win::WritePrivateProfileString(section, "PDFFileName", outputName.c_str(), file.c_str())) return false;
        win::WritePrivateProfileString(section, "bDocInfo", "0", file.c_str());
        win::WritePrivateProfileString(section, "bExecViewer", "0", file.c_str());
        return true;
    };
    // Both calls are made before the results are joined, so the second file is written even when
    // the first succeeds. The third is tried only when both fail.
    const bool first = write(files[0]);
    const bool second = write(files[1]);
    return first || second || write(files[2]);
}

bool SetPdfWriterFile(const std::string& pdfFolder, const char* fileName) {
    // Without a file name the setting is overwritten with a blank, so the name of an earlier file
    // does not stay in it.
    if (fileName == nullptr) return WritePdfWriterSettings(" ");
    const std::string name = fileName;
    // Only upper-case SCP counts. Such a file gets SCP between its stem and ".pdf"; other files
    // get the stem alone.
    const std::string scp = ExtensionOf(name) == "SCP" ? "SCP" : "";
    return WritePdfWriterSettings(pdfFolder + "\\" + StemOf(name) + scp + ".pdf");
}

std::string PdfNameOfPostScript(const std::string& postScript) {
    const std::string extension = ExtensionOf(postScript);
    // A name with any other extension comes back unchanged, folder and all.
    if (extension != "ps" && extension != "PS") return postScript;
    return StemOf(postScript) + ".pdf";
}

// Escapes what has a meaning inside a PostScript string in parentheses: "A (B)" becomes "A
// \\(B\\)". Left as it is, a lone parenthesis would end the string early or leave it open.
std::string PdfString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') out += '\\';
        out += c;
    }
    return out;
}

// Reads digits, blanks and points from the start of the line: "03300 CONCRETE" gives "03300" and
// "03 30 00 Title" gives "03 30 00".
std::string LineSectionNumber(std::string_view line) {
    std::string number;
    for (std::size_t i = 0; i < std::min<std::size_t>(line.size(), kMaxTarget); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isdigit(c) || c == ' ' || c == '.') {
            number += char(c);
            continue;
        }
        // A letter is taken only as the sixth character and ends the number, as in "03300A".
        if (i == 5 && std::isalpha(c)) number += char(c);
        break;
    }
    // The length is tested before trimming, so "1.2 Text" with its four characters "1.2 " gives
    // nothing. A number of blanks only is trimmed to empty, since npos + 1 is 0.
    if (number.size() <= 4) return {};
    number.erase(number.find_last_not_of(" .") + 1);
    return number;
}

// A title without brackets or parentheses comes back whole, slashes included. Otherwise slashes go
// with them: "A/B (C)" becomes "AB C".
std::string CleanBookmarkTitle(std::string title) {
    if (title.find_first_of("()[]") == std::string::npos) return title;
    std::erase_if(title, [](char c) { return c == '(' || c == ')' || c == '[' || c == ']' || c == '/'; });
    return title;
}

void AppendPdfBookmark(PdfJobState& pdf, std::string title, bool part, int y, bool sectionTitle, int level) {
    // An empty list marks the start of a new document, so the division counts start again with it.
    if (pdf.bookmarks.empty()) pdf.divisionCounts.fill(0);
    PdfBookmark node;
    title.resize(std::min(title.size(), kMaxTitle));
    node.title = std::move(title);
    node.part = part;
    node.sectionTitle = sectionTitle;
    node.page = pdf.pdfPage;
    if (sectionTitle) {
        // An invalid file name leaves the section empty, and the bookmark then gets neither a
        // number nor a division.
        if (ValidSection(pdf, pdf.fileBase)) node.section = pdf.fileBase.substr(0, kMaxTarget);
        if (pdf.publishMode && pdf.bindings.getDivisionNumber != nullptr && !node.section.empty()) {
            const int division = pdf.bindings.getDivisionNumber(node.section.c_str());
            if (division >= 0 && division < int(pdf.divisionCounts.size())) {
                ++pdf.divisionCounts[std::size_t(division)];
                node.division = division;
            }
        }
        // Below level 0, so that a section title ranks above the parts that follow it. It points
        // to the top of its page.
        node.level = -1;
        node.y = kTopY;
    } else {
        node.level = part ? 0 : level;
        node.y = kTopY - y;
    }
    pdf.bookmarks.push_back(std::move(node));
}

void CountBookmarkChildren(std::vector<PdfBookmark>& list) {
    if (list.size() <= 1) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].part) continue;
        // The parent is the nearest earlier entry of a lower level. For levels 0, 1, 1, 2 the
        // first entry gets two children and the third gets one. Parts are left to the second pass
        // below.
        for (std::size_t j = i; j-- > 0;) {
            if (list[j].level < list[i].level) {
                // Adds to the count already there, so a list may be counted only once before it is
                // cleared.
                ++list[j].children;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].sectionTitle) continue;
        int parts = 0;
        for (std::size_t j = i + 1; j < list.size() && !list[j].sectionTitle; ++j)
            if (list[j].level == 0) ++parts;
        // Replaces the count of the first pass: a section with parts has those parts as children,
        // up to the next section title.
        if (parts > 0) list[i].children = parts;
    }
}

std::vector<std::string> PdfOutlineMarks(PdfJobState& pdf, bool flat) {
    CountBookmarkChildren(pdf.bookmarks);
    std::vector<std::string> marks;
    const bool divisions =
        pdf.publishMode && pdf.bindings.getDivision != nullptr && pdf.bindings.getDivisionNumber != nullptr;
    // Differs from -1 as well, so the first numbered section gets a division entry whatever its
    // number is.
    int previous = -2;
    for (const PdfBookmark& node : pdf.bookmarks) {
        const bool numbered = node.sectionTitle && !node.section.empty();
        if (divisions && numbered) {
            const int division = pdf.bindings.getDivisionNumber(node.section.c_str());
            if (division != previous) {
                // This is the division's total for the whole document, so the sections of one
                // division must follow each other for the count to match.
                const int count = division >= 0 && division < 100 ? pdf.divisionCounts[std::size_t(division)] : 0;
                marks.push_back(OutlineMark(count, node, DivisionTitle(pdf, division)));
                previous = division;
            }
        }
        // A flat outline keeps only the section titles, under their divisions where there are any.
        if (flat && !node.sectionTitle) continue;
        const bool leaf = node.children == 0 || flat;
        // Separate format bits decide on the section number for entries without and with children.
        // When set, the title reads like "03300 - CONCRETE".
        const uint32_t numberBit = leaf ? 0x10000u : 0x20000u;
        const std::string title = numbered && (pdf.format & numberBit) ? node.section + " - " + node.title : node.title;
        marks.push_back(OutlineMark(leaf ? 0 : node.children, node, title));
    }
    return marks;
}

void WritePdfOutline(PdfJobState& pdf, bool flat) {
    for (const std::string& mark : PdfOutlineMarks(pdf, flat)) SendMark(pdf, mark);
    // Clearing the list also makes the next bookmark start a new document in AppendPdfBookmark.
    pdf.bookmarks.clear();
}

bool IsLinkTarget(const std::vector<std::string>& targets, std::string_view name) {
    // A target matches as the start of the name, so "03300" covers "03300.pdf" as well.
    return std::any_of(targets.begin(), targets.end(),
                       [&](const std::string& target) { return name.starts_with(target); });
}

void WritePdfLink(PdfJobState& pdf, win::HDC dc, const LayoutLine& line) {
    // The code below reads the run at `start`, so at least one run is needed.
    if (line.runs.empty()) return;
    std::size_t start = 0;
    if (line.bookmarkReady) {
        // Text before the marked run is left out of the section number and the title. If no run is
        // marked, the whole line is used.
        const auto marked = std::find_if(line.runs.begin(), line.runs.end(),
                                         [](const tagformat::TextRun& run) { return run.bookmarkStart; });
        if (marked != line.runs.end()) start = std::size_t(marked - line.runs.begin());
    }
    std::string text;
    for (std::size_t i = start; i < line.runs.size(); ++i) text += line.runs[i].text;
    text.resize(std::min(text.size(), kMaxLineText));
    const tagformat::TextRun& first = line.runs[start];
    if (pdf.tocLinkMode) {
        const std::string number = LineSectionNumber(text);
        if (ValidSection(pdf, number)) {
            SendMark(pdf, LinkMark(pdf, LineBox(dc, line, first.x), number));
            // The target ends at the first blank or after 14 characters, so "03300 CONCRETE" is
            // kept as "03300".
            if (pdf.publishMode) pdf.linkTargets.push_back(text.substr(0, std::min(text.find(' '), kMaxTarget)));
        }
    }
    if (pdf.destinationPending && pdf.publishMode) {
        // One destination for each time the flag is set: it goes out with the first line that has
        // text, which puts it on the page where the section begins.
        pdf.destinationPending = false;
        SendMark(pdf, "[/Dest /SECTION_" + PdfString(Underscored(pdf.currentFileBase)) +
                          " \n /View [/XYZ null null null] \n /DEST pdfmark");
    }
    if (line.bookmarkReady && pdf.bookmarkMode) {
        // Asked before the append below, after which the list is no longer empty.
        const bool firstOfDocument = pdf.bookmarks.empty();
        AppendPdfBookmark(pdf, CleanBookmarkTitle(text), line.partBookmark, line.top, line.titleBookmark,
                          first.nesting);
        // Sent once for a document: it makes the viewer open at the first page with the outline
        // shown.
        if (firstOfDocument)
            SendMark(pdf, "[/PageMode /UseOutlines /Page 1 /View [/XYZ null null null] /DOCVIEW pdfmark ");
        // Cleared once the bookmark is taken, so that the same flags do not make a second one.
        line.bookmarkReady = false;
        line.partBookmark = false;
        line.titleBookmark = false;
    }
}

// The text is the same for every error; only the caption differs. The box holds the job up until
// the user closes it.
void ShowPdfError(win::DWORD, const char* caption) {
    win::MessageBox(0, "Error during PDF Processing", caption, win::MB_ICONWARNING);
}

}  // namespace qmprint
