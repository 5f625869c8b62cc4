#pragma once
// The PDF surface of the print devices: cairo's PDF surface streamed to a temporary file
// beside the output (or to a sink), put in place at EndDoc, with the outline, links, named
// destinations and page mode that the pass-through marks describe; and the PostScript and
// PNG forms of a document printed to a file.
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
// The setup with the members the settings name replaced, the orientation taken afresh.
PageSetup WithSettings(PageSetup setup, const DEVMODEA* devMode);

// The capabilities of a printer context with that set-up.
DeviceCaps PrinterCaps(const PageSetup& page);

// The result of a document call that failed: SP_OUTOFDISK for a full drive, else SP_ERROR.
int DocumentFailure();

// Where a finished document goes when it is not a file: the job's name, then its bytes in
// chunks; the sink answers false to fail the job. A null sink writes the output file.
struct DocumentSink {
    std::function<bool(const std::string& docName)> start;
    std::function<bool(std::string_view bytes)> write;
    std::function<bool()> finish;
    std::function<void()> cancel;
};

std::shared_ptr<Surface> MakePdfSurface(const PageSetup& page, std::shared_ptr<DocumentSink> sink = nullptr);

// The PNG print device: each page an image at the printer's resolution, page 1 written to
// the output file ("doc.png") and page n to "doc-n.png", all put in place at EndDoc.
std::shared_ptr<Surface> MakePngPages(const PageSetup& page);

// The built-in PDF printer's documents: PNG pages for a ".png" output, else the PDF
// surface (PostScript for a ".ps" output).
std::shared_ptr<Surface> MakeFileDocuments(const PageSetup& page);

}  // namespace win::gdi
