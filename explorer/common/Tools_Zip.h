#pragma once
// The Tools procedures that drive the zip and unzip controls of the backup dialog: each
// command starts from known property values, and an extraction runs as a check of the
// archive followed by the extraction of the members matching a filter.
#include <cstdint>
#include <string>

#include "platform/zip.h"

namespace Tools {

// Puts every property of the unzip control back to its known value before a command.
void initUNZIPCmdStruct(win::zip::UnzipControl& control);

// Puts every property of the zip control back to its known value before a command.
void initZIPCmdStruct(win::zip::ZipControl& control);

// Checks the archive and, when it is readable, extracts the members matching the filter
// into the destination folder: CheckZIPFile, then ExtractZIPFiles. questions routes the
// control's questions to its handler, progress its per-file progress, overwrite replaces
// existing files without a question. The control's result code: 0 for success.
std::int16_t UnZIPFiles(win::zip::UnzipControl& control, const std::string& archive, const std::string& destination,
                        const std::string& filter, bool questions, bool progress, bool overwrite);

// The check UnZIPFiles starts with, for a caller with work to do between the check and the
// extraction: the control's result code, 0 when the archive is readable.
std::int16_t CheckZIPFile(win::zip::UnzipControl& control, const std::string& archive);

// The extraction UnZIPFiles runs once the check passed; the control's result code.
std::int16_t ExtractZIPFiles(win::zip::UnzipControl& control, const std::string& archive,
                             const std::string& destination, const std::string& filter, bool questions, bool progress,
                             bool overwrite);

}  // namespace Tools
