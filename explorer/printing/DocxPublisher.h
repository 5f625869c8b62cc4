#pragma once
// The publisher of this system: a WordprocessingML writer that stands for the word
// processor and its publishing template. Opening a print file reads it; the conversion
// macros (QMCmdCnvtE/M/B, with "_UseAlphaNumericFormat" for alphanumeric numbering) turn
// it into a document styled from its tag definition file, headed and footed from the
// exchange file WPHF.TMP beside it, and leave the page count the printing library's layout
// gives the file on a measuring device and the two header and footer flags; the combine
// macros join every .docx of the Word folder into <NAME>JF.docx. Documents are saved as
// .docx through the atomic writer. It reports version 0: no window and no macro warning.
#include <cstdint>
#include <string>

#include "libs/print/tagged_layout.h"

namespace Docx {

// Installs the writer as the publisher.
void InstallPublisher();

// The pages the printing library lays the tagged file out on, on a Letter page; -1 when
// the layout fails. `styles`, when given, keeps the style tables read for the next file.
int MeasurePages(const std::string& path, std::uint32_t unitsFormat, bool alphanumeric,
                 qmprint::StyleTables* styles = nullptr);

}  // namespace Docx
