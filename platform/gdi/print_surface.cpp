#include "platform/gdi/surfaces.h"

namespace win::gdi {

std::shared_ptr<Surface> PrinterSurface(const std::string&, const DEVMODEA*) { return nullptr; }

}  // namespace win::gdi
