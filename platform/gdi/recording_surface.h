#pragma once
// A surface that writes one text line per drawing call, with fixed metrics (every glyph
// 6 by 12 device units), so drawings compare as text and never depend on installed fonts.
#include <memory>
#include <string>

#include "platform/gdi/surface.h"

namespace win::gdi {

// The recording surface appends its lines to `sink`, which must outlive it.
std::shared_ptr<Surface> MakeRecordingSurface(std::string& sink);

}  // namespace win::gdi
