#pragma once
// The printers of the Windows profile. Windows keeps the [devices] section of WIN.INI (one
// key per installed printer, valued "driver,port") and the default printer in [windows]
// device ("name,driver,port") in step with the installed printers; here the installed
// printers are the queues of CUPS, when CUPS can be reached, and always a built-in PDF
// printer. QM_CUPS=off, or a printer source set by a test, keeps CUPS out of it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win {

// The built-in PDF printer and the ports written for the printers.
inline constexpr const char* kPdfPrinterName = "Quillmark PDF";
inline constexpr const char* kPrinterDriver = "winspool";
inline constexpr const char* kPdfPrinterPort = "PDF:";
inline constexpr const char* kCupsPrinterPort = "CUPS:";

// A printer queue of the print system.
struct HostPrinter {
    std::string name;  // the queue name, Windows-1252
    bool isDefault = false;
};
using HostPrinters = std::vector<HostPrinter>;

// Where the queues come from: nothing when the print system cannot be reached.
using PrinterSource = std::function<std::optional<HostPrinters>()>;

// Sets the source (an empty function: CUPS again) and returns the one it replaces.
PrinterSource SetPrinterSource(PrinterSource source);

// The queues of CUPS, nothing when CUPS is not reachable or QM_CUPS is "off".
std::optional<HostPrinters> CupsPrinters();

// Brings WIN.INI up to the installed printers: with the print system reachable [devices]
// lists its queues, then the listed entries on other ports (the PDF printer, printers the
// user added), a queue that went being dropped; without it the entries stay and the PDF
// printer is added when missing. [windows] device becomes the print system's default, else
// stays while it names a listed printer, else names the PDF printer. False when WIN.INI
// could not be written.
bool UpdatePrinterProfile();

// The default printer as Windows programs read it: [windows] device of WIN.INI up to its
// first comma; empty when no default is set. The profile is read as it stands.
std::string DefaultPrinterName();

}  // namespace win
