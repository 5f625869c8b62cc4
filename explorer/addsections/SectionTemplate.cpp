/*
 * Builds the text of a new section or document template and writes it, or a copy of an existing
 * template, into the template folder of a working directory. TemplateText calls the Insert helpers
 * one after another on a single Writer, so the order of its calls is the order of the tags in the
 * result. WriteNewTemplate and CopyTemplate share one path: FreeTarget makes the folders and
 * refuses a name in use, then Written replaces the file and shows a failure. The name functions
 * all test against one list of refused characters in the startup globals.
 */
#include "explorer/addsections/SectionTemplate.h"

#include <optional>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;

const std::string kCrLf = "\r\n";

// The text being built, in one form.
struct Writer {
    // Held by reference, so the spec must outlive the Writer; TemplateText keeps both within one
    // call.
    const TemplateSpec& spec;
    std::string text;
    // Looked up from spec, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    const std::string marker = Startup::LineBreakOf(Startup::Globals(), spec.xml);

    // Title, scope and part titles pass through here. The fixed texts must not, since escaping
    // would turn their own tags into plain text.
    std::string Typed(const std::string& value) const { return spec.xml ? Lib::QMCreateXMLEntities(value) : value; }
    std::string Ast() const { return spec.xml ? "<AST/>" : "<&AST>"; }
    void Line(const std::string& value) { text += value + marker; }
};

// Two texts in fixed columns: the second begins in the column (counted from 1).
std::string Columns(const std::string& first, const std::string& second, std::size_t column) {
    // With column 52, "VORA RESEARCH CENTRE" (20 characters) gets 31 blanks, so the second text
    // starts at character 52. A first text of 51 or more characters gets no blank and the second
    // follows directly. The column is unsigned and must be at least 1, since 0 - 1 would wrap
    // round.
    std::string line = first;
    if (line.size() < column - 1) line.append(column - 1 - line.size(), ' ');
    return line + second;
}

// Wraps the lines of a header in the HDR tags with a break tag after the opening and before the
// close. RVDM does not use it because its lines end differently.
void HeaderLines(Writer& w, const std::vector<std::string>& lines) {
    w.Line("<HDR>" + w.Ast());
    for (const std::string& line : lines) w.Line(line);
    w.Line(w.Ast());
    w.Line("</HDR>");
}

// An empty first text becomes 51 blanks, which puts the designation alone on the right side.
void InsertHeaderVORA(Writer& w) {
    HeaderLines(w, {Columns("", "VORA-????? (mmmm yyyy)", 52), Columns("VORA RESEARCH CENTRE", "VORA", 52),
                    Columns("AND FIELD TESTING AGENCY", "SUPERSEDING VORA-?????", 52), Columns("", "(mmmm yyyy)", 52)});
}

// The dashes start in the same column 43 as the texts above and below them, so they form a rule
// across the right block alone.
void InsertHeaderBexo(Writer& w) {
    HeaderLines(w,
                {Columns("DEPARTMENT OF THE BEXO", "WXKN-?????A", 43), Columns("KELDOR BUILDINGS", "dd mmmm yyyy", 43),
                 Columns("SUPPORT DIRECTORATE", std::string(32, '-'), 43),
                 Columns("GUIDE SPECIFICATION", "Superseding WXKN-????? (mm/yy)", 43)});
}

// The HL4 line and the empty lines bypass Columns because they belong to neither column.
void InsertHeaderDret(Writer& w) {
    HeaderLines(w, {Columns("DEPARTMENT OF THE DRET", "LPRT-????? (mmmm yyyy)", 48),
                    Columns("Dolma Works and Grounds Unit", std::string(27, '-'), 48), Columns("", "Superseding", 48),
                    Columns("", "LPRT-????? (mmmm yyyy)", 48), "",
                    "<HL4>GUIDE SPECIFICATION FOR DOLMA CONSTRUCTION</HL4>", ""});
}

// The RVDM block ends its lines with the marker and CRLF, "</HDR>" with CRLF alone.
void InsertHeaderRVDM(Writer& w) {
    // Used twice: for the current designation and, with "]" added, for the superseded one, where
    // it closes the bracket opened by "[Superseding" on the line before.
    const std::string number = "RVDM <HLS>[00 00 00.00 00]</HLS> (<HLS>[Month YYYY]</HLS>)";
    // XML demands quotes round an attribute value; the SGML form is written without them.
    const std::string address = w.spec.xml ? std::string("\"") + kFormatStandardAddress + "\"" : kFormatStandardAddress;
    // Columns counts tag characters too. The Preparing Activity text is 38 characters long with
    // its PRA tags, so 20 blanks put "[Superseding" in column 59, which is 48 once the 11 tag
    // characters are not shown.
    const std::vector<std::string> lines{
        "<HDR>" + w.Ast(),
        Columns("DOLMA / KELDOR / MIRVAL / VORA", number, 37),
        Columns("", std::string(31, '-'), 37),
        Columns("Preparing Activity:  <PRA>Agency</PRA>", "[Superseding", 59),
        Columns("", number + "]", 37),
        "",
        "<HL4><URL HREF=" + address + ">" + kFormatStandardName + " FORMAT STANDARD</URL> for</HL4>",
        "<HL4>RAVENDEL GUIDE MASTERS</HL4>",
        "",
        "<HL4>References are in agreement with ORXL dated [DD Month YYYY]</HL4>",
        w.Ast()};
    for (const std::string& line : lines) w.text += line + w.marker + kCrLf;
    w.text += "</HDR>" + kCrLf;
}

void InsertHeader(Writer& w) {
    // The style names and the function names do not match: Keldor writes the Bexo block and Dolma
    // the Dret block.
    switch (w.spec.header) {
        case HeaderStyle::None:
            return;
        case HeaderStyle::Vora:
            return InsertHeaderVORA(w);
        case HeaderStyle::Keldor:
            return InsertHeaderBexo(w);
        case HeaderStyle::Dolma:
            return InsertHeaderDret(w);
        case HeaderStyle::Rvdm:
            return InsertHeaderRVDM(w);
    }
}

void InsertSecStart(Writer& w) {
    const auto& g = Startup::Globals();
    // The + binds tighter than ?:, so each form gets its whole head: declaration and root in XML,
    // head and "<SEC>" in SGML. No line marker is added after either.
    w.text += w.spec.xml ? g.sXmlDeclaration + g.sXmlSecRoot : g.sSgmlSecHead + "<SEC>";
    w.Line(w.spec.xml ? "<MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/>" : "<MTA NAME=SUBFORMAT CONTENT=NEW>");
}

void InsertSecNumber(Writer& w) {
    // Without a header a blank line stands between the MTA line and the number.
    if (w.spec.header == HeaderStyle::None) w.Line("");
    // The number is a fixed placeholder; the spec carries none.
    w.text += "<SCN>00 00 00.00 00</SCN>" + w.marker + kCrLf + w.marker + kCrLf;
}

// An empty title would give "[]" here. TemplateText leaves the call out for a document without a
// title, but a section gets the line in either case.
void InsertSecTitle(Writer& w) { w.Line("<STL>[" + w.Typed(w.spec.title) + "]</STL>"); }

// The scope sits in its own SCP tag inside the note, and an empty scope still leaves the brackets
// in place.
void InsertScopeNote(Writer& w) {
    w.Line("<NTE>");
    w.Line(w.Ast());
    w.Line("<NPR>NOTE:  This specification covers the requirements for <SCP>[" + w.Typed(w.spec.scope) +
           "]</SCP>.</NPR>");
    w.Line(w.Ast());
    w.Line("</NTE>");
}

void InsertParts(Writer& w) {
    // Parts are numbered by position: {"GENERAL", "PRODUCTS"} gives "PART 1   GENERAL" and "PART 2
    // PRODUCTS". An empty title still uses up its number, and an empty list writes nothing. No
    // marker follows "</PRT>", so the next part starts on the same line.
    for (std::size_t n = 0; n < w.spec.parts.size(); ++n)
        w.text += "<PRT><TTL>PART " + std::to_string(n + 1) + "   " + w.Typed(w.spec.parts[n]) + "</TTL>" + w.marker +
                  w.marker + "</PRT>";
}

// Closes the SEC element opened by InsertSecStart; nothing follows the closing tag.
void InsertSecEnd(Writer& w) { w.text += std::string(w.spec.xml ? "   <END/>" : "   <&END>") + w.marker + "</SEC>"; }

void InsertDocStart(Writer& w) {
    const auto& g = Startup::Globals();
    w.text +=
        w.spec.xml ? g.sXmlDeclaration + g.sXmlDocRoot : std::string("<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>");
}

void InsertDocEnd(Writer& w) {
    // The head ends without a marker, so for a document without a title this is the break between
    // the root tag and the end mark.
    w.Line("");
    w.text += std::string(w.spec.xml ? "   <EOD/>" : "   <&EOD>") + w.marker + "</DOC>";
}

void Warn(const std::string& text, win::UINT icon) { ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK | icon); }

}  // namespace

// A working directory gives the same folder with or without its last backslash: "C:\Work\" becomes
// "C:\Work\Template\wSection".
std::string TemplateFolder(const std::string& workDir, int kind) {
    return win::NoTrailingBackslash(workDir) +
           (kind == kSectionTemplate ? "\\Template\\wSection" : "\\Template\\wFormat");
}

// The kind must be one of the two constants. Here anything but a document gets the section
// skeleton, while TemplateFolder takes anything but a section as a document.
std::string TemplateText(const TemplateSpec& spec) {
    Writer w{spec, {}};
    if (spec.kind == kDocumentTemplate) {
        InsertDocStart(w);
        if (!spec.title.empty()) InsertSecTitle(w);
        InsertDocEnd(w);
        return w.text;
    }
    InsertSecStart(w);
    InsertHeader(w);
    InsertSecNumber(w);
    InsertSecTitle(w);
    w.Line("<DTE>mm/yy</DTE>");
    InsertScopeNote(w);
    InsertParts(w);
    InsertSecEnd(w);
    return w.text;
}

namespace {

// The template folder of the kind in the working directory, made when missing; empty after
// the refusal was shown.
std::string PreparedFolder(const std::string& root, int kind) {
    const std::string folder = TemplateFolder(root, kind);
    // The parent comes first, and the loop stops at the first folder that cannot be made, so the
    // message names the level that failed. The root must come without a trailing backslash; both
    // callers of FreeTarget strip it.
    for (const std::string& path : {root + "\\Template", folder}) {
        if (Lib::ExistsFolder(path) || Lib::MakePath(path)) continue;
        Warn("The folder " + path +
                 " does not exist and can not be created.\r\n\r\nCorrect the problem or try a "
                 "different Working Directory.",
             win::MB_ICONEXCLAMATION);
        return {};
    }
    return folder;
}

// The new template's file, or empty after a refusal was shown.
std::string FreeTarget(const std::string& root, const std::string& name, const std::string& ext, int kind) {
    const std::string folder = PreparedFolder(root, kind);
    if (folder.empty()) return {};
    const std::string file = folder + "\\" + name + ext;
    // This is the one test for a name in use: Written replaces whatever stands at the path.
    if (!Lib::ExistsFile(file)) return file;
    Warn("A Template named " + name + " already exists at " + root +
             ".\r\n\r\nPlease enter a different Template Name or Working Directory.",
         win::MB_ICONEXCLAMATION);
    return {};
}

// The write of the whole file through a temporary one; the error shown when it fails.
TemplateWrite Written(const std::string& file, const std::string& name, const std::optional<std::string>& bytes,
                      const char* doing) {
    // An empty optional means there are no bytes to write and takes the same failure path as a
    // failed write.
    if (bytes && win::ReplaceFileBytes(file, *bytes)) return TemplateWrite::Written;
    // The last error is read before any other call can change it. A full disk is reported as 61,
    // everything else as 75, the path or file access error.
    const std::int32_t number = win::GetLastError() == win::ERROR_DISK_FULL ? 61 : 75;
    Warn(std::string("The following error occurred while ") + doing + " the new Template:\r\n" + name + " at " + file +
             "\r\n\r\n" + std::to_string(number) + ": " + vb::StandardDescription(number),
         win::MB_ICONSTOP);
    return TemplateWrite::Failed;
}

}  // namespace

TemplateWrite WriteNewTemplate(const std::string& workDir, const std::string& name, const TemplateSpec& spec) {
    TraceScope trace(3, "frmTemplateNew:Sub btnOK_Click");
    const std::string file = FreeTarget(win::NoTrailingBackslash(workDir), name, ".tpl", spec.kind);
    if (file.empty()) return TemplateWrite::Refused;
    return Written(file, name, TemplateText(spec), "creating");
}

TemplateWrite CopyTemplate(const std::string& sourceFile, const std::string& workDir, const std::string& name,
                           int kind) {
    TraceScope trace(3, "frmTemplateCopy:Sub btnOK_Click");
    const std::size_t dot = sourceFile.rfind('.');
    const std::size_t slash = sourceFile.rfind('\\');
    // The last dot counts as the start of an extension if it comes after the last backslash.
    // "C:\a.b\NAME.tpl" gives ".tpl", while in "C:\a.b\NAME" the dot belongs to the folder and the
    // copy gets no extension.
    const std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash)
                                ? std::string()
                                : sourceFile.substr(dot);
    const std::string file = FreeTarget(win::NoTrailingBackslash(workDir), name, ext, kind);
    if (file.empty()) return TemplateWrite::Refused;
    return Written(file, name, win::ReadFileBytes(sourceFile), "copying");
}

bool TemplateNameChar(char c) {
    if (Startup::Globals().sIllegalNameChars.find(c) == std::string::npos) return true;
    ui::ShowMessage("A Template Name can not contain spaces or any of the following characters:\r\n" +
                        Startup::Globals().sIllegalNameChars,
                    Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
    return false;
}

std::string TakeTemplateNameChars(const std::string& typed) {
    std::string kept;
    bool told = false;
    // TemplateNameChar shows the message and returns false for a refused character, which sets
    // told and silences the rest. If * and ? are in the list, "A*B?C" gives "ABC" with one
    // message, at the *.
    for (char c : typed) {
        if (Startup::Globals().sIllegalNameChars.find(c) == std::string::npos) kept += c;
        else if (!told) told = !TemplateNameChar(c);
    }
    return kept;
}

std::string LeftTemplateName(const std::string& typed) { return win::FoldCase(Print::MyTrim(typed)); }

HeaderStyle HeaderStyleAt(int listIndex) {
    // The cast needs the enum and kHeaderStyles in the same order. An index of -1, as a list
    // without a choice gives, becomes None; a further style would need the limit 4 raised.
    return listIndex >= 0 && listIndex <= 4 ? static_cast<HeaderStyle>(listIndex) : HeaderStyle::None;
}

}  // namespace AddSecs
