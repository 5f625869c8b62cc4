/*
 * Looks up a printer by name and answers for its settings, capabilities and print surface. A name
 * leads either to the built-in PDF printer, whose settings are fixed here, or to a printer whose
 * [devices] port marks it as a CUPS queue or an IPP printer. SettingsOf makes that choice, and its
 * callers take an empty result for an unknown printer. A printer handle keeps just the name, so
 * settings are looked up anew on each call and the caller's fields are merged into a copy.
 */
#include "platform/gdi/printer_service.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/gdi/cups_queue.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/surfaces.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/printers.h"
#include "platform/profile.h"

namespace win {

namespace {

constexpr std::int16_t kMaxCopies = 999;
constexpr std::int16_t kPapers[] = {DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A4};

struct PrinterObject : HandleObject {
    std::string name;
};

// The port WIN.INI [devices] gives the printer ("winspool,CUPS:"), empty when not listed.
std::string ListedPort(const std::string& name) {
    char value[256] = {};
    GetProfileString("devices", name.c_str(), "", value, sizeof value);
    // The value is "driver,port", so "winspool,CUPS:" gives "CUPS:"; a value without a comma
    // counts as not listed.
    const char* comma = std::strchr(value, ',');
    return comma == nullptr ? std::string() : std::string(comma + 1);
}

bool IsPdfPrinter(const std::string& name) { return name == kPdfPrinterName; }

// A printer of the print system: a CUPS queue, or an IPP printer whose port is its URL.
std::optional<gdi::CupsPrinter> PrintSystemPrinter(const std::string& name) {
    const std::string port = ListedPort(name);
    if (port == kCupsPrinterPort) return gdi::CupsPrinter{name, {}};
    if (gdi::IsIppUrl(port)) return gdi::CupsPrinter{name, port};
    return std::nullopt;
}

DEVMODEA PdfPrinterSettings() {
    DEVMODEA dm{};
    // The block starts zeroed and the last byte is left alone, so the name stays terminated even
    // if it is cut.
    std::strncpy(dm.dmDeviceName, kPdfPrinterName, CCHDEVICENAME - 1);
    dm.dmSpecVersion = dm.dmDriverVersion = 0x0401;
    dm.dmSize = sizeof(DEVMODEA);
    dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_PRINTQUALITY;
    dm.dmOrientation = DMORIENT_PORTRAIT;
    dm.dmPaperSize = DMPAPER_LETTER;
    dm.dmCopies = 1;
    dm.dmColor = DMCOLOR_COLOR;
    dm.dmPrintQuality = 600;
    return dm;
}

// The printer's own settings: nothing for an unknown printer or an unreachable queue.
std::optional<DEVMODEA> SettingsOf(const std::string& name) {
    if (IsPdfPrinter(name)) return PdfPrinterSettings();
    const auto printer = PrintSystemPrinter(name);
    return printer ? gdi::CupsQueueSettings(*printer) : std::nullopt;
}

// The fields the input block sets, over the printer's settings.
void Merge(DEVMODEA& dm, const DEVMODEA& in) {
    if (in.dmFields & DM_ORIENTATION) dm.dmOrientation = in.dmOrientation;
    if (in.dmFields & DM_PAPERSIZE) dm.dmPaperSize = in.dmPaperSize;
    if (in.dmFields & DM_COPIES) dm.dmCopies = in.dmCopies;
    if (in.dmFields & DM_COLOR) dm.dmColor = in.dmColor;
    if (in.dmFields & DM_PRINTQUALITY) dm.dmPrintQuality = in.dmPrintQuality;
    // Just the five fields copied above are marked as set; other bits of the input are dropped
    // because their values were not taken over.
    dm.dmFields |= in.dmFields & (DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLOR | DM_PRINTQUALITY);
}

}  // namespace

namespace gdi {

std::shared_ptr<Surface> PrinterSurface(const std::string& device, const DEVMODEA* devMode) {
    const std::optional<DEVMODEA> own = SettingsOf(device);
    if (!own) return nullptr;
    DEVMODEA settings = *own;
    if (devMode != nullptr) Merge(settings, *devMode);
    if (IsPdfPrinter(device)) return MakeFileDocuments(PageSetupOf(&settings));
    // The number of copies goes to the sink and not into the pages. The dereference rests on
    // SettingsOf having found this printer above.
    return MakePdfSurface(PageSetupOf(&settings), MakeCupsSink(*PrintSystemPrinter(device), settings.dmCopies));
}

}  // namespace gdi

BOOL OpenPrinter(LPCSTR name, HANDLE* printer, const void*) {
    if (name == nullptr || printer == nullptr || !SettingsOf(name)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    auto object = std::make_shared<PrinterObject>();
    object->name = name;
    *printer = AddHandle(HandleKind::Printer, object);
    return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
    if (RemoveHandle(HandleKind::Printer, printer)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

LONG DocumentProperties(HWND, HANDLE printer, LPCSTR device, DEVMODEA* output, const DEVMODEA* input, DWORD mode) {
    const auto object = FindHandleAs<PrinterObject>(HandleKind::Printer, printer);
    // An explicit device name wins over the name kept in the handle, but a valid handle is needed
    // in both cases.
    const std::string name = device != nullptr ? device : object ? object->name : std::string();
    std::optional<DEVMODEA> settings = object ? SettingsOf(name) : std::nullopt;
    if (!settings) {
        SetLastError(object ? ERROR_INVALID_PRINTER_NAME : ERROR_INVALID_HANDLE);
        return -1;
    }
    // The size is answered after the printer check, so a bad handle gets -1 here too. DM_IN_PROMPT
    // alone also ends here.
    if ((mode & (DM_OUT_BUFFER | DM_IN_BUFFER)) == 0) return LONG(sizeof(DEVMODEA));
    // The merge finishes before the output is written, so input and output may be the same block.
    if ((mode & DM_IN_BUFFER) && input != nullptr) Merge(*settings, *input);
    if ((mode & DM_OUT_BUFFER) && output == nullptr) return -1;
    if (mode & DM_OUT_BUFFER) *output = *settings;
    return IDOK;
}

int DeviceCapabilities(LPCSTR device, LPCSTR, WORD capability, char* output, const DEVMODEA*) {
    const std::optional<DEVMODEA> settings = device == nullptr ? std::nullopt : SettingsOf(device);
    if (!settings) return -1;
    switch (capability) {
        case DC_PAPERS:
            // The caller's buffer must hold three 16-bit numbers, 6 bytes; a null output asks for
            // the count alone.
            if (output != nullptr) std::memcpy(output, kPapers, sizeof kPapers);
            return int(std::size(kPapers));
        case DC_COPIES:
            return kMaxCopies;
        case DC_ORIENTATION:
            return 90;
        case DC_COLORDEVICE:
            return settings->dmColor == DMCOLOR_MONOCHROME ? 0 : 1;
        default:
            return -1;
    }
}

bool PrintPdfToCurrentQueue(const std::string& winPath) {
    const auto printer = PrintSystemPrinter(DefaultPrinterName());
    return printer && gdi::PrintCupsFile(*printer, winPath);
}

}  // namespace win
