#pragma once
// A rich-text document printed on a printer's device context: its paragraphs laid out in
// their fonts, sizes, colours and alignments between one-inch margins, over as many pages
// as they take, its PNG and JPEG pictures in the text flow at their sizes.
#include <string>

#include "explorer/printing/RtfDocument.h"
#include "platform/win_types.h"

namespace Rtf {

// Prints the document as one print job named docName, into the output file when one is
// named (a printer that writes files); false when the device refused it.
bool PrintDocument(win::HDC dc, const Document& document, const std::string& docName, const std::string& output = {});

}  // namespace Rtf
