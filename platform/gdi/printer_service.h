#pragma once
// Printers (winspool): the printers of WIN.INI [devices] opened by name, their settings
// blocks and capabilities. The built-in PDF printer answers for itself; a CUPS queue
// answers from the queue's options.
#include <string>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace win {

constexpr DWORD ERROR_INVALID_PRINTER_NAME = 1801;

constexpr DWORD DM_OUT_BUFFER = 2;
constexpr DWORD DM_IN_PROMPT = 4;
constexpr DWORD DM_IN_BUFFER = 8;

constexpr WORD DC_PAPERS = 2;
constexpr WORD DC_ORIENTATION = 17;
constexpr WORD DC_COPIES = 18;
constexpr WORD DC_COLORDEVICE = 32;

// TRUE with a handle for a listed printer that can be reached; FALSE with
// ERROR_INVALID_PRINTER_NAME otherwise.
BOOL OpenPrinter(LPCSTR name, HANDLE* printer, const void* defaults);
BOOL ClosePrinter(HANDLE printer);

// With no output mode, the size of the printer's settings block; with DM_OUT_BUFFER the
// printer's settings, merged with the fields of the input block under DM_IN_BUFFER; IDOK,
// or a negative answer for a bad printer. DM_IN_PROMPT shows no dialog.
LONG DocumentProperties(HWND owner, HANDLE printer, LPCSTR device, DEVMODEA* output, const DEVMODEA* input, DWORD mode);

// DC_PAPERS: the paper numbers (16-bit each) and their count; DC_COPIES: the most copies;
// DC_ORIENTATION: 90 (landscape turns counter-clockwise); DC_COLORDEVICE: 1 for colour.
// -1 for an unknown printer or capability.
int DeviceCapabilities(LPCSTR device, LPCSTR port, WORD capability, char* output, const DEVMODEA* devMode);

// ShellExecute's "print" of a PDF file (a Windows path): the file sent as one job to the
// current printer of WIN.INI [windows] device when that is a CUPS queue; false when there
// is no such queue or the queue refused the job.
bool PrintPdfToCurrentQueue(const std::string& winPath);

}  // namespace win
