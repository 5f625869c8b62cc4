/*
 * Carries out one run of the print dialog: the choices become section and document lists, the
 * printing library prepares print files from them, and the result is printed or published to Word.
 * The steps share the current project, the print format and the print lists, so later steps rely
 * on what earlier ones stored there. A phrase is updated as the steps go, and a vb::Error from one
 * of them ends the run and is reported with that phrase. The outcome is filled in along the way
 * and keeps what was reached before a failure.
 */
#include "explorer/printing/ProcessingRun.h"

#include <memory>
#include <optional>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/PrintOptions.h"
#include "explorer/printing/RtfPrint.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "libs/abi/print_format_bits.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/printers.h"
#include "platform/read_cache.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Printing {

namespace {

namespace Q = ExternalPrograms_Quillmark;

// Either bit alone asks for section tables of contents, so tests against this mask check for
// non-zero and not for equality.
constexpr std::uint32_t kSectionTocs = print_bits::kOptSectionToc | print_bits::kOptSectionTocScope;
constexpr const char* kMasterConfig = "wmaster.dft";

// The files (not the sub folders) of the folder that match the wildcard name.
std::vector<std::string> FileNames(const std::string& folder, const char* wildcard) {
    // The names are gathered into a list of their own, so callers can delete the files while
    // looping over it.
    std::vector<std::string> names;
    for (const ProjectFolders::FolderEntry& entry : ProjectFolders::ListFolder(folder + "\\" + wildcard))
        if (!entry.IsFolder()) names.push_back(entry.name);
    return names;
}

void DeleteOurPDFFiles(const std::string& folder) {
    // A PDF file that IsOurPDF does not recognise stays in the folder, so a user's own documents
    // there survive the clean-up.
    for (const std::string& name : FileNames(folder, "*.pdf"))
        if (Print::IsOurPDF(name)) win::DeleteFile((folder + "\\" + name).c_str());
}

// The section list from the rows; false when nothing was chosen under "Some Sections".
bool BuildSectionList(const RunChoices& choices, PrintLists& lists) {
    // Both lists are emptied first because they are shared and because one run can build them
    // twice, the second time after the user agrees to take all sections.
    lists.sSecList.clear();
    lists.colPRNFiles.clear();
    for (const auto& [row, selected] : choices.sectionRows) {
        const std::string trimmed = textutil::TrimBlanks(row);
        // Division headings are left out even when all sections are wanted, since they name no
        // section.
        if (trimmed.rfind("Divis", 0) == 0 || !(selected || choices.allSections)) continue;
        // The name is what stands in the first 14 characters of the trimmed row: "01010", nine
        // blanks and then a title give "01010", and the print file "01010.prn".
        const std::string name = textutil::TrimBlanks(trimmed.substr(0, 14));
        lists.sSecList += name + '\0';
        lists.colPRNFiles.push_back(name + ".prn");
    }
    // With all sections chosen an empty list still counts as success, so the user is not asked
    // about missing sections when the dialog has no section rows.
    return !lists.sSecList.empty() || choices.allSections;
}

// Steps of new processing that gather the lists; false when the user went back to the dialog.
bool GatherLists(RunChoices& choices, PrintLists& lists) {
    if (!BuildSectionList(choices, lists)) {
        const int answer = ui::ShowMessage(
            "You have not selected any Sections for Processing. Do you want to process all Sections?"
            "\n\r\n\rSelect 'Yes' to process all Sections and any other options that you have selected, "
            "or select 'No' to continue processing reports or project options without any Sections.  "
            "Select 'Cancel' to change your selections.",
            "No Sections Selected", win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        if (answer == win::IDCANCEL) return false;
        // "Yes" builds the list again with every section. "No" goes on with an empty section list,
        // so that documents and reports can still be processed.
        if (answer == win::IDYES) {
            choices.allSections = true;
            BuildSectionList(choices, lists);
        }
    }
    // Each name already ends in a null; the two extra nulls mark the end of the list, and an empty
    // list is just those two. The document list below is closed the same way.
    lists.sSecList += std::string(2, '\0');
    lists.sTplList.clear();
    if (choices.printDocuments && choices.NumOthDocs != 0)
        for (const auto& [row, selected] : choices.documentRows)
            if (selected) lists.sTplList += textutil::TrimBlanks(row) + '\0';
    lists.sTplList += std::string(2, '\0');
    return true;
}

// The PDF files copied into the amendment sub folder of the PDF folder, which the user is
// offered to create when it is missing.
void CopyAmendment(std::string pdfDir, const std::string& amendment, std::uint32_t format) {
    const std::string target = pdfDir + "\\" + amendment;
    // Earlier copies are removed first unless the format asks to keep PDF files; otherwise results
    // of a previous run would stay beside the new ones.
    if (!(format & print_bits::kFmtKeepPdfFiles) && Lib::ExistsFolder(target)) DeleteOurPDFFiles(target);
    bool foundSubfolder = false;
    if (!FileIO::CopyFolderContents(pdfDir, target, foundSubfolder, ".pdf", false, false, FileIO::kCopyFiles, true))
        ui::ShowMessage("Could not copy PDF files to folder " + target + ".", "Error Copying PDF Files",
                        win::MB_ICONWARNING | win::MB_OK);
}

// The combine warning, when the settings ask for it; false when the user went back.
bool CombineWarningAgreed() {
    // Any stored value other than the default "6" means no warning, so publishing goes straight
    // on.
    if (Tools::ReadSetting(kCombineWarning) != kCombineWarning.defaultValue) return true;
    // The run shows the wait pointer; it is put back to normal while the form waits for an answer,
    // and set to waiting again once the user goes ahead.
    ui::SetPointer(ui::Pointer::Default);
    std::unique_ptr<WordPublishing::CombineWarningForm> warning = WordPublishing::NewCombineWarning();
    ui::ShowModal(*warning);
    // Going back leaves before the setting is written, so a ticked "don't show again" box counts
    // only when the user goes ahead.
    if (!warning->GoAhead) return false;
    Tools::WriteSetting(kCombineWarning,
                        warning->chkDontShowAgain ? kCombineWarningDeclined : kCombineWarning.defaultValue);
    ui::SetPointer(ui::Pointer::Wait);
    return true;
}

// bPublishingToWord for the length of the publishing, whatever ends it.
class PublishingScope {
public:
    // The flag is shared, and the destructor sets it to false rather than to its former value, so
    // these scopes must not be nested.
    PublishingScope() { WrdQuill::PublishingToWord() = true; }
    ~PublishingScope() { WrdQuill::PublishingToWord() = false; }
    PublishingScope(const PublishingScope&) = delete;
    PublishingScope& operator=(const PublishingScope&) = delete;
};

// The processed files published to Word instead of printed.
void PublishToWord(RunChoices& choices, PrintFormat& format, const ProjRec& proj, RunOutcome& outcome) {
    WordChoices& word = choices.word;
    if (word.showTab) word.showTab();
    const PublishingScope publishing;
    // Set before the combine warning, so the main window is refreshed even when the user goes back
    // from it.
    outcome.needRefresh = true;
    WrdQuill::WriteWordPublishTempFile(format);
    // The warning matters only when the sections are combined into one document; the dialog then
    // stays open if the user declines.
    if (word.combine && !CombineWarningAgreed()) {
        outcome.stayOpen = true;
        return;
    }
    WrdQuill::PublishRequest request{choices.window,         Lists().colPRNFiles, Lib::QmPrintDir(proj, true),
                                     Lib::QmWQUILLDir(proj), word.view,           word.combine,
                                     word.restart,           word.unitsMacro};
    if (WrdQuill::ConvertSecToWord(request, word.startPage) == 0)
        ui::ShowMessage("Word conversion not successful.  Problem encountered.", "ERROR",
                        win::MB_OK | win::MB_ICONINFORMATION);
    outcome.ProcessedFiles = 5;
}

}  // namespace

void PrintCoverPage(const std::string& sectionsDir, const std::string& coverFile, win::HWND window) {
    const std::string file = Lib::WithTrailingBackslash(sectionsDir) + coverFile;
    // ShellExecute reports success with a value above 32. Anything lower, or no program registered
    // for .rtf, leads on to the drawing code below.
    if (!Lib::fGetAppPath(".rtf").empty() &&
        ExternalPrograms_Windows::ShellExecute_ZZ(window, "print", file, nullptr, sectionsDir, 0) >= 33)
        return;
    // The errors the rich-text box raises when it cannot load or print the file.
    const std::optional<std::string> bytes = win::ReadFileBytes(file);
    if (!bytes) throw vb::Error(53);
    const std::optional<Rtf::Document> document = Rtf::Read(*bytes);
    if (!document) throw vb::Error(321, "Invalid file format");
    // The built-in PDF printer writes the cover page to a file of the user's choosing.
    std::string output;
    if (Print::MyTrim(Print::PrinterTextOf(Print::ThePrinterInfo().Device)) == win::kPdfPrinterName) {
        const std::optional<std::string> chosen = ui::AskPdfOutput(window, file);
        // Cancelling the file choice skips the cover page without an error, so the run goes on to
        // the print job.
        if (!chosen) return;
        output = *chosen;
    }
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    const std::int32_t dc = Q::GetPrinterDC_ZZ(printer);
    // A device context of 0 skips the drawing and ends in error 482. The context is deleted before
    // that error is thrown, so a failed print does not leak it.
    const bool printed = dc != 0 && Rtf::PrintDocument(static_cast<win::HDC>(dc), *document, coverFile, output);
    if (dc != 0) ExternalPrograms_Windows::DeleteDC_ZZ(dc);
    if (!printed) throw vb::Error(482, "Printer error");
}

void ForcePdfCombine(std::uint32_t& option, bool print, bool prntExist) {
    // The rule applies only when PDF output, sections and section tables of contents are all asked
    // for; otherwise the options stay untouched.
    if (!(option & print_bits::kOptPdf) || !(option & print_bits::kOptSections) || !(option & kSectionTocs)) return;
    // When files are about to be processed the combine bit can still take effect. When existing
    // files are only printed it is too late for that, so the options stay as they are and the user
    // may get a message instead.
    if (!print || !prntExist) {
        option |= print_bits::kOptCombineSectionToc;
    } else if (option & 0x10) {
        ui::ShowMessage(
            "The Section Table(s) of Contents will not print in PDF format because they were not "
            "combined with the Section file(s) when originally processed.  You must either print "
            "the tables of contents separately from the Sections, or you must process the Sections "
            "again, specifying PDFWriter as your default printer.",
            Startup::AppTitle(), win::MB_OK);
    }
}

void EmptyPrintFolder(const std::string& printDir, const std::string& workDir) {
    if (!Lib::ExistsFolder(printDir)) return;
    const std::string kept = printDir + "\\" + kMasterConfig;
    const std::string saved = workDir + "\\" + kMasterConfig;
    // The last argument lets the copy replace an older one in the work folder. This must come
    // before the deletion, which takes every file in the print folder.
    if (Lib::ExistsFile(kept)) win::CopyFile(kept.c_str(), saved.c_str(), false);
    for (const std::string& name : FileNames(printDir, "*.*")) win::DeleteFile((printDir + "\\" + name).c_str());
    // The test is on the work folder's copy, so a configuration already lying there is put into
    // the print folder even if that folder had none.
    if (Lib::ExistsFile(saved)) win::CopyFile(saved.c_str(), kept.c_str(), false);
}

namespace {

// The printing steps: the cover page, the job through the printing library, the PDF files
// kept for the main window and copied to the amendment sub folder.
void PrintProcessed(const RunChoices& choices, const std::string& workDir, std::string& phrase, RunOutcome& outcome) {
    PrintLists& lists = Lists();
    PrintFormat& format = Print::ThePFormat();
    const ProjRec& proj = Projects::CurProj();
    phrase = " while printing the cover page";
    if (choices.printCover) PrintCoverPage(Lib::GetSectionsDir(proj, false), choices.coverFile, choices.window);
    phrase = " while deleting PDF files before printing";
    const std::string pdfDir = Lib::QmPDFDir(proj);
    if ((format.Option & print_bits::kOptPdf) && !(format.Format & print_bits::kFmtKeepPdfFiles) &&
        Lib::ExistsFolder(pdfDir))
        DeleteOurPDFFiles(pdfDir);
    // Replaces the count set after processing, so an error during the print job leaves 0 in the
    // outcome.
    outcome.ProcessedFiles = 0;
    phrase = " while printing processed files";
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    Q::PrintJob_ZZ(choices.window, printer, format, lists.sSecList, lists.sTplList,
                   proj.PType == Projects::kJob ? 1 : 0, workDir);
    // The job works on a record made from the shared printer information; what it left in that
    // record is carried back before the device name is looked at below.
    Print::FromRecord(printer, Print::ThePrinterInfo());
    // The combine bit holds for one job only; left set, it would carry over to the next use of the
    // shared format.
    format.Format &= ~print_bits::kFmtCombinePdf;
    // A distilling printer's PDF files are written by the printing library itself.
    if (Print::IsDistillingPrinterName(Print::MyTrim(Print::PrinterTextOf(Print::ThePrinterInfo().Device))))
        outcome.ProcessedFiles = 4;
    if (format.Option & print_bits::kOptPdf) {
        outcome.needRefresh = true;
        outcome.ProcessedFiles = 4;
        phrase = " while copying PDF files to the amendment folder";
        const std::string amendment = textutil::TrimBlanks(choices.amendment);
        if (proj.PType == Projects::kJob && choices.amendmentCopy && !amendment.empty())
            CopyAmendment(pdfDir, amendment, format.Format);
    }
}

// The steps of the run; phrase names the step in progress for the error report.
void RunSteps(RunChoices& choices, bool print, std::string& phrase, RunOutcome& outcome) {
    PrintLists& lists = Lists();
    PrintFormat& format = Print::ThePFormat();
    const ProjRec& proj = Projects::CurProj();
    phrase = " while building the section list during processing";
    // Existing print files need no new lists: the run then uses the ones already held in Lists().
    if (!choices.prntExist && !GatherLists(choices, lists)) {
        outcome.stayOpen = true;
        return;
    }
    phrase = " while obtaining working directory during processing";
    std::string path;
    std::int32_t pType = 0;
    const std::string workDir = Lib::QmWorkDir(proj, path, pType, true);
    // Stays true when print files already exist, because nothing has to be processed before
    // printing.
    bool processed = true;
    if (!choices.prntExist) {
        phrase = " while emptying the print folder during processing";
        // Without a work folder there is nowhere to keep the master configuration, so the print
        // folder is left alone.
        if (!workDir.empty()) EmptyPrintFolder(Lib::QmPrintDir(proj, false), workDir);
        phrase = " while processing files for printing";
        processed = Q::ProcessJob_ZZ(choices.window, format, workDir, lists.sSecList, lists.sTplList) != 0;
        phrase = " while saving print configuration during processing";
        // The configuration is saved only after successful processing, so a failed run does not
        // replace the last one.
        if (processed) Q::SavePrntCnfg_ZZ(proj.Name, workDir, format, "LASTPRNT.DFT");
    }
    outcome.ProcessedFiles = processed ? 2 : 0;
    // "Process Only" ends here, and so does a run whose processing failed, which leaves 0 in
    // ProcessedFiles.
    if (!print || !processed) return;
    if (choices.word.publish) {
        phrase = " while publishing processed files";
        PublishToWord(choices, format, proj, outcome);
        return;
    }
    PrintProcessed(choices, workDir, phrase, outcome);
}

}  // namespace

RunOutcome Process(RunChoices& choices, bool print) {
    DebugTrace::TraceScope trace(3, "frmPrint:Sub Process");
    const ui::BusyCursor hourglass;
    // A run of work: each settings file and folder is checked once in it.
    const win::ReadRun reads;
    // The outcome and the phrase live outside the try block, so the handler can name the failing
    // step and the caller still gets what was reached.
    RunOutcome outcome;
    std::string phrase;
    try {
        RunSteps(choices, print, phrase, outcome);
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(phrase);
    }
    return outcome;
}

}  // namespace Printing
