/*
 * Makes a web page, or a comma-separated list, of the sections in the pull table. The whole output
 * is gathered in one WebPage, which also carries the current division and the row colour from
 * section to section, and it reaches the disk in a single step at the end. Sections pass through
 * one by one: load the text, read its fields, add a row or a line, free the text. Text is escaped
 * where it enters the page and must not be escaped twice. A cancelled run writes nothing, and the
 * job tables are cleared both before and after.
 */
#include "libs/prep/web_toc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "libs/common/format.h"
#include "libs/prep/division.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/prep_strings.h"
#include "libs/prep/progress.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/xml_entities.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace qmprep {
namespace {

constexpr std::size_t kSourceFolderLimit = 262;
constexpr std::size_t kNamePadding = 15;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// A field of a section: its tag, flag, length and the texts written when it is missing or
// not asked for, in the page and in the list.
struct WebField {
    // A missing field was asked for but not found; a skipped one was not asked for. Both have a
    // text for the page and one for the list, and those for the page are written as they stand, so
    // they must already be valid markup.
    const char* tag;
    uint32_t flag;
    int32_t length;
    const char* missingPage;
    const char* missingList;
    const char* skippedPage;
    const char* skippedList;
};

// The page is XHTML, read by XML parsers too: the no-break space is written as its number,
// since "&nbsp;" is no entity of XML.
constexpr WebField kDate{"DTE", kWebDate, 33, "??", "??", "&#160;&#160;&#160;&#160;&#160;", " "};
constexpr WebField kActivity{
    "PRA", kWebActivity, 32, "RVDM&#160;&#160;", "RVDM", "&#160;&#160;&#160;&#160;&#160;&#160;", " "};
constexpr WebField kTitle{"STL", kWebTitle, 257, "No Section Title", " ", "&#160;", " "};
constexpr WebField kScope{"SCP", kWebScope, 2049, "No Section Scope", "", "", ""};

// The page or the list being made, in memory until it is written whole.
struct WebPage {
    // Held by reference, so the job must outlive the page. The flags beside it are a copy, because
    // the colour bit changes from row to row.
    const WebJob& job;
    uint32_t flags;
    bool list;
    std::string text;
    std::string linkFolder;
    std::string linkExtension;
    int32_t division = kNoDivision;

    void Put(std::string_view part) { text += part; }
};

// A string of the library's table, or the fixed text when it has none.
std::string LibraryString(int32_t id, const char* fallback) {
    char buffer[1024] = {};
    return LoadPrepString(id, buffer, sizeof buffer) > 0 ? std::string(buffer) : std::string(fallback);
}

std::string Today() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    // Months count from 1 and the table from 0, so 3 becomes index 2, March. A month out of range
    // falls back to January rather than reading past the table.
    const int month = now.wMonth >= 1 && now.wMonth <= 12 ? now.wMonth - 1 : 0;
    return qmcommon::Format("%d %s %d", now.wDay, kMonths[month], now.wYear);
}

void WriteHead(WebPage& page) {
    const WebJob& job = page.job;
    // Escaped once here for both the title and the heading. The formats themselves are markup and
    // go in unescaped.
    const std::string master = HtmlEscaped(job.master);
    page.Put(LibraryString(kStringWebHead, "<!DOCTYPE HTML>\n<html>\n\n<head>"));
    page.Put(WithTextIn(job.titleFormat != nullptr ? job.titleFormat : "<title>%s Master Table of Contents</title>\n",
                        master));
    page.Put(LibraryString(kStringWebStyleSheet, ""));
    page.Put(LibraryString(kStringWebBody, "</head>\n<body bgcolor=\"#FFFFFF\">\n\n<div class=\"altColor\">\n"));
    page.Put(
        WithTextIn(job.headingFormat != nullptr
                       ? job.headingFormat
                       : "\n<p align=\"center\"><font size=\"7\"><b>%s</b></font></p>\n\n<p align=\"center\"><font "
                         "size=\"5\"><b>Ravendel Guide Masters</b></font></p>\n\n",
                   master));
    page.Put("<p align=\"center\"><b>Updated: <i>" + Today() + "</i></b></p>\n\n<p>&#160;</p>\n\n");
    page.Put(job.introduction != nullptr ? job.introduction
                                         : "<p align=\"center\">The sections of this master set, by division, with "
                                           "their downloads.</p>\n");
    page.Put("</div><br />\n");
}

void WriteDivisionHeader(WebPage& page, int32_t division) {
    // Division 3 gives "03" and division 50 or above gives "UF". The code serves both as the
    // anchor's name and in the name of the division's download.
    const std::string code = division >= 50 ? "UF" : qmcommon::Format("%2.2d", division);
    const std::string title = HtmlEscaped(DivisionHeading(division, page.flags));
    page.Put("<table border=\"0\" class=\"divHead\" width=\"100%\">\n\t<tr>\n");
    if (!(page.flags & kWebNoDownloads))
        page.Put("\t\t<td><a href=\"zip/" + PercentEncoded(page.job.master) + "D" + code +
                 ".zip\"><img src=\"download.gif\" alt=\"Download\" /></a></td>\n\n");
    page.Put("\t\t<th align=\"center\" colspan=\"4\"><a name=\"" + code + "\">" + title + "</a></th>\n");
    // The table of sections is left open for the rows; WriteSection closes it before the next
    // division, or the end of the page does.
    page.Put("\t</tr>\n</table>\n<table border=\"0\" class=\"Sections\" width=\"100%\">\n");
}

// Control characters (the line-break marker among them) are no text of XML: blanks instead.
std::string WithoutControls(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 && c != '\t') c = ' ';
    return text;
}

// A field of the section for the page (HTML text, escaped once) or the list (plain text).
std::string FieldOf(const WebPage& page, char* text, const WebField& field) {
    // ReadTaggedField writes through a plain pointer, so the buffer has its full length and a NUL
    // beforehand and is cut to the text afterwards.
    std::string value(std::size_t(field.length) + 1, '\0');
    const int32_t found =
        ReadTaggedField(page.flags, field.flag, text, value.data(), (std::string("<") + field.tag + ">").c_str(),
                        (std::string("</") + field.tag + ">").c_str(), field.length, "", "");
    value.resize(std::strlen(value.c_str()));
    // Whether the field was asked for is tested before whether it was found, so a field nobody
    // wants never shows up as missing.
    if (!(page.flags & field.flag)) return page.list ? field.skippedList : field.skippedPage;
    if (found == 0) return page.list ? field.missingList : field.missingPage;
    // The XML form's fields come with "&", "<" and ">" as entities already.
    if (Flags().xmlForm == 0) return page.list ? value : HtmlEscaped(value);
    // In the XML form it is the list that needs work: it is plain text, so entities become
    // characters again, and the shorter text is measured anew. The page keeps them, since escaping
    // again would turn "&amp;" into "&amp;amp;".
    if (page.list) {
        ConvertXMLEntities(value.data(), 0);
        value.resize(std::strlen(value.c_str()));
        return value;
    }
    return WithoutControls(value);
}

// A list field between double quotation marks, those inside doubled.
std::string Quoted(const std::string& value) {
    std::string out = "\"";
    // A field holding 5" pipe comes out as "5"" pipe".
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A list field as it stands unless it holds a comma or a quotation mark.
std::string ListField(const std::string& value) {
    return value.find_first_of(",\"") == std::string::npos ? value : Quoted(value);
}

void WriteListLine(WebPage& page, const std::string& name, char* text) {
    std::string line = ListField(name);
    if (page.flags & kWebDate) line += "," + ListField(FieldOf(page, text, kDate));
    if (page.flags & kWebActivity) line += "," + ListField(FieldOf(page, text, kActivity));
    // The title is quoted whether or not it holds a comma, unlike the other fields.
    if (page.flags & kWebTitle) line += "," + Quoted(FieldOf(page, text, kTitle));
    page.Put(line + "\n");
}

void WritePageRow(WebPage& page, const std::string& name, char* text) {
    // The name is needed in two forms: percent-encoded inside the links, HTML-escaped as the text
    // that is shown.
    const std::string link = PercentEncoded(name);
    page.Put((page.flags & kWebColoured) ? "\t<tr class=\"altColor\">\n" : "\t<tr>\n");
    if (!(page.flags & kWebNoDownloads))
        page.Put("\t\t<td><a href=\"zip/" + link + ".zip\"><img src=\"download.gif\" alt=\"Download\" /></a></td>\n");
    page.Put("\t\t<td class=\"nowrap\"><a href=\"" + page.linkFolder + "/" + link + "." + page.linkExtension + "\">" +
             HtmlEscaped(name) + "</a>");
    // Counts the bytes of the plain name, not of its escaped form: a name of 6 is followed by 9
    // no-break spaces, one of 15 or more by none.
    for (std::size_t n = name.size(); n < kNamePadding; ++n) page.Put("&#160;");
    page.Put("</td>\n");
    // These three cells are written whatever the flags say, with the filler for a field not asked
    // for, so that the columns stay aligned. The scope below gets its row only on request.
    for (const WebField* field : {&kActivity, &kDate, &kTitle})
        page.Put("\t\t<td>" + FieldOf(page, text, *field) + "</td>\n");
    page.Put("\t</tr>\n");
    if (page.flags & kWebScope)
        page.Put("\t<tr>\n\t\t<td>&#160;</td>\n\t\t<td>&#160;</td>\n\t\t<td colspan=\"3\">" +
                 FieldOf(page, text, kScope) + "</td>\n   </tr>\n   <tr>\n\t\t<td>&#160;</td>\n\t</tr>\n");
}

void WriteSection(WebPage& page, const std::string& folder, const std::string& name) {
    if (!page.list) {
        const int32_t division = DivisionNumber(name.c_str());
        // A name without a division number starts no table of its own; its row joins the table
        // that is open.
        if (division >= 0 && division != page.division) {
            if (page.division != kNoDivision) page.Put("</table>\n\n<br />\n");
            WriteDivisionHeader(page, division);
            page.division = division;
            // Sets the colour rather than toggling it, so that the first row of a division is
            // coloured however the last one ended.
            page.flags |= kWebColoured;
        }
    }
    SetProgressText(kProgressFile, name.c_str());
    int32_t size = kNoSize;
    char* text = LoadTextFile("%s%s.sec", folder.c_str(), name.c_str(), &size, true);
    if (text != nullptr) {
        if (page.list) WriteListLine(page, name, text);
        else WritePageRow(page, name, text);
        FreeGlobalBuffer(text);
    }
    SetProgressText(kProgressFile, "");
    // Toggled even when the section's text could not be loaded and no row was written.
    page.flags ^= kWebColoured;
}

void ChooseLinks(WebPage& page) {
    // The PDF links win when both kinds of link are asked for; with neither flag the links lead to
    // the XML files.
    if (page.flags & kWebPdfLinks) {
        page.linkFolder = "pdf", page.linkExtension = "pdf";
    } else if (page.flags & kWebDisplayLinks) {
        // Escaped here because WritePageRow puts the folder into the link as it is.
        page.linkFolder = HtmlEscaped(ReadTextSetting(TextSetting::WebDisplayPrefix)), page.linkExtension = "sec";
    } else {
        page.linkFolder = "xml", page.linkExtension = "xml";
    }
}

// Every line end as carriage return and line feed.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string AfterLastBackslash(const char* path) {
    const std::string p = path == nullptr ? "" : path;
    const std::size_t slash = p.rfind('\\');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

}  // namespace

std::string HtmlEscaped(std::string_view text) { return WithoutControls(win::XmlEscaped(text)); }

std::string PercentEncoded(std::string_view name) {
    std::string out;
    // Works byte by byte and unsigned, so that a byte above 127 gives two hex digits: a blank
    // becomes "%20", the byte E9 becomes "%E9".
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~").find(char(c)) != std::string_view::npos;
        out += plain ? std::string(1, char(c)) : qmcommon::Format("%%%02X", c);
    }
    return out;
}

std::string WithTextIn(std::string_view format, std::string_view text) {
    // The text is put in by hand, not by a print function, so other percent signs in the markup,
    // such as width="100%", stay as they are. Only the first "%s" is replaced.
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos) return std::string(format);
    return std::string(format.substr(0, at)) + std::string(text) + std::string(format.substr(at + 2));
}

int32_t WriteWebTableOfContents(win::HWND owner, const WebJob& job) {
    WebPage page{job, job.flags, (job.flags & kWebList) != 0, {}, {}, {}};
    ChooseLinks(page);
    ClearJobTables();
    ReadFormFlags();
    OpenProgressDialog(owner, nullptr);
    SetProgressText(kProgressAction, "Creating Web Index");
    SetProgressText(kProgressReport, AfterLastBackslash(job.outputFile).c_str());
    const std::string source = job.sourceFolder == nullptr ? "" : job.sourceFolder;
    LoadPullTable(source.c_str());
    int32_t visited = 0;
    bool written = false;
    // Bad arguments skip the work but not what follows, so the dialog is still closed and the
    // tables are cleared.
    if (job.outputFile != nullptr && job.master != nullptr && !source.empty() && source.size() < kSourceFolderLimit) {
        win::AtomicWriter file(job.outputFile);
        // The file pattern in WriteSection has no separator, so the folder must end in a
        // backslash.
        const std::string folder = source.back() == '\\' ? source : source + "\\";
        if (!page.list) WriteHead(page);
        SetProgressText(kProgressAction, "Processing Sections");
        bool cancelled = false;
        for (const std::string& name : PullTableList()) {
            // An empty name ends the list without marking it cancelled, so the page is still
            // finished and written.
            if (name.empty() || (cancelled = CheckCancel())) break;
            WriteSection(page, folder, name);
            ++visited;
        }
        // A master without any division has no table to close.
        if (!cancelled && !page.list)
            page.Put(std::string(page.division != kNoDivision ? "</table>\n\n" : "") + "<br />\n" +
                     (job.endText != nullptr ? job.endText : "<p>-- End --</p>\n\n") + "</body>\n\n</html>\n");
        // The list ends with a line of its own, which a cancelled list does not get.
        if (!cancelled && page.list) page.Put("*****\n");
        // A cancelled page is not put in place: the old file stays whole.
        written = !cancelled && file.IsOpen() && file.Write(WithCrLf(page.text)) && file.Commit();
    }
    SetProgressText(kProgressAction, "Complete");
    SetProgressText(kProgressReport, "Complete");
    CloseProgressDialog();
    ClearJobTables();
    // Sections that could not be loaded are counted too. Zero means that nothing was written, or
    // that the pull table had no sections.
    return written ? visited : 0;
}

}  // namespace qmprep
