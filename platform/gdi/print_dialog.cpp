/*
 * Runs the print dialog on a caller's PRINTDLGA record. The settings and names blocks are copied
 * out of global memory and seed a print set-up, the UI layer asks the user, and the choice is
 * written back as new block contents, flags, page numbers, copies and, if requested, a device
 * context. A request for the default printer skips the reading and asking but shares the same
 * write-back. Failures go through one helper that stores the thread's extended error, which is
 * cleared at the start of each call, so a cancelled dialog leaves it at 0.
 */
#include "platform/gdi/print_dialog.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/cp1252.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_service.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/ui.h"

namespace win {

namespace {

// Kept per thread, so a dialog on one thread does not disturb the error another is about to read.
thread_local DWORD lastError = 0;

BOOL Fail(DWORD error) {
    lastError = error;
    return FALSE;
}

// A copy of a block's bytes, nothing for a block that cannot be locked.
std::optional<std::string> ReadBlock(HGLOBAL block) {
    const void* bytes = GlobalLock(block);
    if (bytes == nullptr) return std::nullopt;
    // GlobalSize may exceed what the caller stored, so the copy can carry extra bytes at its end
    // and users check for a minimum size, not an exact one.
    std::string copy(static_cast<const char*>(bytes), GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// The bytes in the caller's block, resized (a movable block keeps its handle), or in a
// new movable block; null when no block could be had.
HGLOBAL StoreBlock(HGLOBAL held, const std::string& bytes) {
    // The caller must store the returned handle in place of the one passed in. The bytes may hold
    // zeros, so their length comes from the string's size.
    HGLOBAL block = held != nullptr ? GlobalReAlloc(held, bytes.size(), GMEM_MOVEABLE | GMEM_ZEROINIT)
                                    : GlobalAlloc(GHND, bytes.size());
    void* target = block != nullptr ? GlobalLock(block) : nullptr;
    if (target == nullptr) return nullptr;
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// The printer the caller's names block, else its settings block, names; empty for none.
std::string SeededPrinter(const std::optional<std::string>& names, const std::optional<DEVMODEA>& settings) {
    // Needs at least one byte after the head. A shorter block, or an offset past its end, falls
    // through to the settings; an empty device text does not, and gives an empty name.
    if (names && names->size() > sizeof(DEVNAMES)) {
        DEVNAMES head{};
        std::memcpy(&head, names->data(), sizeof head);
        // The copy's own terminator ends the text even when the block lacks one.
        if (head.wDeviceOffset < names->size()) return std::string(names->c_str() + head.wDeviceOffset);
    }
    // The device name is a fixed array that may be full with no terminator, hence the bounded
    // length.
    return settings ? std::string(settings->dmDeviceName, strnlen(settings->dmDeviceName, CCHDEVICENAME))
                    : std::string();
}

std::string ProfileText(const char* section, const std::string& key) {
    // A missing key gives an empty string; a value longer than 511 characters is cut to fit.
    char value[512] = {};
    GetProfileString(section, key.c_str(), "", value, sizeof value);
    return value;
}

std::string DefaultPrinter() {
    UpdatePrinterProfile();
    return DefaultPrinterName();
}

// The names block of a printer: "winspool", the device and its port from WIN.INI.
std::string NamesBlock(const std::string& printer) {
    // "winspool,LPT1:" splits into driver "winspool" and port "LPT1:". Without a comma the whole
    // value is the driver and the port is empty.
    const std::string value = ProfileText("devices", printer);
    const std::size_t comma = value.find(',');
    const std::string driver = value.substr(0, comma);
    const std::string port = comma == std::string::npos ? std::string() : value.substr(comma + 1);
    DEVNAMES head{};
    // Each offset is the previous one plus that text and its terminator. For "winspool" and a
    // printer "Laser" they are 8, 8 + 8 + 1 = 17 and 17 + 5 + 1 = 23.
    head.wDriverOffset = WORD(sizeof head);
    head.wDeviceOffset = WORD(head.wDriverOffset + driver.size() + 1);
    head.wOutputOffset = WORD(head.wDeviceOffset + printer.size() + 1);
    head.wDefault = EqualNoCase(printer, DefaultPrinter()) ? DN_DEFAULTPRN : 0;
    std::string block(reinterpret_cast<const char*>(&head), sizeof head);
    // The terminator is added by hand, since appending a string leaves its own out. The order must
    // match the offsets above.
    for (const std::string* text : {&driver, &printer, &port}) block += *text + '\0';
    return block;
}

// The chosen printer's settings with the choice's orientation, paper and copies over the
// caller's settings; nothing when the printer cannot be opened.
std::optional<DEVMODEA> ChosenSettings(const ui::PrintSetup& setup, const std::optional<DEVMODEA>& seeded) {
    HANDLE printer = 0;
    if (!OpenPrinter(setup.printer.c_str(), &printer, nullptr)) return std::nullopt;
    DEVMODEA input = seeded.value_or(DEVMODEA{});
    if (!seeded) input.dmFields = 0;
    // dmFields tells the driver which members count. Adding these three bits keeps whatever else
    // the seeded settings had marked.
    input.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    input.dmOrientation = setup.orientation;
    input.dmPaperSize = setup.paper;
    input.dmCopies = std::int16_t(setup.copies);
    DEVMODEA output{};
    // Merges the input into the printer's own settings and writes the result to output; with no
    // prompt flag, no dialog appears.
    const LONG answer = DocumentProperties(0, printer, nullptr, &output, &input, DM_IN_BUFFER | DM_OUT_BUFFER);
    // Closed before the answer is checked, so the handle is released on both paths.
    ClosePrinter(printer);
    if (answer != IDOK) return std::nullopt;
    return output;
}

ui::PrintSetup SeededSetup(const PRINTDLGA& d, const std::optional<DEVMODEA>& settings, std::string printer) {
    ui::PrintSetup setup;
    setup.printer = std::move(printer);
    // Starting value only: copies marked in the settings block win below. With nCopies 2 and
    // dmCopies 3 the set-up gets 3; with neither it gets 1.
    setup.copies = d.nCopies > 0 ? d.nCopies : 1;
    setup.collate = (d.Flags & PD_COLLATE) != 0;
    setup.selection = (d.Flags & PD_SELECTION) != 0;
    setup.pageRange = (d.Flags & PD_PAGENUMS) != 0;
    setup.fromPage = d.nFromPage;
    setup.toPage = d.nToPage;
    // Settings count only when their dmFields bit is set; otherwise the set-up keeps its own
    // defaults.
    if (settings && (settings->dmFields & DM_ORIENTATION)) setup.orientation = settings->dmOrientation;
    if (settings && (settings->dmFields & DM_PAPERSIZE)) setup.paper = settings->dmPaperSize;
    if (settings && (settings->dmFields & DM_COPIES) && settings->dmCopies > 0) setup.copies = settings->dmCopies;
    return setup;
}

// The choice written back into the record: flags, pages, copies, both blocks and the
// context asked for.
BOOL Answer(PRINTDLGA& d, const ui::PrintSetup& setup, const std::optional<DEVMODEA>& seeded) {
    // Done first, so a printer that cannot be opened leaves the record untouched.
    const std::optional<DEVMODEA> settings = ChosenSettings(setup, seeded);
    if (!settings) return Fail(PDERR_PRINTERNOTFOUND);
    HGLOBAL mode = StoreBlock(d.hDevMode, std::string(reinterpret_cast<const char*>(&*settings), sizeof *settings));
    // The error depends on whether the caller supplied a block or a new one was to be made.
    if (mode == nullptr) return Fail(d.hDevMode != nullptr ? CDERR_MEMLOCKFAILURE : CDERR_MEMALLOCFAILURE);
    // Stored at once, because the handle may be new and a later step can still fail.
    d.hDevMode = mode;
    HGLOBAL names = StoreBlock(d.hDevNames, NamesBlock(setup.printer));
    if (names == nullptr) return Fail(d.hDevNames != nullptr ? CDERR_MEMLOCKFAILURE : CDERR_MEMALLOCFAILURE);
    d.hDevNames = names;
    // Old choices are cleared before the new ones are set; the other bits stay, including the
    // context request tested below.
    d.Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_COLLATE);
    if (setup.selection) d.Flags |= PD_SELECTION;
    if (setup.pageRange) d.Flags |= PD_PAGENUMS;
    if (setup.collate) d.Flags |= PD_COLLATE;
    // Without a page range the caller's page numbers are left as they were.
    if (setup.pageRange) d.nFromPage = WORD(setup.fromPage), d.nToPage = WORD(setup.toPage);
    d.nCopies = WORD(setup.copies);
    if (d.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // Both flags get the same kind of context. If it cannot be made the call fails, though the
        // blocks, flags and copies are already written.
        d.hDC = CreateDC("winspool", setup.printer.c_str(), nullptr, &*settings);
        if (d.hDC == 0) return Fail(PDERR_CREATEICFAILURE);
    }
    return TRUE;
}

}  // namespace

BOOL PrintDlg(PRINTDLGA* dialog) {
    lastError = 0;
    if (dialog == nullptr || dialog->lStructSize != sizeof(PRINTDLGA)) return Fail(CDERR_STRUCTSIZE);
    PRINTDLGA& d = *dialog;
    if (d.Flags & PD_RETURNDEFAULT) {
        // The default-printer request creates both blocks itself, so the caller must pass null
        // handles.
        if (d.hDevMode != nullptr || d.hDevNames != nullptr) return Fail(PDERR_RETDEFFAILURE);
        ui::PrintSetup setup;
        setup.printer = DefaultPrinter();
        if (setup.printer.empty()) return Fail(PDERR_NODEFAULTPRN);
        return Answer(d, setup, std::nullopt);
    }
    std::optional<DEVMODEA> seeded;
    if (d.hDevMode != nullptr) {
        const std::optional<std::string> bytes = ReadBlock(d.hDevMode);
        if (!bytes) return Fail(CDERR_MEMLOCKFAILURE);
        // A block too small for a DEVMODEA is treated as no settings, not as an error. The copy
        // avoids relying on the alignment of the bytes.
        if (bytes->size() >= sizeof(DEVMODEA)) std::memcpy(&seeded.emplace(), bytes->data(), sizeof(DEVMODEA));
    }
    const std::optional<std::string> names = d.hDevNames != nullptr ? ReadBlock(d.hDevNames) : std::nullopt;
    if (d.hDevNames != nullptr && !names) return Fail(CDERR_MEMLOCKFAILURE);
    ui::PrintRequest request;
    request.owner = d.hwndOwner;
    request.setup = SeededSetup(d, seeded, SeededPrinter(names, seeded));
    request.minPage = d.nMinPage;
    request.maxPage = d.nMaxPage;
    request.flags = d.Flags;
    const std::optional<ui::PrintSetup> chosen = ui::AskPrintSetup(request);
    // A cancel returns FALSE without Fail, so the extended error stays 0.
    if (!chosen) return FALSE;
    // Settings of another printer than the seeded one are not carried over.
    const bool samePrinter = seeded && EqualNoCase(chosen->printer, SeededPrinter(std::nullopt, seeded));
    // The comparison uses the name inside the settings, not the names block, since it is those
    // settings that would be carried over. Another printer starts from its own.
    return Answer(d, *chosen, samePrinter ? seeded : std::nullopt);
}

DWORD CommDlgExtendedError() { return lastError; }

}  // namespace win
