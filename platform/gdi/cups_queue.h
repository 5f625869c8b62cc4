#pragma once
// CUPS queues as print devices: their settings from the queue's options, and jobs that
// take the PDF surface's bytes as they are made. QM_CUPS=off keeps CUPS out, as for the
// printer list.
#include <memory>
#include <optional>
#include <string>

#include "platform/gdi/pdf_surface.h"
#include "platform/win_types.h"

namespace win::gdi {

// The queue's settings as a settings block: paper, orientation, copies and colour from
// its default options; nothing when CUPS does not know the queue or cannot be reached.
std::optional<DEVMODEA> CupsQueueSettings(const std::string& queue);

// A sink that sends the document to the queue as one PDF job named as the document, with
// the copies asked for; AbortDoc cancels the job.
std::shared_ptr<DocumentSink> MakeCupsSink(const std::string& queue, int copies);

// Sends a PDF file (a Windows path) to the queue as one job named as the file; false when
// CUPS refused it or cannot be reached.
bool PrintCupsFile(const std::string& queue, const std::string& winPath);

}  // namespace win::gdi
