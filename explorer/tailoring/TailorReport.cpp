/*
 * Turns the option rows into two files in the project's print folder: a tagged report that is then
 * sent to a printer, and a comma-delimited work file. Both texts are built whole in memory before
 * ReplaceOrRaise writes them, and the VB errors it raises end here in message boxes. The rows of
 * one section must stand together, as the loader leaves them, because the report starts a new
 * heading whenever the section changes from one row to the next. ParseOptionData is the inverse of
 * OptionDataText, so the two must keep to the same quoting.
 */
#include "explorer/tailoring/TailorReport.h"

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/tailoring/TailorFiles.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

constexpr const char* kBreak = "<BRK/>";
constexpr const char* kTitle = "Tailoring Options";

// A field 5" pipe comes out as "5"" pipe", which ParseOptionData turns back into the same field.
std::string Quoted(const std::string& field) {
    std::string out = "\"";
    for (const char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// TailorReportText ends both forms with the same "</DOC>", so a change to either head has to keep
// the two ends matched.
std::string Head(bool xml) {
    const StartupGlobals& globals = Startup::Globals();
    return xml ? globals.sXmlDeclaration + globals.sXmlDocRoot : globals.sSgmlDocHead + "<DOC>";
}

// The typed function returns a reference, so it needs a buffer that outlives the expression.
// Escaped fills the buffer and returns it, while AsIs ignores it and returns the input. Section
// and title have a buffer each because both results are used in one expression.
std::string SectionHead(const OptionRow& row, const std::string& (*typed)(const std::string&, std::string&)) {
    std::string section, title;
    return std::string(kCrLf) + kBreak + kCrLf + "<TXT><HL3>SECTION:  </HL3></TXT>" + typed(row.section, section) +
           "<ITM><ITM><LST>" + typed(row.title, title) + "</LST></ITM></ITM>" + kCrLf + kBreak + kCrLf + kBreak + kCrLf;
}

const std::string& AsIs(const std::string& text, std::string&) { return text; }
const std::string& Escaped(const std::string& text, std::string& out) { return out = Lib::QMCreateXMLEntities(text); }

// Callers append the file name directly, so the folder has to end in its separator.
std::string PrintFolder() { return Lib::QmPrintDir(Projects::CurProj(), true); }

// The error message of a failed write or print of the report.
void ReportFailure(const vb::Error& error, const std::string& path) {
    if (error.Number() == kPermissionDenied) {
        ui::ShowMessage("The " + path +
                            " file appears to be open within the editor.  Please close the file and try the print "
                            "operation again.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    ui::ShowMessage("The following error was encountered while attempting to write the tailoring Option file " + path +
                        ": " + kCrLf + kCrLf + std::to_string(error.Number()) + " - " + error.Description(),
                    Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
}

}  // namespace

std::string TailorReportText(const std::vector<OptionRow>& rows, bool xml) {
    const auto typed = xml ? Escaped : AsIs;
    std::string text = Head(xml) + kCrLf;
    text += std::string("<TBL><THD>") + kBreak + kBreak + "<STL><HL3>TAILORING OPTIONS</HL3></STL>" + kBreak + kBreak +
            "</THD>" + kCrLf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The test for the first row also guards the look back at i - 1. Rows of sections A, A and
        // B get a heading before the first and the third.
        if (i == 0 || rows[i].section != rows[i - 1].section) text += SectionHead(rows[i], typed);
        std::string option;
        text +=
            "<ITM><ITM><LST>" + typed(rows[i].option, option) + "  (" + rows[i].count + ")</LST></ITM></ITM>" + kBreak;
    }
    return text + kBreak + kCrLf + "</TBL>" + kBreak + kCrLf + "</DOC>" + kCrLf;
}

std::string OptionDataText(const std::vector<OptionRow>& rows) {
    std::string text;
    // The count goes out unquoted, as in "A","B","C",2 for one row.
    for (const OptionRow& row : rows)
        text += Quoted(row.section) + "," + Quoted(row.title) + "," + Quoted(row.option) + "," + row.count + kCrLf;
    return text;
}

std::vector<OptionRow> ParseOptionData(const std::string& text) {
    std::vector<OptionRow> rows;
    std::size_t at = 0;
    // Reads one field and steps over the comma after it, but stays in front of a line break. A
    // line with too few fields therefore yields empty strings for the rest and takes nothing from
    // the next line.
    const auto field = [&]() {
        std::string value;
        if (at < text.size() && text[at] == '"') {
            // Inside quotes, commas and line breaks belong to the value. Two quotes in a row add
            // one quote and are both passed; a single one closes the field.
            for (++at; at < text.size(); ++at) {
                if (text[at] != '"') value += text[at];
                else if (at + 1 < text.size() && text[at + 1] == '"') value += text[++at];
                else {
                    ++at;
                    break;
                }
            }
        }
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') value += text[at++];
        if (at < text.size() && text[at] == ',') ++at;
        return value;
    };
    // Each pass moves forward by at least one character, through a field, a comma or the line
    // break skipped at its end, so the loop ends on malformed text too.
    while (at < text.size()) {
        OptionRow row;
        row.section = field();
        row.title = field();
        row.option = field();
        row.count = field();
        while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintTailorReport(const std::vector<OptionRow>& rows, win::HWND owner) {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Sub Print_cmd_Click");
    const std::string text = TailorReportText(rows, MainWindow::Settings().bUseXMLFormat);
    const std::string folder = PrintFolder();
    bool exists = false;
    if (!Lib::ExistsWritableFolder(folder, exists)) {
        ui::ShowMessage(
            "Unable to write required files at " + folder + kCrLf + "Make sure the program can write to this folder.",
            Startup::AppTitle(), win::MB_OK);
        return;
    }
    const std::string path = folder + kReportFile;
    try {
        ReplaceOrRaise(path, text);
        const std::string device = Print::SetUpPrinter(owner, nullptr, Print::ThePrinterInfo());
        // No printer was set up, so this ends without a message. The report has already been
        // written and stays in the folder.
        if (device.empty()) return;
        const ProjRec& proj = Projects::CurProj();
        const bool printed =
            Print::PrintSGMLFile(owner, path, Print::MyTrim(proj.Title) + "||" + Print::MyTrim(proj.Name),
                                 "{month dd, yyyy}||{hh:mm}", " ", "|Page {page}|");
        if (printed)
            ui::ShowMessage("Quillmark printed the Tailoring Options report on printer " + device + ".", kTitle,
                            win::MB_OK | win::MB_ICONINFORMATION);
        else
            ui::ShowMessage(
                "Unable to print Tailoring Options report. Please check to be sure that your default "
                "Windows printer is working properly.",
                kTitle, win::MB_OK | win::MB_ICONEXCLAMATION);
    } catch (const vb::Error& error) {
        ReportFailure(error, path);
    }
}

// The result steers the export: on false the dialog stops without opening the export form, the
// user having been told here.
bool WriteOptionData(const std::vector<OptionRow>& rows) {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Sub ExportToWeb_cmd_Click");
    const std::string path = PrintFolder() + kOptionDataFile;
    try {
        ReplaceOrRaise(path, OptionDataText(rows));
        return true;
    } catch (const vb::Error& error) {
        ui::ShowMessage(
            "The following error was encountered while attempting to write the Tailoring Options Export "
            "Comma Delimited Work File '" +
                path + "':" + kCrLf + kCrLf + std::to_string(error.Number()) + " - " + error.Description(),
            Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
}

}  // namespace Tailoring
