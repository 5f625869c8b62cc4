#pragma once
// Printers of the print system as print devices: a CUPS queue by name, or an IPP printer
// whose WIN.INI port is its URL (as Windows names an internet printer's port). Their
// settings come from the queue's options or the printer's defaults; a job takes the PDF
// surface's bytes as they are made. QM_CUPS=off keeps CUPS out, as for the printer list.
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/pdf_surface.h"
#include "platform/win_types.h"

namespace win::gdi {

struct CupsPrinter {
    std::string name;  // the WIN.INI name, Windows-1252
    std::string uri;   // the IPP printer's URL, empty for a CUPS queue
};

// Whether a WIN.INI port is an IPP printer's URL (ipp://, ipps://, http://, https://).
bool IsIppUrl(const std::string& port);

// The printer's settings as a settings block: paper, orientation, copies and colour;
// nothing when CUPS does not know the queue or the printer cannot be reached.
std::optional<DEVMODEA> CupsQueueSettings(const CupsPrinter& printer);

// A sink that sends the document to the printer as one PDF job named as the document,
// with the copies asked for; AbortDoc cancels the job.
std::shared_ptr<DocumentSink> MakeCupsSink(const CupsPrinter& printer, int copies);

// Sends a PDF file (a Windows path) to the printer as one job named as the file; false
// when the file cannot be read, or the printer refused it or cannot be reached.
bool PrintCupsFile(const CupsPrinter& printer, const std::string& winPath);

}  // namespace win::gdi
