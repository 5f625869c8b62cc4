/*
 * Gives the PDF printer a surface laid out from the caller's settings, and other names null.
 */
#include "platform/gdi/pdf_surface.h"
#include "platform/gdi/surfaces.h"
#include "platform/printers.h"

namespace win::gdi {

std::shared_ptr<Surface> PrinterSurface(const std::string& device, const DEVMODEA* devMode) {
    if (device == kPdfPrinterName) return MakePdfSurface(PageSetupOf(devMode));
    return nullptr;
}

}  // namespace win::gdi
