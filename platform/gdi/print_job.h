#pragma once
// Print jobs on a printer device context (gdi32): a document of pages, ended or aborted,
// the application's abort procedure asked between pages, and the escapes the printing
// library sends. Results keep their Windows values: > 0 success, SP_* failures.
#include "platform/win_types.h"

namespace win {

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

constexpr int QUERYESCSUPPORT = 8;
constexpr int PASSTHROUGH = 19;

// DEVMODE fields and values the layer reads.
constexpr DWORD DM_ORIENTATION = 0x1;
constexpr DWORD DM_PAPERSIZE = 0x2;
constexpr DWORD DM_COPIES = 0x100;
constexpr DWORD DM_PRINTQUALITY = 0x400;
constexpr DWORD DM_COLOR = 0x800;
constexpr std::int16_t DMORIENT_PORTRAIT = 1;
constexpr std::int16_t DMORIENT_LANDSCAPE = 2;
constexpr std::int16_t DMCOLOR_MONOCHROME = 1;
constexpr std::int16_t DMCOLOR_COLOR = 2;
constexpr std::int16_t DMPAPER_LETTER = 1;
constexpr std::int16_t DMPAPER_LEGAL = 5;
constexpr std::int16_t DMPAPER_A4 = 9;

using ABORTPROC = BOOL (*)(HDC, int);

// Starts a document named by the record, written to its output (a Windows path) when
// given; the job number (> 0) or an SP_* failure.
int StartDoc(HDC hdc, const DOCINFOA* doc);
int StartPage(HDC hdc);
// Ends the page; the abort procedure is asked after it, and a FALSE answer aborts the
// document with SP_APPABORT.
int EndPage(HDC hdc);
// Ends the document and puts it in place; a failure leaves an older file whole.
int EndDoc(HDC hdc);
// Drops the document: no file is written, a queued job is cancelled.
int AbortDoc(HDC hdc);
// Sets the procedure asked between pages; SP_ERROR for a bad handle.
int SetAbortProc(HDC hdc, ABORTPROC proc);

// PASSTHROUGH: a counted byte string (a 16-bit count, then the bytes) for the printer; the
// bytes taken, or <= 0 when the device takes none. QUERYESCSUPPORT: 1 for the escapes
// supported. Other escapes: 0.
int Escape(HDC hdc, int escape, int inputSize, LPCSTR input, void* output);

}  // namespace win
