#pragma once
// The PDF surface of the print devices: cairo's PDF surface streamed to a temporary file
// beside the output (or to a sink), put in place at EndDoc, with the outline, links, named
// destinations and page mode that the pass-through marks describe.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"

namespace win::gdi {

// Paper and resolution of a printer context, from its settings block.
struct PageSetup {
    int widthPoints = 612;
    int heightPoints = 792;
    int dpi = 600;
    bool colour = true;
};

// The page set-up of a settings block (Letter portrait when none).
PageSetup PageSetupOf(const DEVMODEA* devMode);

// Where a finished document goes when it is not a file: the job's name, then its bytes in
// chunks; the sink answers false to fail the job. A null sink writes the output file.
struct DocumentSink {
    std::function<bool(const std::string& docName)> start;
    std::function<bool(std::string_view bytes)> write;
    std::function<bool()> finish;
    std::function<void()> cancel;
};

std::shared_ptr<Surface> MakePdfSurface(const PageSetup& page, std::shared_ptr<DocumentSink> sink = nullptr);

}  // namespace win::gdi
