/*
 * Gathers the rows chosen in the current list and either sends their files to the shell or packs
 * their names into shared lists for a dialog. ProcessAndPrint resets those lists and creates the
 * dialog, RunCommand scans the rows, fills the lists and shows it, and RefreshAfter updates the
 * main window from the dialog's fields. The lists behind Lists() outlive a single run, so they
 * have to be cleared before the scan starts adding to them. A Phrase handed along by reference
 * names the step in progress, and the error report uses it when a vb::Error arrives.
 */
#include "explorer/mainwindow/ProcessAndPrint.h"

#include <cctype>
#include <cstddef>
#include <string_view>
#include <utility>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "libs/abi/print_format_bits.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using Printing::ListHolds;
using Printing::Lists;
using Printing::PrintDialog;
using Printing::PrintLists;

// As the show command of ShellExecute, 0 is SW_HIDE, so the printing program is asked to start
// without a visible window.
constexpr int kShowHidden = 0;

std::string Lower(std::string text) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // accented characters can have in a signed char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, std::string_view tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the tail. For "a.prn" and ".prn" the comparison starts at 5 - 4 = 1.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The step in progress, for the error report.
struct Phrase {
    std::string text;
    void operator=(std::string next) { text = std::move(next); }
};

// Appends the section name with its NUL unless the list holds it already, in any case.
void AddSection(std::string& list, const std::string& name, std::int16_t& useLists) {
    if (!ListHolds(list, name, true)) list += name + '\0';
    // Bit 1 says that the section list is in use. It is set for a duplicate too, since the list
    // then holds the name already.
    useLists |= 1;
}

// Prints the file through the shell's "print" verb; a refusal gives its warning.
void ShellPrint(const std::string& folder, const std::string& item, const std::string& kind) {
    // The separator is added here, so the folder has to come without a trailing backslash.
    const std::string file = folder + "\\" + item;
    const std::int32_t result =
        ExternalPrograms_Windows::ShellExecute_ZZ(0, "print", file, nullptr, folder, kShowHidden);
    // ShellExecute reports success with a value above 32, so 32 still brings the warning and 33
    // does not. A refusal does not throw, so the caller goes on with its next row.
    if (result < 33)
        ui::ShowMessage("Unable to print " + kind + " file " + file + " (Error: " + std::to_string(result) + ").",
                        "Error Printing Document", win::MB_ICONEXCLAMATION | win::MB_OK);
}

// Step 11: the last print configuration of the project, its option bits reconciled.
void LoadLastConfig(const ProjRec& proj, std::int32_t collected, Phrase& phrase) {
    // Starts out empty because the configuration read below takes it for every project type, while
    // only a job fills it.
    JobHdrInfo jobNfo{};
    if (proj.PType == Projects::kJob) {
        phrase = " while obtaining Job " + proj.Name + " header information during print initialization";
        FileIO::GetJobHdrInfo(proj, jobNfo);
    }
    phrase = " while obtaining working directory during print initialization";
    std::string path;
    std::int32_t pType = 0;
    const std::string workFolder = Lib::QmWorkDir(proj, path, pType, true);
    phrase = " while reading print configuration during print initialization";
    PrintFormat& format = Print::ThePFormat();
    // Cleared first so that option bits left from an earlier print cannot survive if the read
    // leaves this field alone.
    format.Option = 0;
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    ExternalPrograms_Quillmark::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path,
                                                workFolder, format, printer, jobNfo, "LASTPRNT.DFT", "");
    // The read worked on a local record, so its result has to be copied back into the shared
    // printer settings.
    Print::FromRecord(printer, Print::ThePrinterInfo());
    phrase = " while setting print configuration during print initialization";
    // Of the saved bits only those in the mask are kept. The others come from the rows collected
    // in this run, so what was printed last time does not decide what is printed now.
    format.Option = (format.Option & print_bits::kOptKeptOnReprint) | static_cast<std::uint32_t>(collected);
    const std::string printDir = Lib::QmPrintDir(proj, true);
    const std::pair<const char*, std::uint32_t> registers[] = {{"DRET4710.TXT", print_bits::kOptRegisterFirstAgency},
                                                               {"BEXO4710.TXT", print_bits::kOptRegisterSecondAgency},
                                                               {"VORA4710.TXT", print_bits::kOptRegisterMakerAgency}};
    // A register bit is added for each of these files present in the print folder, on top of the
    // bits merged above. The name is joined directly, so the folder must already end in a
    // separator.
    for (const auto& [file, bit] : registers)
        if (Lib::ExistsFile(printDir + file)) format.Option |= bit;
}

// Step 13: the main window follows what the dialog produced.
void RefreshAfter(ExplorerState& state, MainWindowView& view, const PrintDialog& dialog) {
    vb::Err().Clear();
    // Each refresh runs in its own guard, so a vb::Error in one is reported and the next is still
    // tried.
    auto step = [](auto&& work) {
        try {
            work();
        } catch (const vb::Error& e) {
            vb::Err().SetFrom(e);
            Lib::MyErr(" while refreshing views after printing");
        }
    };
    // The refresh comes before the view switches. ProcessedFiles then picks the view: 2, 4 and 5
    // each have one, and another value, such as the 0 set before the dialog is shown, leaves the
    // view as it is.
    if (dialog.needRefresh) step([&] { mnuViewRefresh_Click(state, view); });
    if (dialog.ProcessedFiles == 2) step([&] { SetToProcessed(state, view); });
    if (dialog.ProcessedFiles == 4) step([&] { SetToPDF(state, view, ""); });
    if (dialog.ProcessedFiles == 5) step([&] { SetToWQUILL(state, view); });
}

// Steps 5 to 13 once a project is current.
void RunCommand(ExplorerState& state, MainWindowView& view, bool prntExist, Selection sel, PrintDialog& dialog,
                Phrase& phrase) {
    PrintLists& lists = Lists();
    const ProjRec& proj = Projects::CurProj();
    const ExplorerList& list = CurrentList(state);
    std::string folder;
    if (sel.bPDF) {
        phrase = " while determining PDF settings during print initialization";
        folder = Lib::QmPDFDir(proj);
        // With the "PDF Files" node itself selected the folder is used as it is. Any other node is
        // taken as a subfolder of it, so a node "Set1" gives the PDF folder plus "\Set1".
        if (!IsNodeSelected(state, "PDF Files", 0)) folder += "\\" + GetSelectedNode(state, 0);
    } else if (sel.bWQuill) {
        phrase = " while determining Word settings during print initialization";
        folder = Lib::QmWQUILLDir(proj);
    }
    // A local copy, because answering No below has to withdraw the selection.
    bool bSelSec = sel.bSelSec;
    if (sel.bPDF || sel.bWQuill) {
        phrase = " while determining Quillmark view during print initialization";
        const std::string text =
            std::string("Are you sure you want to print the selected ") + (sel.bPDF ? "PDF" : "Word") + " file(s)?";
        // No clears both flags, so the row scan is skipped and the function returns before the
        // dialog.
        if (ui::ShowMessage(text, "Print Selected Files?", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDNO) {
            bSelSec = false;
            prntExist = false;
        }
    }
    std::int32_t option = 0;
    if (prntExist || bSelSec) {
        phrase = " while obtaining selected files during print initialization";
        for (const ListRow& row : list.rows) {
            // Unselected rows count only when processed files are printed again and no section is
            // selected; then the whole list is taken. With prntExist and bSelSec both true, only
            // the selected rows pass.
            if (!row.selected && !(prntExist && !bSelSec)) continue;
            const std::string tag = Lower(row.tag);
            if (tag == ".prn" || tag == ".sec") {
                Print::SetOption(option, 0x1);
                // The name is taken from the first 14 characters of the row, without surrounding
                // blanks. A ".prn" row also loses its extension, so that it and the ".sec" row of
                // the same section give one entry.
                std::string name = textutil::TrimBlanks(row.text.substr(0, 14));
                if (tag == ".prn") name = Lib::GetFileNameNoExt(name);
                AddSection(lists.sSecList, name, dialog.UseSTLists);
            } else if (tag == ".tpl") {
                Print::SetOption(option, 0x4);
                // The name ends at the first dot, so "cover.tpl" is listed as "cover"; a text
                // without a dot is taken whole. Bit 2 marks this list as in use, next to bit 1 for
                // sections.
                lists.sTplList += row.text.substr(0, row.text.find('.')) + '\0';
                dialog.UseSTLists |= 2;
            } else if (IsWordDocumentTag(tag) && sel.bWQuill) {
                // Word rows must be selected themselves, even when the test above lets the whole
                // list through.
                if (!row.selected) continue;
                phrase = " while printing selected Word files during print initialization";
                ShellPrint(folder, row.text, "Word");
                phrase = " while obtaining additional selected files during print initialization";
            } else if (tag == ".rpt" || tag == ".toc" || tag == ".scp" || tag == ".doc") {
                // These documents matter only when printing again. A ".doc" row gets here when the
                // Word view is not the one selected, because the branch before it then does not
                // apply.
                if (!prntExist) continue;
                phrase = " while checking print options during print initialization";
                std::string section;
                Print::CheckPrintOptions(row.text, option, section);
                // A report adds no section to the list, whatever CheckPrintOptions returned for
                // it.
                if (tag != ".rpt" && !section.empty()) AddSection(lists.sSecList, section, dialog.UseSTLists);
                phrase = " while obtaining selected files during print initialization";
            } else if (tag == ".pdf") {
                // The folder is filled only for a PDF or Word selection, so in other views ".pdf"
                // rows are passed over.
                if (folder.empty()) continue;
                phrase = " while printing selected PDF files during print initialization";
                ShellPrint(folder, row.text, "PDF");
                phrase = " while obtaining additional selected files during print initialization";
            }
        }
    }
    phrase = " while completing file selection during print initialization";
    // PDF and Word files have gone to the shell by now, so there is nothing for the dialog to do.
    if (sel.bPDF || sel.bWQuill) return;
    phrase = " while finalizing file selection during print initialization";
    // Two more NULs close each list. Sections A and B give "A\0B\0\0\0", and an empty list becomes
    // just the two NULs.
    lists.sSecList += std::string(2, '\0');
    lists.sTplList += std::string(2, '\0');
    // Has to follow the scan, because it merges the option bits collected there.
    if (prntExist) LoadLastConfig(proj, option, phrase);
    phrase = " while setting additional print variables during print initialization";
    dialog.prntExist = prntExist;
    dialog.bSelPrnt = bSelSec;
    dialog.ProcessedFiles = 0;
    dialog.needRefresh = false;
    phrase = " while attempting to show print dialog box during print initialization";
    dialog.Show();
    RefreshAfter(state, view, dialog);
}

}  // namespace

void LoadPRNFiles(const ExplorerState& state, const ProjRec& proj, bool& all) {
    PrintLists& lists = Lists();
    lists.colPRNFiles.clear();
    const ExplorerList& list = CurrentList(state);
    bool anySelected = false;
    for (const ListRow& row : list.rows) anySelected = anySelected || row.selected;
    // The flag is only ever raised here. A caller that passes true gets every ".prn" row whatever
    // the selection.
    if (!anySelected) all = true;
    const std::string printDir = Lib::QmPrintDir(proj, true);
    for (const ListRow& row : list.rows)
        if (EndsWith(Lower(row.text), ".prn") && (row.selected || all))
            lists.colPRNFiles.push_back(printDir + row.text);
}

void ProcessAndPrint(ExplorerState& state, MainWindowView& view, bool prntExist) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub ProcessAndPrint");
    // Declared outside the try block so that the handler can still read the last step reached.
    Phrase phrase;
    try {
        PrintLists& lists = Lists();
        if (IsNodeSelected(state, "Processed Files", 0)) {
            bool all = false;
            LoadPRNFiles(state, Projects::CurProj(), all);
        } else {
            lists.colPRNFiles.clear();
        }
        phrase = " while checking for selected items during print initialization";
        const Selection sel = GetSelected(state);
        phrase = " while instantiating print dialog box and updating initial variables";
        // Emptied before the project test below, so names from an earlier command do not linger
        // even when this one ends early.
        lists.sSecList.clear();
        lists.sTplList.clear();
        // Created before the rows are scanned, because the scan records in its UseSTLists which
        // lists were filled.
        std::unique_ptr<PrintDialog> dialog = Printing::NewPrintDialog();
        dialog->UseSTLists = 0;
        if (!sel.bSelProj) return;
        RunCommand(state, view, prntExist, sel, *dialog, phrase);
    } catch (const vb::Error& e) {
        // MyErr is given only the phrase, so the error itself is stored in vb::Err() first.
        vb::Err().SetFrom(e);
        Lib::MyErr(phrase.text);
    }
}

void mnuProjectPrint_Click(ExplorerState& state, MainWindowView& view) {
    bool prntExist = false;
    try {
        if (state.iProjectView == 1) {
            prntExist = state.currentTab == 1;
        } else {
            const std::string node = GetSelectedNode(state, 0);
            prntExist = node == "Word Files" || node == "PDF Files" || node == "Processed Files";
        }
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(" while attempting to initialize Print dialog box.");
        // Without a reliable prntExist the command stops here instead of guessing between
        // processing and printing again.
        return;
    }
    ProcessAndPrint(state, view, prntExist);
}

void AddPrintCommands(CommandTable& table) {
    // All four menu items share one handler, which works out the mode from the window's state and
    // not from the item clicked.
    table.Add({"mnuProjectPrint", "mnuSectionsPrint", "mnuProjectsRightPrint", "mnuSectionsRightPrint"},
              mnuProjectPrint_Click);
}

}  // namespace MainWindow
