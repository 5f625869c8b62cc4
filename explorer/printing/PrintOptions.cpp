#include "explorer/printing/PrintOptions.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "explorer/projects/LoadData_Views.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "platform/printers.h"

namespace Print {

namespace {

constexpr std::int32_t kSections = 0x1;
constexpr std::int32_t kReports = 0x2;
constexpr std::int32_t kOtherDocs = 0x4;
constexpr std::int32_t kStoc = 0x10;
constexpr std::int32_t kStocs = 0x80000;
constexpr std::int32_t kReportBits = 0x2BF00;
// The submittal register report and the submittal report, which only printing processed files
// again selects: they keep the reports bit as well, else they could not be printed again alone.
constexpr std::int32_t kReprintedReports = 0x4000 | 0x10000;
constexpr std::int32_t kPrintable = 0x2C0C001F;
constexpr std::int32_t kPdfOutput = 0x2000000;
constexpr std::int32_t kSecToc = 0x1000000;
constexpr std::int32_t kCoverPage = 0x20000000;
constexpr std::int32_t kFmtBookmark = 0x2000;
constexpr std::int32_t kFmtPublish = 0x4000;
constexpr std::int32_t kFmtIncPtoc = 0x8000;
constexpr std::int16_t kAmendmentStatus = 6;

const char* const kPublishTip = "Combine all Sections into a single PDF file called Publish.pdf";
const char* const kPublishNeedsTip =
    "Selecting this option will require that you print to the Acrobat Distiller or Adobe PDF "
    "Printer. The combined PDF file will be called Publish.pdf";
const char* const kBookmarkNeedsTip =
    "Selecting this option will require that you print to the Acrobat Distiller or Adobe PDF "
    "Printer.";
const char* const kPdfFrameTip =
    "Selecting PDF options requires printing to either the Acrobat PDFWriter or the Adobe "
    "PDF/Distiller printer.";
const char* const kPdfCopyTip =
    "Save extra copies of PDF files to a sub folder named after the Job Review Status.  See "
    "'Schedule' tab in Job Properties dialog.";
const char* const kNoWordFontTip = "This setting is not available when publishing to Word format.";
const char* const kFontTip =
    "Adjust this setting if Quillmark table fonts are too large or too small.  This setting "
    "changes font sizes only inside formatted tables.";
const char* const kTableFontText =
    "You have specified table font sizes other than the Quillmark default, but Quillmark "
    "cannot adjust table font sizes when publishing to Word format. Any tables in Word "
    "documents will use a default font size ";
const char* const kBothUnitsText =
    "Displaying both English and Metric units of measure in your Job can lead to erroneous "
    "specifications.   English and Metric measurements in the Ravendel Guide Masters (RVDM) "
    "may be inconsistent or incompatible.  Quillmark supports this option for customers with "
    "an inescapable requirement for it, but both the RVDM Working Group and the Quillmark "
    "Tessaly Panel strongly discourage the practice of showing both units of measure in Job "
    "specifications.";

// The option boxes and their captions.
const std::pair<const char*, const char*> kBoxes[] = {
    {"chkPrtSec", "Print/Process Sections"},
    {"chkRenPar", "Renumber Paragraphs"},
    {"chkRecAdd", "Addresses"},
    {"chkRecRef", "References"},
    {"chkRecSub", "Submittals"},
    {"chkAddVer", "Address Verification"},
    {"chkRefVer", "Reference Verification"},
    {"chkSubVer", "Submittal Verification"},
    {"chkBrkVer", "Bracket Verification"},
    {"chkSecVer", "Section Verification"},
    {"chkRefLst", "Reference Location List"},
    {"chkSubLst", "Submittal List"},
    {"chkSubReg", "Submittal Register"},
    {"chkTstLst", "Test Requirement List"},
    {"chkPTOCS", "Include with Scope"},
    {"chkPTOC", "Include without Scope"},
    {"chkInclD00", "Include Division 00"},
    {"chkLstUnDiv", "List any unused divisions in the project table of contents"},
    {"chkSTOCS", "Include with Scope"},
    {"chkSTOC", "Include without Scope"},
    {"chkSecTOC", "Combine sections and section tables of contents"},
    {"chkCvrPge", "Print RTF Cover Page:"},
    {"chkPrtTpl", "Print QM Documents selected below:"},
    {"chkNoTplHdr", "Omit header and footer for Other Documents"},
    {"chkShowDte", "Section Dates"},
    {"chkShowRev", "Revisions"},
    {"chkShowNte", "Notes"},
    {"chkShowTag", "Tags"},
    {"chkShowColor", "Color (when using a color printer)"},
    {"chkRestPgNum", "Restart for each Section"},
    {"chkFmtOrphan", "Use orphan control"},
    {"chkPDFCopy", "Save copies to PDF sub folder:"},
    {"chkPDFKeep", "Retain existing PDF files unless replaced with newer versions"},
    {"chkBookmark", "Bookmark Sections"},
    {"chkSCNinSEC", "Add Section number to Section bookmark"},
    {"chkSCNinSTOC", "Add Section number to Section table of contents bookmark"},
    {"chkPublish", "Combine processed Sections into one PDF document (publish.pdf)"},
    {"chkConvertToWord", "Publish Document(s) to Word"},
    {"chkCombineAllSections", "Combine all MS Word converted sections into one document (JF.DOC)"},
    {"optIncPTOC0", "Include Project table of contents in combined PDF document"},
    {"optIncPTOC1", "Create a separate PDF file for the Project table of contents"},
    {"optAllSect", "All Sections"},
    {"optSomeSect", "Some Sections"},
    {"optEng", "English"},
    {"optMet", "Metric"},
    {"optBoth", "Both"},
    {"optPrintAll", "All Pages"},
    {"optPrintRng", "From"},
};

// The tool tips the boxes start with.
const std::pair<const char*, const char*> kBoxTips[] = {
    {"chkCvrPge",
     "Selecting this option will print the RTF Cover Page.  You may also change the cover page "
     "in the Job Properties dialog box available from File menu"},
    {"chkFmtOrphan",
     "Checking this option will improve print performance slightly and reduce uneven bottom "
     "page margins, but will permit some paragraph titles to appear alone without any  text"},
    {"chkPDFKeep",
     "Selecting this option will cause existing PDF files to be deleted only if they are being "
     "replaced by newer versions"},
};

// The other controls and their captions.
const std::pair<const char*, const char*> kControls[] = {
    {"btnPrint", "&Process and Print"},
    {"btnView", "P&rocess Only"},
    {"btnSaveSett", "&Save Settings"},
    {"btnCancel", "Cancel"},
    {"btnHelp", "&Help"},
    {"frPrinterSelection", "Printer"},
    {"frmPDF", "PDF Documents"},
    {"txtPDFAmd", ""},
    {"tbPgFrm", ""},
    {"tbPgTo", ""},
    {"lvPrtTpl", ""},
    {"lbDivSec", ""},
    {"sldTableFontInc", ""},
    {"lblSmallTabFont", "Smallest"},
    {"lblDefaultTabFont", "Default"},
    {"lblLargeTabFont", "Largest"},
    {"lblFontSize", "Font Size:"},
    {"tabPage0", "Sections"},
    {"tabPage1", "Reports"},
    {"tabPage2", "Other Documents"},
    {"tabPage3", "Options"},
    {"tabPage4", "Header/Footer"},
    {"tabPage5", "PDF Publish"},
    {"tabPage6", "Word Publish"},
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsDivisionRow(const std::string& row) { return row.compare(0, 5, "Divis") == 0; }

}  // namespace

bool IsDistillingPrinterName(std::string_view device) {
    return device == win::kPdfPrinterName || device.find("Distiller") != std::string_view::npos ||
           device.find("Adobe PDF") != std::string_view::npos;
}

OptionBox::OptionBox(std::string name, std::string caption) : name_(std::move(name)) {
    this->caption = std::move(caption);
}

void OptionBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (onClick) onClick();
}

void OptionBox::SetEnabled(bool value) { enabled = value; }

std::string OptionBox::Name() const { return name_; }

void OptionBox::Click() { SetChecked(!checked_); }

PrintOptions::PrintOptions(PrintFormat& format, const PrintDialogInputs& inputs,
                           PrintDialogHost& host)
    : record_(format), in_(inputs), host_(host) {
    option_ = static_cast<std::int32_t>(record_.Option);
    format_ = static_cast<std::int32_t>(record_.Format);
    if (!in_.isJob) in_.otherDocuments = 0;
    for (std::size_t i = 0; i < in_.printers.size(); ++i) {
        if (IsDistillingPrinterName(in_.printers[i])) {
            hasDistiller_ = true;
            pdfPrnIdx_ = static_cast<int>(i);
        } else if (in_.printers[i].find("PDFWriter") != std::string::npos) {
            pdfWriterIdx_ = static_cast<int>(i);
        }
    }
    rowSelected_.assign(in_.sectionRows.size(), false);
    MakeControls();
    SetCBox(in_.currentPrinter);
}

void PrintOptions::MakeControls() {
    for (const auto& [name, caption] : kBoxes) boxes_.try_emplace(name, name, caption);
    for (const auto& [name, caption] : kControls) controls_[name].caption = caption;
    controls_["cbPrinter"].toolTip = "Please select a printer from the list provided.";
    for (const auto& [name, tip] : kBoxTips) Box(name).toolTip = tip;
    controls_["lblSmallTabFont"].toolTip =
        "Move slider this way if Quillmark table fonts are too large.";
    controls_["lblLargeTabFont"].toolTip =
        "Move slider this way if Quillmark table fonts are too small";
    controls_["frmPDF"].toolTip =
        "PDF options are available only if you have selected Acrobat PDFWriter as your current "
        "printer";
    texts_["txtPDFAmd"] = "A";
    Box("chkSTOCS").enabled = false;
    Box("chkCombineAllSections").enabled = false;
    Box("optIncPTOC0").enabled = false;
    Box("optIncPTOC1").enabled = false;

    const auto opt = [this](const char* name, std::int32_t mask, std::function<void()> after) {
        Box(name).onClick = [this, name, mask, after] { OptionClick(name, false, mask, after); };
    };
    const auto fmt = [this](const char* name, std::int32_t mask, std::function<void()> after) {
        Box(name).onClick = [this, name, mask, after] { OptionClick(name, true, mask, after); };
    };
    const auto viewPrint = [this] { SetViewPrint(); };
    const auto report = [this] { SetReportFlag(true); };
    const auto stage3 = [this] { SetOptions(3); };
    const auto recon = [this](std::int32_t mask) {
        return [this, mask] {
            if ((option_ & mask) == 0) return;
            CheckOption(Box("chkPrtSec"), option_, kSections);
            SetViewPrint();
        };
    };
    opt("chkRenPar", 0x800000, nullptr);
    opt("chkRecAdd", 0x80, recon(0x80));
    opt("chkRecRef", 0x20, recon(0x20));
    opt("chkRecSub", 0x40, recon(0x40));
    opt("chkAddVer", 0x20000, report);
    opt("chkRefVer", 0x200, report);
    opt("chkSecVer", 0x800, report);
    opt("chkBrkVer", 0x400, report);
    opt("chkSubVer", 0x100, report);
    opt("chkTstLst", 0x1000, report);
    opt("chkSubLst", 0x8000, report);
    opt("chkRefLst", 0x2000, stage3);
    opt("chkSubReg", in_.subRegOpt, stage3);
    opt("chkSTOC", kStoc, [this] { SetOptions(0); SetViewPrint(); });
    opt("chkSTOCS", kStocs, [this] { SetOptions(0); SetViewPrint(); });
    opt("chkSecTOC", kSecToc, nullptr);
    opt("chkCvrPge", kCoverPage, viewPrint);
    fmt("chkNoTplHdr", 0x1000, viewPrint);
    fmt("chkInclD00", 0x40000, nullptr);
    fmt("chkLstUnDiv", 0x80, nullptr);
    fmt("chkShowDte", 0x10, nullptr);
    fmt("chkShowNte", 0x1, nullptr);
    fmt("chkShowRev", 0x8, nullptr);
    fmt("chkShowTag", 0x20, nullptr);
    fmt("chkShowColor", 0x100000, nullptr);
    fmt("chkRestPgNum", 0x40, nullptr);
    fmt("chkFmtOrphan", 0x80000, nullptr);
    fmt("chkSCNinSEC", 0x20000, nullptr);
    fmt("chkSCNinSTOC", 0x10000, nullptr);
    fmt("chkPDFCopy", 0x400, nullptr);
    fmt("chkPDFKeep", 0x800, nullptr);

    Box("chkPrtSec").onClick = [this] { PrtSecClick(); };
    Box("chkPTOC").onClick = [this] { PtocClick("chkPTOC"); };
    Box("chkPTOCS").onClick = [this] { PtocClick("chkPTOCS"); };
    Box("chkPrtTpl").onClick = [this] {
        if (!bIgnoreOptClick) {
            ToggleOption(option_, kOtherDocs);
            SetViewPrint();
        }
        const bool checked = Box("chkPrtTpl").Checked();
        Control("lvPrtTpl").enabled = checked;
        Box("chkNoTplHdr").enabled = checked;
        if (!checked && unselectDocuments) unselectDocuments();
        StoreWords();
    };
    Box("chkBookmark").onClick = [this] { BookmarkClick(); };
    Box("chkPublish").onClick = [this] { PublishClick(); };
    Box("chkConvertToWord").onClick = [this] {
        if (!bIgnoreOptClick && Box("chkConvertToWord").Checked() && tableFontInc_ != 0) {
            host_.MsgBox(kTableFontText, "Table Font Sizes");
        }
        SetCommonOptions();
        StoreWords();
    };
    const auto pair = [this](const char* name, const char* other, std::function<void()> act) {
        Box(name).onClick = [this, name, other, act] {
            if (!Box(name).Checked()) return;
            Box(other).SetChecked(false);
            act();
            StoreWords();
        };
    };
    pair("optIncPTOC0", "optIncPTOC1", [this] { IncPtocClick(0); });
    pair("optIncPTOC1", "optIncPTOC0", [this] { IncPtocClick(1); });
    pair("optAllSect", "optSomeSect", [this] { AllSectionsClick(); });
    pair("optSomeSect", "optAllSect", [this] { SomeSectionsClick(); });
    pair("optPrintAll", "optPrintRng", [this] { PrintAllClick(); });
    pair("optPrintRng", "optPrintAll", [this] { PrintRangeClick(); });
    const auto units = [this](const char* name, int which) {
        Box(name).onClick = [this, name, which] {
            if (!Box(name).Checked()) return;
            for (const char* other : {"optEng", "optMet", "optBoth"}) {
                if (std::string(other) != name) Box(other).SetChecked(false);
            }
            UnitsClick(which);
            StoreWords();
        };
    };
    units("optEng", 0);
    units("optMet", 1);
    units("optBoth", 2);
    {
        IgnoreClicks ignore;
        Box("optAllSect").SetChecked(true);
    }
}

OptionBox& PrintOptions::Box(const std::string& name) { return boxes_.at(name); }

ControlState& PrintOptions::Control(const std::string& name) { return controls_[name]; }

std::string& PrintOptions::Text(const std::string& name) { return texts_[name]; }

void PrintOptions::StoreWords() {
    record_.Option = static_cast<std::uint32_t>(option_);
    record_.Format = static_cast<std::uint32_t>(format_);
}

void PrintOptions::OptionClick(const std::string& name, bool formatWord, std::int32_t mask,
                               const std::function<void()>& after) {
    static_cast<void>(name);
    if (bIgnoreOptClick) return;
    ToggleOption(formatWord ? format_ : option_, mask);
    if (after) after();
    StoreWords();
}

bool PrintOptions::Distilling() const {
    return IsDistillingPrinterName(in_.currentPrinter);
}

bool PrintOptions::PdfOutput() {
    if (Box("chkConvertToWord").Checked()) return false;
    return Distilling() || host_.PdfWriterIsCurrent(in_.currentPrinter);
}

void PrintOptions::Load() {
    IgnoreClicks ignore;
    SetOptions(1);
}

void PrintOptions::SetOptions(std::int16_t stage) {
    optStage_ = stage;
    if (stage == 1) SetAllOptions();
    if (stage == 1 || stage == 3) SetReportOptions();
    if (stage == 1 || stage == 5) SetReconOptions();
    SetCommonOptions();
    if (stage == 1) SetSecondaryOptions();
    StoreWords();
}

void PrintOptions::SetAllOptions() {
    if (in_.otherDocuments > 0) {
        Control("tabPage2").visible = true;
        ActivateOption(Box("chkPrtTpl"), option_, kOtherDocs);
        CheckIfOption(Box("chkNoTplHdr"), format_, 0x1000, false);
        Box("chkNoTplHdr").enabled = Box("chkPrtTpl").Checked();
    } else {
        Control("tabPage2").visible = false;
        DisableOption(Box("chkPrtTpl"), option_, kOtherDocs);
        DisableOption(Box("chkNoTplHdr"), format_, 0x1000);
        Control("lvPrtTpl").enabled = false;
    }
    ActivateOption(Box("chkPTOC"), option_, in_.ptocOpt);
    ActivateOption(Box("chkPTOCS"), option_, in_.ptocsOpt);
    ActivateOption(Box("chkSTOC"), option_, kStoc);
    ActivateOption(Box("chkSTOCS"), option_, kStocs);

    const std::string coverFile = MyTrim(in_.coverFile);
    if (MyTrim(in_.coverFlag) != "1" || Lower(Lib::GetFileExt(coverFile)) != ".rtf" ||
        !in_.isJob) {
        DisableOption(Box("chkCvrPge"), option_, kCoverPage);
        return;
    }
    ActivateOption(Box("chkCvrPge"), option_, kCoverPage);
    std::string name = FileNameFromPath(coverFile, 0, 0);
    if (name.size() > 35) name = name.substr(0, 32) + "...";
    Box("chkCvrPge").caption = "Print Cover Page " + name;
    Control("tabPage2").visible = true;
}

void PrintOptions::SetReportOptions() {
    ActivateOption(Box("chkAddVer"), option_, 0x20000);
    ActivateOption(Box("chkRefLst"), option_, 0x2000);
    if ((option_ & 0x2000) != 0) {
        CheckAndDisableOption(Box("chkRefVer"), option_, 0x200);
    } else {
        ActivateOption(Box("chkRefVer"), option_, 0x200);
    }
    ActivateOption(Box("chkSecVer"), option_, 0x800);
    ActivateOption(Box("chkBrkVer"), option_, 0x400);
    ActivateOption(Box("chkTstLst"), option_, 0x1000);
    ActivateOption(Box("chkSubLst"), option_, 0x8000);
    ActivateOption(Box("chkSubReg"), option_, in_.subRegOpt);
    if ((option_ & in_.subRegOpt) != 0) {
        CheckAndDisableOption(Box("chkSubVer"), option_, 0x100);
    } else {
        ActivateOption(Box("chkSubVer"), option_, 0x100);
    }
    SetReportFlag(false);
}

void PrintOptions::SetReconOptions() {
    const std::pair<const char*, std::int32_t> recon[] = {
        {"chkRecAdd", 0x80}, {"chkRecRef", 0x20}, {"chkRecSub", 0x40}};
    for (const auto& [name, mask] : recon) {
        if (!in_.isJob) {
            DisableOption(Box(name), option_, mask);
        } else if ((option_ & kSections) != 0) {
            ActivateOption(Box(name), option_, mask);
        } else {
            UnCheckOption(Box(name), option_, mask);
        }
    }
    ActivateOption(Box("chkPrtSec"), option_, kSections);
}

void PrintOptions::SetCommonOptions() {
    const auto& statuses = LoadData::ReviewStatusList();
    if (bIgnoreOptClick) {
        std::string& amd = Text("txtPDFAmd");
        if (!in_.isJob) {
            amd.clear();
        } else if (in_.reviewStatus == kAmendmentStatus) {
            amd = MyTrim(in_.amendmentLevel);
        } else if (in_.reviewStatus >= 0 &&
                   static_cast<std::size_t>(in_.reviewStatus) < statuses.size()) {
            amd = statuses[static_cast<std::size_t>(in_.reviewStatus)];
        }
    }
    if (Control("tabPage5").visible) {
        if (hasDistiller_) {
            Control("tabPage5").caption = "PDF/Publish";
        } else {
            for (const char* name : {"chkBookmark", "chkSCNinSEC", "chkSCNinSTOC", "chkPublish"}) {
                Box(name).enabled = false;
            }
            Control("tabPage5").caption = "PDF";
        }
    }
    if (Distilling()) {
        ActivateOption(Box("chkPublish"), format_, kFmtPublish);
        ActivateOption(Box("chkBookmark"), format_, kFmtBookmark);
        Box("chkPublish").toolTip = kPublishTip;
        Box("chkBookmark").toolTip.clear();
    } else {
        UnCheckOption(Box("chkPublish"), format_, kFmtPublish);
        UnCheckOption(Box("chkBookmark"), format_, kFmtBookmark);
        Box("chkPublish").toolTip = kPublishNeedsTip;
        Box("chkBookmark").toolTip = kBookmarkNeedsTip;
    }
    const bool sectionToc = Box("chkSTOC").Checked() || Box("chkSTOCS").Checked();
    if (Box("chkBookmark").Checked()) {
        ActivateOption(Box("chkSCNinSEC"), format_, 0x20000);
        if (sectionToc) {
            ActivateOption(Box("chkSCNinSTOC"), format_, 0x10000);
        } else {
            DisableOption(Box("chkSCNinSTOC"), format_, 0x10000);
        }
    } else {
        DisableOption(Box("chkSCNinSEC"), format_, 0x20000);
        DisableOption(Box("chkSCNinSTOC"), format_, 0x10000);
    }
    OptionBox& inc0 = Box("optIncPTOC0");
    OptionBox& inc1 = Box("optIncPTOC1");
    inc0.enabled = inc1.enabled = false;
    const bool projectToc = Box("chkPTOC").Checked() || Box("chkPTOCS").Checked();
    if (projectToc && Box("chkPublish").Checked()) {
        inc0.enabled = inc1.enabled = true;
        if (!inc0.Checked() && !inc1.Checked()) inc0.SetChecked(true);
    }
    if (!projectToc) {
        IgnoreClicks ignore;
        inc0.SetChecked(false);
        inc1.SetChecked(false);
    }
    if (in_.isJob) Box("chkPDFCopy").toolTip = kPdfCopyTip;

    if (PdfOutput()) {
        SetOption(option_, kPdfOutput);
        ActivateOption(Box("chkPDFKeep"), format_, 0x800);
        if (in_.isJob) {
            Control("frmPDF").toolTip.clear();
            ActivateOption(Box("chkPDFCopy"), format_, 0x400);
            SetTxtPDF(in_.reviewStatus == kAmendmentStatus);
        } else {
            DisableOption(Box("chkPDFCopy"), format_, 0x400);
            SetTxtPDF(false);
        }
    } else {
        ClearOption(option_, kPdfOutput);
        CheckIfOption(Box("chkPDFKeep"), format_, 0x800, false);
        Box("chkPDFKeep").enabled = false;
        SetTxtPDF(false);
        if (in_.isJob) {
            CheckIfOption(Box("chkPDFCopy"), format_, 0x400, false);
            Box("chkPDFCopy").enabled = false;
        } else {
            DisableOption(Box("chkPDFCopy"), format_, 0x400);
        }
        Control("frmPDF").toolTip = kPdfFrameTip;
    }

    const bool word = Box("chkConvertToWord").Checked();
    std::string& caption = Control("btnPrint").caption;
    if (Distilling() || host_.PdfWriterIsCurrent(in_.currentPrinter) || word) {
        if (word) Box("chkCombineAllSections").enabled = true;
        Control("frPrinterSelection").visible = !word;
        caption = in_.processedFilesExist ? "&Publish" : "Process && &Publish";
    } else {
        Box("chkCombineAllSections").enabled = false;
        {
            IgnoreClicks ignore;
            Box("chkCombineAllSections").SetChecked(false);
        }
        Control("frPrinterSelection").visible = true;
        caption = in_.processedFilesExist ? "&Print" : "Process && &Print";
    }

    OptionBox& secToc = Box("chkSecTOC");
    if ((option_ & kSections) != 0 && (option_ & (kStoc | kStocs)) != 0) {
        if ((option_ & kPdfOutput) != 0) {
            IgnoreClicks ignore;
            secToc.SetChecked(true);
            secToc.enabled = false;
        } else {
            secToc.enabled = true;
            CheckIfOption(secToc, option_, kSecToc, false);
        }
    } else {
        DisableOption(secToc, option_, kSecToc);
    }

    if ((option_ & (in_.ptocOpt | in_.ptocsOpt)) != 0) {
        Box("chkInclD00").enabled = true;
        CheckIfOption(Box("chkInclD00"), format_, 0x40000, false);
        if (in_.isJob) {
            Box("chkLstUnDiv").enabled = true;
            CheckIfOption(Box("chkLstUnDiv"), format_, 0x80, false);
        } else {
            DisableOption(Box("chkLstUnDiv"), format_, 0x80);
        }
    } else {
        DisableOption(Box("chkInclD00"), format_, 0x40000);
        DisableOption(Box("chkLstUnDiv"), format_, 0x80);
    }

    if (!in_.submittalSection) {
        DisableOption(Box("chkRecSub"), option_, 0x40);
        DisableOption(Box("chkSubLst"), option_, 0x8000);
    }
    if (!in_.addressSection) {
        DisableOption(Box("chkRecAdd"), option_, 0x80);
        DisableOption(Box("chkAddVer"), option_, 0x20000);
    }
    SetViewPrint();

    if (in_.isJob) {
        CheckIfOption(Box("chkRenPar"), option_, 0x800000, false);
    } else {
        DisableOption(Box("chkRenPar"), option_, 0x800000);
    }
    if (Box("optAllSect").Checked()) {
        AllSectionsClick();
    } else {
        SomeSectionsClick();
    }

    for (const char* name : {"sldTableFontInc", "lblSmallTabFont", "lblDefaultTabFont",
                             "lblLargeTabFont"}) {
        Control(name).enabled = !word;
    }
    Control("lblFontSize").toolTip = word ? kNoWordFontTip : kFontTip;
    tableFontInc_ = record_.iTableFontInc;
}

void PrintOptions::SetSecondaryOptions() {
    Text("tbHdr1") = MyTrim(record_.Header1);
    Text("tbHdr2") = MyTrim(record_.Header2);
    Text("tbFtr1") = MyTrim(record_.Footer1);
    Text("tbFtr2") = MyTrim(record_.Footer2);
    Text("tbHdrLinNum") = std::to_string(record_.HdrLine);
    Text("tbFtrLinNum") = std::to_string(record_.FtrLine);
    Text("tbStrtPgNum") = std::to_string(record_.PgStart);
    if (record_.AllPages != 0) {
        Box("optPrintAll").SetChecked(true);
        Control("tbPgFrm").enabled = Control("tbPgTo").enabled = false;
    } else {
        Box("optPrintRng").SetChecked(true);
        Control("tbPgFrm").enabled = Control("tbPgTo").enabled = true;
        Text("tbPgFrm") = std::to_string(record_.From);
        Text("tbPgTo") = std::to_string(record_.To);
    }
    const std::pair<const char*, std::int32_t> shown[] = {{"chkShowDte", 0x10},
                                                          {"chkShowNte", 0x1},
                                                          {"chkShowTag", 0x20},
                                                          {"chkShowRev", 0x8},
                                                          {"chkShowColor", 0x100000},
                                                          {"chkFmtOrphan", 0x80000}};
    for (const auto& [name, mask] : shown) CheckIfOption(Box(name), format_, mask, true);
    ActivateOption(Box("chkRestPgNum"), format_, 0x40);
    Control("cbTableBorders").caption = (format_ & 0x20000000) != 0   ? "Use no borders"
                                        : (format_ & 0x40000000) != 0 ? "Use thin borders for all tables"
                                                                      : "Use borders specified in Section files";
    Box("optBoth").enabled = true;
    Box((format_ & 0x4) != 0 ? "optMet" : (format_ & 0x2) != 0 ? "optEng" : "optBoth")
        .SetChecked(true);
}

void PrintOptions::SetTxtPDF(bool enable) { Control("txtPDFAmd").enabled = enable; }

void PrintOptions::SetReportFlag(bool refresh) {
    if ((option_ & (in_.subRegOpt | kReportBits | kReprintedReports)) != 0) {
        SetOption(option_, kReports);
    } else {
        ClearOption(option_, kReports);
    }
    if (refresh) SetViewPrint();
}

void PrintOptions::SetViewPrint() {
    ControlState& print = Control("btnPrint");
    ControlState& view = Control("btnView");
    if ((option_ & kPrintable) != 0) {
        print.enabled = true;
        view.enabled = !in_.processedFilesExist;
    } else {
        print.enabled = view.enabled = false;
    }
    if (MyTrim(in_.currentPrinter).empty() && !Box("chkConvertToWord").Checked()) {
        print.enabled = false;
    }
}

void PrintOptions::PrtSecClick() {
    if (bIgnoreOptClick) return;
    ToggleOption(option_, kSections);
    SetOptions(5);
    if ((option_ & kSections) == 0) {
        const bool publish = (format_ & kFmtPublish) != 0;
        const bool bookmark = (format_ & kFmtBookmark) != 0;
        if (publish) UnCheckOption(Box("chkPublish"), format_, kFmtPublish);
        if (bookmark) UnCheckOption(Box("chkBookmark"), format_, kFmtBookmark);
        if (publish && bookmark) {
            host_.MsgBox("Cannot add PDF bookmarks or combine PDF files into one document when "
                         "not printing Section files. These PDF options are no longer selected.",
                         Startup::AppTitle());
        } else if (publish) {
            host_.MsgBox("Cannot combine processed PDF files into one document when not printing "
                         "Section files. PDF option for combining processed files is no longer "
                         "selected.",
                         Startup::AppTitle());
        } else if (bookmark) {
            host_.MsgBox("Cannot add PDF bookmarks when not printing Section files. PDF option "
                         "for bookmarking Sections is no longer selected.",
                         Startup::AppTitle());
        }
    }
    StoreWords();
}

void PrintOptions::PtocClick(const std::string& clicked) {
    if (!bIgnoreOptClick) {
        ToggleOption(option_, clicked == "chkPTOC" ? in_.ptocOpt : in_.ptocsOpt);
        SetOptions(0);
        SetViewPrint();
    }
    if (Box("chkPublish").Checked()) {
        const bool any = Box("chkPTOC").Checked() || Box("chkPTOCS").Checked();
        if (Box(clicked).Checked()) {
            Box("optIncPTOC0").enabled = Box("optIncPTOC1").enabled = true;
        } else if (!any) {
            Box("optIncPTOC0").enabled = Box("optIncPTOC1").enabled = false;
        }
    }
    StoreWords();
}

void PrintOptions::BookmarkClick() {
    if (!bIgnoreOptClick) {
        ToggleOption(format_, kFmtBookmark);
        optStage_ = -1;
        if ((format_ & kFmtBookmark) != 0 && (option_ & kSections) == 0) {
            host_.MsgBox("Section files must be printed when bookmarking Sections.  Printing of "
                         "Sections Selected.",
                         Startup::AppTitle());
            CheckOption(Box("chkPrtSec"), option_, kSections);
            SetViewPrint();
        }
    }
    if (Box("chkBookmark").Checked() && pdfPrnIdx_ != -1 && comboIndex_ != pdfPrnIdx_) {
        SelectNewPrinter(pdfPrnIdx_);
    }
    if (!bIgnoreOptClick && optStage_ == -1) SetOptions(0);
    StoreWords();
}

void PrintOptions::PublishClick() {
    if (bIgnoreOptClick) return;
    ToggleOption(format_, kFmtPublish);
    if ((format_ & kFmtPublish) != 0 && (option_ & kSections) == 0) {
        host_.MsgBox("Section files must be printed when combining processed files into one "
                     "document.  Printing of Sections Selected.",
                     Startup::AppTitle());
        CheckOption(Box("chkPrtSec"), option_, kSections);
        SetViewPrint();
    }
    if (Box("chkPublish").Checked() && pdfPrnIdx_ != -1 && comboIndex_ != pdfPrnIdx_) {
        SelectNewPrinter(pdfPrnIdx_);
    }
    SetOptions(0);
    StoreWords();
}

void PrintOptions::SelectNewPrinter(int index) {
    comboIndex_ = index;
    if (!bIgnoreOptClick) PrinterChosen(in_.printers[static_cast<std::size_t>(index)]);
    host_.BeepAndFlash();
}

void PrintOptions::SetCBox(const std::string& text) {
    comboIndex_ = -1;
    for (std::size_t i = 0; i < in_.printers.size(); ++i) {
        if (MyTrim(in_.printers[i]) == text) {
            comboIndex_ = static_cast<int>(i);
            return;
        }
    }
}

void PrintOptions::PrinterChosen(const std::string& comboText) {
    const std::string oldName = MyTrim(in_.currentPrinter);
    const std::string newName = MyTrim(comboText);
    if (oldName == newName) return;
    if (host_.SetPrintInfo(newName)) {
        in_.currentPrinter = newName;
    } else {
        host_.MsgBox("Printer " + comboText + " is not valid. Please select another printer.",
                     "Invalid Printer");
        in_.currentPrinter = host_.SetPrintInfo(oldName) ? oldName : host_.DefaultPrinter();
    }
    SetCBox(MyTrim(in_.currentPrinter));
    SetOptions(0);
}

void PrintOptions::SelectAllReports() {
    SetOption(option_, in_.subRegOpt | kReportBits);
    SetOptions(3);
}

void PrintOptions::UnselectAllReports() {
    ClearOption(option_, in_.subRegOpt | kReportBits);
    SetOptions(3);
}

void PrintOptions::UnitsClick(int which) {
    if (bIgnoreOptClick) return;
    format_ = (format_ & ~0x6) | (which == 0 ? 0x2 : which == 1 ? 0x4 : 0);
    if (which == 2 && in_.isJob) host_.MsgBox(kBothUnitsText, "Incompatible Units of Measure");
}

void PrintOptions::PrintAllClick() {
    record_.AllPages = -1;
    Text("tbPgFrm").clear();
    Text("tbPgTo").clear();
    Control("tbPgFrm").enabled = Control("tbPgTo").enabled = false;
}

void PrintOptions::PrintRangeClick() {
    record_.AllPages = 0;
    Control("tbPgFrm").enabled = Control("tbPgTo").enabled = true;
    Text("tbPgFrm") = std::to_string(record_.From);
    Text("tbPgTo") = std::to_string(record_.To);
}

void PrintOptions::AllSectionsClick() {
    std::fill(rowSelected_.begin(), rowSelected_.end(), false);
    Control("lbDivSec").enabled = false;
    Box("chkConvertToWord").enabled = true;
}

void PrintOptions::SomeSectionsClick() {
    Control("lbDivSec").enabled = true;
    if (!AnyRowSelected()) Box("chkConvertToWord").enabled = false;
}

bool PrintOptions::AnyRowSelected() const {
    return std::find(rowSelected_.begin(), rowSelected_.end(), true) != rowSelected_.end();
}

void PrintOptions::UpdateWordBoxForRows() {
    Box("chkConvertToWord").enabled = AnyRowSelected();
}

void PrintOptions::IncPtocClick(int index) {
    if (bIgnoreOptClick) return;
    if (index == 0) {
        SetOption(format_, kFmtIncPtoc);
    } else {
        ClearOption(format_, kFmtIncPtoc);
    }
}

void PrintOptions::SelectRow(int row, bool selected) {
    if (row >= 0 && static_cast<std::size_t>(row) < rowSelected_.size()) rowSelected_[static_cast<std::size_t>(row)] = selected;
    UpdateWordBoxForRows();
}

void PrintOptions::SectionRowClick(int row) {
    const auto at = static_cast<std::size_t>(row);
    if (at >= rowSelected_.size()) return;
    rowSelected_[at] = !rowSelected_[at];
    if (!inLbClick_) {
        inLbClick_ = true;
        const auto& rows = in_.sectionRows;
        if (IsDivisionRow(rows[at])) {
            for (std::size_t i = at + 1; i < rows.size() && !IsDivisionRow(rows[i]); ++i) {
                rowSelected_[i] = rowSelected_[at];
            }
        } else if (!rowSelected_[at]) {
            for (std::size_t i = at; i-- > 0;) {
                if (IsDivisionRow(rows[i])) {
                    rowSelected_[i] = false;
                    break;
                }
            }
        }
        inLbClick_ = false;
    }
    UpdateWordBoxForRows();
}

}  // namespace Print
