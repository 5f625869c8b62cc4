// The properties report: the dialog's values as one tagged document, printed through the
// printing library with a page-number footer.
#include <cstdio>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/properties/ProjProps.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace Properties {

namespace {

bool Xml() { return MainWindow::Settings().bUseXMLFormat; }

// Typed text as the report's markup form takes it: escaped in the XML form.
std::string Escaped(const std::string& text) { return Xml() ? Lib::QMCreateXMLEntities(text) : text; }

std::string Padded(const std::string& text, std::size_t width) {
    // A cell longer than its column is cut to it, so the row keeps its columns.
    return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

// Pads to two digits: 7 gives "07" and 12 gives "12".
std::string Division(int division) { return (division < 10 ? "0" : "") + std::to_string(division); }

}  // namespace

// Builds the whole document as one string and changes nothing in the dialog. Jobs and masters
// share the head, the division list and the comments, and differ in Part 1 and the lead specifier.
// Both branches must end with one PRT and one SPT still open, because the shared text after them
// starts by closing that SPT.
std::string ProjProps::ReportText(const std::string& date) const {
    const StartupGlobals& g = Startup::Globals();
    const std::string B = g.sLineBreak;
    const bool job = PType == Projects::kJob;
    auto text = [&](const char* name) { return Escaped(C(name).text); };
    auto trimmed = [&](const char* name) { return Escaped(textutil::TrimBlanks(C(name).text)); };
    // Both is the fallback when neither of the first two unit options is checked.
    const std::string units = Checked("optUnit(1)") ? "English" : Checked("optUnit(2)") ? "Metric" : "Both";
    const std::string revisions = Checked("chkRevEdit") ? "are " : "are not ";
    // Jobs and masters have separate sets of format options. The last name is used when none of
    // the first three is checked.
    const char* group = job ? "optFormat" : "optMformat";
    const std::string format = Checked(Indexed(group, 0))   ? "Dret"
                               : Checked(Indexed(group, 1)) ? "Vora"
                               : Checked(Indexed(group, 2)) ? "Bexo"
                                                            : "RVDM";
    const std::string uniformat = Checked(job ? "chkUniformat" : "chkMUniformat") ? " - Uniformat" : "";
    auto divisionLine = [&](int division) {
        return "            Division " + Division(division) + "    " + Escaped(SpecText(division)) + B;
    };
    // Escaping comes first, so the line breaks put in here are not escaped themselves. A carriage
    // return becomes the report's line break and a line feed becomes a space: "a", CR, LF, "b"
    // gives " a", a break, then " b". Every line of a CR LF text therefore starts with one space,
    // like the first.
    auto comments = [&](const std::string& raw) {
        std::string out = " ";
        for (char c : Escaped(raw)) out += c == '\r' ? B : c == '\n' ? std::string(" ") : std::string(1, c);
        return out;
    };
    std::string r = NewDocumentHead() + B;
    if (job) {
        r += " <HL4>Project Properties Report" + B + " Project " + trimmed("txtJName") + B + trimmed("txtJTitle") + B;
    } else {
        r += " <HL4>Master Properties Report" + B + " Master " + trimmed("txtMName") + B + trimmed("txtMTitle") + B;
    }
    r += " Report as of " + date + "</HL4>" + B + B + "<PRT><TTL>PART 1   GENERAL</TTL>" + B + B;
    if (job) {
        const std::string contract = C("txtContract").text;
        // Fills the contract number up to 26 characters so that the disk number starts in a fixed
        // column: 10 characters get 16 spaces, and 26 or more get none. The length is taken before
        // escaping, since an entity is longer in the markup than the character it stands for.
        const std::size_t gap = contract.size() < 26 ? 26 - contract.size() : 0;
        // The result indexes kStatus, so its seven names must stay in the order of options 0 to 6.
        // A negative result means no option is chosen and prints as None.
        const int status = ChosenIndex("optStatus", 0, 6);
        static const char* const kStatus[] = {"None", "30%", "60%", "90%", "Final", "Bid", "Amendment"};
        // An amendment level of A, in either case, prints as None.
        const std::string level = C("txtAmdLev").text == "A" || C("txtAmdLev").text == "a" ? "None" : text("txtAmdLev");
        r += "<SPT><TTL>1.1   Project Information</TTL>" + B + B;
        r += "<LST>Date Created:  " + C("lblDate(1)").caption + "</LST>" + B + B;
        r += " <LST>Contract Number:  " + Escaped(contract) + std::string(gap, ' ') +
             "DVX Disk #:  " + trimmed("txtDisc") + "</LST>" + B + B;
        r += "<LST>Location:  " + text("txtLocation") + "</LST>" + B + B;
        r += "<LST>Directory Path:  " + text("cbJDirs") + "</LST>" + B + B;
        r += "<LST>Primary Master:  " + text("cbMaster") + "              Submittal Output:  " + format + uniformat +
             "</LST>" + B + B;
        r += "<LST>Attached Cover Letter File Name:  " +
             (C("txtCover").text.empty() ? std::string("No Cover Letter") : text("txtCover")) + "</LST>" + B + B;
        r += "<LST>Units of Measurement:  " + units + "</LST>" + B + B;
        r += "<LST>Revisions " + revisions + "being used.</LST>" + B + B;
        r += std::string("<LST>MasterFormat ") + (Checked("optMF95") ? "1995" : "2004") + " is selected.</LST>" + B + B;
        r += "</SPT><SPT><TTL>1.2   Schedule</TTL>" + B + B;
        r += "<LST>Next Due Date:  " + text("medDate") + "</LST>" + B + B;
        r += "<LST>Completion Status:  " + std::string(status >= 0 ? kStatus[status] : "None") +
             "                   Last Ammendment:  " + level + "</LST>" + B + B;
        r += "<LST>Job Cycle:</LST>" + B + B;
        r += "<ITM><HL1>Operator</HL1>       <HL1>% </HL1>    <HL1>Received </HL1>    <HL1> Due    </HL1>  "
             "  <HL1>Delivered</HL1>     <HL1>Hours</HL1></ITM>" +
             B;
        // Character widths of the grid columns, 70 in all for a row. They have to stay in step
        // with the spacing of the heading line above.
        static constexpr std::size_t kWidths[kGridCols] = {19, 6, 13, 12, 16, 4};
        r += "<LST>";
        for (int row = 1; row <= 5; ++row) {
            // Pads and cuts before escaping, so an entity counts as the one character it stands
            // for and cannot be cut in half.
            for (int col = 0; col < kGridCols; ++col)
                r += Escaped(Padded(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], kWidths[col]));
            r += B;
        }
        r += "</LST>" + B;
        r += "</SPT></PRT><PRT><TTL>PART 2   SPECIFIERS</TTL>" + B + B;
        r += "<SPT><TTL>2.1   Lead Specifier</TTL>" + B + B;
        r += "<LST>" + Escaped(textutil::TrimBlanks(curJobInfo.pSpecifier)) + "</LST>" + B + B;
    } else {
        r += "<SPT><TTL>1.1   Master Information</TTL>" + B + B;
        r += "<LST>Date Created:  " + C("lblDate(0)").caption + "</LST>" + B + B;
        if (!C("txtVersion").text.empty()) r += "<LST>Version:  " + trimmed("txtVersion") + "</LST>" + B + B;
        r += "<LST>Directory Path:  " + Escaped(C("lblMPath").caption) + "</LST>" + B + B;
        r += "<LST>Submittal Output:  " + format + uniformat + "</LST>" + B + B;
        r += "<LST>Units of Measurement:  " + units + "</LST>" + B + B;
        r += "<LST>Revisions " + revisions + "being used.</LST>" + B + B + B;
        r += "</SPT></PRT><PRT><TTL>PART 2   SPECIFIERS</TTL>" + B + B;
        r += "<SPT><TTL>2.1   Master Lead</TTL>" + B + B;
        r += "<LST>" + Escaped(FieldText(curMasterInfo.pSpecifier)) + "</LST>" + B + B;
    }
    r += "</SPT><SPT><TTL>2.2   Division Specifiers</TTL>" + B + "<TBL>" + B;
    // Both kinds list the divisions with a title in the chosen edition.
    const std::int32_t edition = Checked("optMF95") ? 0 : ViewPrefs::MF2010;
    // A job runs through all kDivisions, a master through divisions 0 to 16. Divisions with no
    // title in the chosen edition are left out.
    for (int division = 0; division < (job ? kDivisions : 17); ++division)
        if (!UsedDivisionTitle(division, edition).empty()) r += divisionLine(division);
    r += "</TBL>" + B + "</SPT></PRT><PRT><TTL>PART 3   Comments</TTL>" + B + "<TBL>" + B;
    r += comments(C(job ? "txtCmnts" : "txtMComments").text);
    r += B + "<HL4>End of Report</HL4>" + B + "</TBL></PRT>" + B + "</DOC>";
    return r;
}

namespace {

// Creates a report file of a name of its own in the folder; empty when none could be made.
std::string CreateReportFile(const std::string& folder, const std::string& bytes) {
    // Tries the 676 names from PropAA.RPT to PropZZ.RPT in order; attempt 27 has quotient 1 and
    // remainder 1, which gives PropBB.RPT.
    for (int attempt = 0; attempt < 26 * 26; ++attempt) {
        const std::string name = std::string("Prop") + static_cast<char>('A' + attempt / 26) +
                                 static_cast<char>('A' + attempt % 26) + ".RPT";
        const std::string path = folder + "\\" + name;
        // CREATE_NEW fails when the name exists, so an earlier report is not overwritten and the
        // next name is tried. Other open failures, such as a missing folder, also move on, and the
        // result is empty once the names run out.
        const win::HANDLE file = win::CreateFile(path.c_str(), win::GENERIC_WRITE, 0, nullptr, win::CREATE_NEW, 0, 0);
        if (file == win::INVALID_HANDLE_VALUE) continue;
        win::DWORD written = 0;
        // A write that succeeds but stores fewer bytes than asked also counts as a failure.
        const bool ok = win::WriteFile(file, bytes.data(), static_cast<win::DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size();
        win::CloseHandle(file);
        if (ok) return path;
        // The file was opened without sharing, so it can be deleted only after its handle is
        // closed. A failed write ends the search instead of trying another name.
        win::DeleteFile(path.c_str());
        return {};
    }
    return {};
}

}  // namespace

// Writes the report to a file in the print folder, lets a printer be set, prints from the file and
// then deletes it. The file has to exist until PrintSGMLFile returns.
void ProjProps::btnPrint_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub btnPrint_Click");
    const std::string kind = PType == Projects::kJob ? "Project Properties Report" : "Master Properties Report";
    std::string path;
    try {
        win::SYSTEMTIME now{};
        win::GetLocalTime(&now);
        const std::string report = ReportText(vb::ShortDateText(now)) + "\r\n";
        const std::string folder = Lib::QmPrintDir(Projects::CurProj(), false);
        // The folder must be there first, because CreateFile does not create folders.
        Lib::MakePath(folder);
        path = CreateReportFile(folder, report);
        // Turns the empty path into a vb::Error, so a failed file is reported by the same handler
        // as the other errors raised while writing. No report file is left at that point, so the
        // handler can simply return.
        if (path.empty()) throw vb::Error(75, "Path/File access error");
    } catch (const vb::Error& error) {
        ui::ShowMessage("The following error was encountered while attempting to write the " + kind + "\r\n\r\n" +
                            std::to_string(error.Number()) + " - " + error.Description(),
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
        return;
    }
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    // Works on a separate record: the stored printer settings change only after a nonzero result,
    // and a zero result skips printing.
    const bool chosen = ExternalPrograms_Quillmark::SetQMPrinter_ZZ(static_cast<std::int32_t>(hWnd), printer) != 0;
    if (chosen) {
        Print::FromRecord(printer, Print::ThePrinterInfo());
        if (Print::PrintSGMLFile(hWnd, path, "", "", "", "|Page {page}|"))
            ui::ShowMessage("Quillmark printed the Project Properties Report", "Project Properties Report",
                            win::MB_OK | win::MB_ICONINFORMATION);
        else
            ui::ShowMessage(
                "Unable to print Project Properties Report.  Please check to be sure that your printer is "
                "working properly.",
                "Project Properties Report", win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    // Reached whether the report printed, failed to print or was called off at the printer step,
    // so the file is removed in each case.
    win::DeleteFile(path.c_str());
}

}  // namespace Properties
