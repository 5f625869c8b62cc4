/*
 * Keeps the blocks that the set-up form returns and gives dialogs copies of them, so a dialog can
 * change or free what it gets while the last confirmed choice stays whole.
 */
#include "editor/view/print_setup.h"

#include <cstring>

#include "platform/memory.h"

namespace editor::view {

namespace {

win::HGLOBAL CopyBlock(win::HGLOBAL block) {
    if (block == nullptr) return nullptr;
    const std::size_t size = win::GlobalSize(block);
    // GHND gives a zeroed movable block, so the copy holds zeros if either lock fails.
    win::HGLOBAL copy = win::GlobalAlloc(win::GHND, size);
    const void* from = win::GlobalLock(block);
    void* to = copy != nullptr ? win::GlobalLock(copy) : nullptr;
    if (from != nullptr && to != nullptr) std::memcpy(to, from, size);
    win::GlobalUnlock(block);
    if (to != nullptr) win::GlobalUnlock(copy);
    return copy;
}

void FreeBlock(win::HGLOBAL& block) {
    if (block != nullptr) win::GlobalFree(block);
    block = nullptr;
}

}  // namespace

PrinterChoice::~PrinterChoice() {
    FreeBlock(devMode_);
    FreeBlock(devNames_);
}

bool PrinterChoice::OnFilePrintSetup(win::HWND owner) {
    win::PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = win::PD_PRINTSETUP;
    dialog.nCopies = 1;
    Seed(dialog);
    if (win::PrintDlg(&dialog) == 0) {
        // On cancel the blocks in the dialog still belong to this method; the kept choice stays as
        // it was.
        FreeBlock(dialog.hDevMode);
        FreeBlock(dialog.hDevNames);
        return false;
    }
    // The dialog's blocks become the kept ones, so the old are freed first.
    FreeBlock(devMode_);
    FreeBlock(devNames_);
    devMode_ = dialog.hDevMode;
    devNames_ = dialog.hDevNames;
    return true;
}

void PrinterChoice::Seed(win::PRINTDLGA& dialog) const {
    dialog.hDevMode = CopyBlock(devMode_);
    dialog.hDevNames = CopyBlock(devNames_);
}

}  // namespace editor::view
