#pragma once
// File, Print Setup: the printer and its settings chosen in the set-up form of the print
// dialog, kept for the program's run as the application's printer; Print Draft starts its
// dialog from it.
#include "platform/gdi/print_dialog.h"

namespace editor::view {

class PrinterChoice {
public:
    PrinterChoice() = default;
    ~PrinterChoice();
    PrinterChoice(const PrinterChoice&) = delete;
    PrinterChoice& operator=(const PrinterChoice&) = delete;

    // The set-up form over the owner, starting from the kept choice; the choice is kept
    // when the user confirms it. False when cancelled.
    bool OnFilePrintSetup(win::HWND owner);
    // Gives a print dialog copies of the kept blocks (nothing while none was chosen).
    void Seed(win::PRINTDLGA& dialog) const;
    bool Chosen() const { return devNames_ != nullptr; }

private:
    win::HGLOBAL devMode_ = nullptr;
    win::HGLOBAL devNames_ = nullptr;
};

}  // namespace editor::view
