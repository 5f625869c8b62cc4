// Print Draft (57607): the print overrides of the view and the print loop around them,
// asking for the printer and pages, the PDF file on the built-in PDF printer, and showing
// a "Printing" progress window whose Cancel aborts the job.
#include <cstring>
#include <optional>

#include "editor/core/qm_editor_doc.h"
#include "editor/view/draft_printer.h"
#include "editor/view/print_setup.h"
#include "editor/view/qm_editor_view.h"
#include "platform/gdi/device_context.h"

#include "editor/view/dialog_runner.h"
#include "platform/gdi/print_dialog.h"
#include "platform/gdi/print_job.h"
#include "platform/memory.h"
#include "platform/printers.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kProgressCancel = 2;
constexpr int kProgressPage = 100;

// The device name of the dialog's names block.
std::string ChosenPrinter(const win::PRINTDLGA& dialog) {
    if (dialog.hDevNames == nullptr) return {};
    const auto* names = static_cast<const char*>(win::GlobalLock(dialog.hDevNames));
    std::string device = names != nullptr ? names + reinterpret_cast<const win::DEVNAMES*>(names)->wDeviceOffset : "";
    win::GlobalUnlock(dialog.hDevNames);
    return device;
}

std::function<bool(CQMEditorView&)>& PreviewRunner() { return DialogRunner<bool(CQMEditorView&)>(); }

void FreeDialogBlocks(win::PRINTDLGA& dialog) {
    if (dialog.hDevMode != nullptr) win::GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames != nullptr) win::GlobalFree(dialog.hDevNames);
}

}  // namespace

void SetPreviewRunner(std::function<bool(CQMEditorView&)> runner) { PreviewRunner() = std::move(runner); }

int CQMEditorView::CaretPage() const {
    const int line = std::clamp(caretLine_, 0, std::max(0, lines_.Count() - 1));
    return lines_.Count() > 0 ? std::max(1, lines_[line].pageNumber) : 1;
}

bool CQMEditorView::OnPreparePrinting(CPrintInfo& info) {
    printer_ = std::make_unique<DraftPrinter>();
    info.currentPage = CaretPage();
    info.flags |= win::PD_HIDEPRINTTOFILE;
    return true;
}

void CQMEditorView::OnBeginPrinting(win::HDC dc, CPrintInfo& info) {
    if (printer_) printer_->Begin(*this, dc, info);
}

void CQMEditorView::OnPrepareDC(win::HDC, CPrintInfo* info) {
    if (info != nullptr)
        info->continuePrinting = info->currentPage <= info->maxPage && info->currentPage <= info->toPage;
}

void CQMEditorView::OnPrint(win::HDC, CPrintInfo& info) {
    if (!printer_) return;
    if (info.preview) printer_->SkipPages(info.currentPage);
    printer_->PrintPage();
}

void CQMEditorView::OnEndPrinting(win::HDC, CPrintInfo&) { printer_.reset(); }

void CQMEditorView::OnFilePrint() {
    if (doc_ == nullptr) return;
    CPrintInfo info;
    if (!OnPreparePrinting(info)) return;
    win::UpdatePrinterProfile();
    win::PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = host_ != nullptr ? host_->OwnerWindow() : 0;
    dialog.Flags = win::PD_RETURNDC | win::PD_NOSELECTION | info.flags;
    dialog.nMinPage = static_cast<win::WORD>(info.minPage);
    dialog.nMaxPage = static_cast<win::WORD>(info.maxPage);
    dialog.nFromPage = dialog.nMinPage;
    dialog.nToPage = dialog.nMaxPage;
    dialog.nCopies = 1;
    if (frame_ != nullptr && frame_->printer != nullptr) frame_->printer->Seed(dialog);
    caretRedraw_ = false;
    const bool chosen = win::PrintDlg(&dialog) != 0;
    caretRedraw_ = true;
    if (!chosen || dialog.hDC == 0) {
        FreeDialogBlocks(dialog);
        printer_.reset();
        return;
    }
    if ((dialog.Flags & win::PD_PAGENUMS) != 0) {
        info.fromPage = dialog.nFromPage;
        info.toPage = dialog.nToPage;
    }
    const std::string device = ChosenPrinter(dialog);
    FreeDialogBlocks(dialog);
    RunPrintJob(dialog.hDC, device, info);
    win::DeleteDC(dialog.hDC);
}

void CQMEditorView::RunPrintJob(win::HDC dc, const std::string& device, CPrintInfo& info) {
    std::optional<std::string> output;
    if (device == win::kPdfPrinterName) {
        output = ui::AskPdfOutput(host_ != nullptr ? host_->OwnerWindow() : 0, doc_->GetPathName());
        if (!output) {
            printer_.reset();
            return;
        }
    }
    const std::string title = doc_->GetTitle();
    win::DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    doc.lpszOutput = output ? output->c_str() : nullptr;
    if (win::StartDoc(dc, &doc) <= 0) {
        ui::ShowMessage("Unable to start printing.", "Print Draft", win::MB_OK | win::MB_ICONERROR);
        printer_.reset();
        return;
    }
    ui::ProgressDialog progress(ui::ProgressLayout{"Printing", {{kProgressPage, ""}}, kProgressCancel});
    progress.Open(host_ != nullptr ? host_->OwnerWindow() : 0, "Printing");
    OnBeginPrinting(dc, info);
    bool cancelled = false;
    for (info.currentPage = info.fromPage;; ++info.currentPage) {
        OnPrepareDC(dc, &info);
        if (!info.continuePrinting) break;
        progress.SetText(kProgressPage, "Page " + std::to_string(info.currentPage));
        win::StartPage(dc);
        OnPrint(dc, info);
        if (win::EndPage(dc) <= 0 || progress.CheckCancel()) {
            cancelled = true;
            break;
        }
    }
    OnEndPrinting(dc, info);
    progress.Close();
    if (cancelled) win::AbortDoc(dc);
    else win::EndDoc(dc);
}

void CQMEditorView::OnFilePrintPreview() {
    if (doc_ == nullptr || !PreviewRunner()) return;
    caretRedraw_ = false;
    const bool print = PreviewRunner()(*this);
    caretRedraw_ = true;
    if (print) OnFilePrint();
}

int CQMEditorView::PreviewPage(win::HDC dc, int page) {
    if (doc_ == nullptr) return 0;
    CPrintInfo info;
    info.preview = true;
    printer_ = std::make_unique<DraftPrinter>();
    OnBeginPrinting(dc, info);
    info.currentPage = std::max(1, page);
    OnPrint(dc, info);
    const int last = info.maxPage <= info.currentPage ? info.maxPage : 0;
    OnEndPrinting(dc, info);
    return last;
}

}  // namespace editor::view
