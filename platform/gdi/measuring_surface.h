#pragma once
// A printer surface that draws nothing: the capabilities and realised fonts of the PDF
// printer at a page set-up, so a layout on it breaks lines and pages exactly as it would
// on paper, at the cost of the layout alone.
#include <memory>

#include "platform/gdi/pdf_surface.h"

namespace win::gdi {

std::shared_ptr<Surface> MakeMeasuringSurface(const PageSetup& page);

}  // namespace win::gdi
